// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor tick with 50 other computers watched through their exporters, against the same
// program with as many drives of this computer. The computers are tiny exporters on loopback
// addresses (127.0.1.1 to 127.0.1.50) on a thread of their own, serving a real node exporter
// page whose disk counters and clock move on with every request. Run: build/bench/bench_remote
// [seconds per run, 20 by default] (see README.md).

#include "CycleRig.h"
#include "ExporterStub.h"
#include "platform/remote/ExporterCounters.h"
#include "platform/remote/ExporterHub.h"
#include "platform/remote/ExporterVolumes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

namespace {
constexpr int ComputerCount = 50;
constexpr int TickMs = 25;

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The recorded Debian page, cut where the root disk's totals and the exporter's clock stand,
// so that every request gets new values without building the whole page again.
class MovingPage {
public:
    explicit MovingPage(const QByteArray& recorded)
    {
        static const QList<QByteArray> moving{"node_disk_read_bytes_total{device=\"vda\"} ",
                                              "node_disk_written_bytes_total{device=\"vda\"} ",
                                              "node_time_seconds "};
        qsizetype from = 0;
        for (const QByteArray& name : moving) {
            const qsizetype at = recorded.indexOf("\n" + name, from);
            if (at < 0)
                return;
            m_pieces.append(recorded.mid(from, at + 1 - from) + name);
            from = recorded.indexOf('\n', at + 1);
        }
        m_pieces.append(recorded.mid(from));
    }
    bool isValid() const { return m_pieces.size() == 4; }

    // The page after `requests` requests of a computer that reads and writes `speed` bytes
    // per second of its clock, 0.25 s per request.
    QByteArray page(quint64 requests, quint64 speed) const
    {
        const double seconds = 1.7e9 + double(requests) * 0.25;
        const quint64 bytes = requests * speed / 4;
        return m_pieces[0] + QByteArray::number(bytes) + m_pieces[1] +
               QByteArray::number(bytes * 2) + m_pieces[2] + QByteArray::number(seconds, 'f', 3) +
               m_pieces[3];
    }

private:
    QList<QByteArray> m_pieces;
};

// The other computers: one exporter each on its own loopback address, all on one thread.
class Computers final : public QThread {
public:
    explicit Computers(const MovingPage& page)
        : m_page(page)
    {
    }

    // Starts the thread; the computers' names once every exporter listens, none on failure.
    QStringList startAll()
    {
        start();
        while (!m_ready.load())
            QThread::msleep(5);
        return m_names;
    }
    void stopAll()
    {
        quit();
        wait();
    }
    double cpuSeconds() const
    {
        clockid_t clock{};
        if (pthread_getcpuclockid(m_thread.load(), &clock) != 0)
            return 0;
        return ::cpuSeconds(clock);
    }
    quint64 requests() const { return m_requests.load(); }

protected:
    void run() override
    {
        m_thread = pthread_self();
        std::vector<std::unique_ptr<ExporterStub>> stubs;
        QStringList names;
        for (int i = 0; i < ComputerCount; ++i) {
            auto stub = std::make_unique<ExporterStub>();
            if (!stub->listen(QHostAddress(QStringLiteral("127.0.1.%1").arg(i + 1)))) {
                m_ready = true;
                return;
            }
            auto served = std::make_shared<quint64>(0);
            const quint64 speed = 1000000ULL * quint64(i + 1);
            stub->page = [this, served, speed] {
                ++m_requests;
                return m_page.page(++*served, speed);
            };
            names.append(stub->computer());
            stubs.push_back(std::move(stub));
        }
        m_names = names;
        m_ready = true;
        exec();
    }

private:
    const MovingPage& m_page;
    QStringList m_names;
    std::atomic<bool> m_ready{false};
    std::atomic<pthread_t> m_thread{};
    std::atomic<quint64> m_requests{0};
};

struct Figures {
    int ticks = 0;
    double cycleCpu = 0;   // inside the ticks, GUI thread
    double guiCpu = 0;     // all of the GUI thread: ticks, network replies, page reading
    double processCpu = 0; // the whole process
    double computersCpu = 0;
    qint64 longestGapMs = 0;
    int lateTicks = 0; // more than one interval late
    int drivesLit = 0; // drives seen reading or writing at least once
    int boundDrives = 0;
};

// Ticks the monitor as its timer would for `seconds`, measuring the GUI thread's CPU time.
Figures run(CycleRig& rig, int seconds, const Computers* computers)
{
    Figures f;
    std::vector<bool> lit(size_t(rig.ctx.drives.size()) + 1, false);
    for (int i = 1; i <= rig.ctx.drives.size(); ++i)
        f.boundDrives += rig.ctx.drives[i].Counter ? 1 : 0;
    const clockid_t gui = CLOCK_THREAD_CPUTIME_ID;
    QTimer tick;
    tick.setInterval(TickMs);
    QElapsedTimer sinceLast;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (sinceLast.isValid()) {
            const qint64 gap = sinceLast.restart();
            f.longestGapMs = qMax(f.longestGapMs, gap);
            f.lateTicks += gap > 2 * TickMs ? 1 : 0;
        } else {
            sinceLast.start();
        }
        const double before = cpuSeconds(gui);
        rig.monitor.cycle.tmrMonitor_Timer();
        f.cycleCpu += cpuSeconds(gui) - before;
        ++f.ticks;
        for (int i = 1; i <= rig.ctx.drives.size(); ++i) {
            const DriveRecord& d = rig.ctx.drives[i];
            if (d.ReadValue > 0 || d.WriteValue > 0)
                lit[size_t(i)] = true;
        }
    });
    const double guiBefore = cpuSeconds(gui);
    const double processBefore = processCpuSeconds();
    const double computersBefore = computers ? computers->cpuSeconds() : 0;
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    tick.start();
    loop.exec();
    tick.stop();
    f.guiCpu = cpuSeconds(gui) - guiBefore;
    f.processCpu = processCpuSeconds() - processBefore;
    f.computersCpu = computers ? computers->cpuSeconds() - computersBefore : 0;
    f.drivesLit = int(std::count(lit.begin(), lit.end(), true));
    return f;
}

void print(const char* name, const Figures& f, int drives)
{
    std::printf("%s: %d drives, %d bound, %d seen lit, %d ticks (%d more than one interval late, "
                "longest gap %lld ms)\n",
                name, drives, f.boundDrives, f.drivesLit, f.ticks, f.lateTicks,
                static_cast<long long>(f.longestGapMs));
    std::printf("  GUI thread per tick: %7.1f us inside the tick, %7.1f us in all\n",
                f.cycleCpu / f.ticks * 1e6, f.guiCpu / f.ticks * 1e6);
}

// Asks every computer once and lets the answers come; false when one does not answer.
bool reachAll(ExporterHub& hub, const QStringList& names)
{
    for (const QString& name : names)
        hub.lookUp(name);
    QElapsedTimer clock;
    clock.start();
    const auto allAnswer = [&] {
        for (const QString& name : names) {
            if (hub.report(name).state != ExporterClient::State::Answering)
                return false;
        }
        return true;
    };
    while (!allAnswer()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? qBound(1, QByteArray(argv[1]).toInt(), 600) : 20;
    QFile recorded(QStringLiteral(GLINTORA_FIXTURES "/exporters/node-debian12.prom"));
    if (!recorded.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(recorded.fileName()));
        return 1;
    }
    const MovingPage page(recorded.readAll());
    if (!page.isValid()) {
        std::fprintf(stderr, "the recorded page lacks the root disk's totals or the clock\n");
        return 1;
    }

    Figures local;
    {
        CycleRig rig(ComputerCount);
        local = run(rig, seconds, nullptr);
    }

    Computers computers(page);
    const QStringList names = computers.startAll();
    if (names.size() != ComputerCount) {
        std::fprintf(stderr, "the exporters could not listen on 127.0.1.1 to 127.0.1.%d\n",
                     ComputerCount);
        computers.stopAll();
        return 1;
    }
    QTemporaryDir letters;
    const SystemClock clock;
    const auto letterStore = SettingsStore::atPath(letters.path() + QStringLiteral("/letters.ini"));
    auto hub = std::make_shared<ExporterHub>(clock, *letterStore);
    if (!reachAll(*hub, names)) {
        std::fprintf(stderr, "not every exporter answered within 10 s\n");
        computers.stopAll();
        return 1;
    }
    Figures remote;
    quint64 requests = 0;
    {
        CycleRig rig(0, [&](CycleRig& r) {
            r.platform.remoteVolumes = std::make_unique<ExporterVolumes>(hub);
            r.platform.remoteCounters = std::make_unique<ExporterCounters>(hub);
            for (int i = 0; i < names.size(); ++i)
                r.addDrive(QLatin1Char('C'), names[i], i);
        });
        const quint64 requestsBefore = computers.requests();
        remote = run(rig, seconds, &computers);
        requests = computers.requests() - requestsBefore;
    }
    computers.stopAll();

    std::printf("RefreshSpeed %d ms, %d s per run\n\n", TickMs, seconds);
    print("Local drives only", local, ComputerCount);
    print("Other computers  ", remote, ComputerCount);
    const double ratio = (remote.cycleCpu / remote.ticks) / (local.cycleCpu / local.ticks);
    const double ratioAll = (remote.guiCpu / remote.ticks) / (local.guiCpu / local.ticks);
    std::printf("\nGUI thread per tick, other computers against local drives: %.2fx inside the "
                "tick, %.2fx in all\n",
                ratio, ratioAll);
    const double network = (remote.guiCpu - remote.cycleCpu) +
                           (remote.processCpu - remote.guiCpu - remote.computersCpu);
    std::printf("Network side over %d s, %llu pages of %lld bytes asked: %.3f s CPU (%.1f%% of "
                "one core): %.3f s on the GUI thread outside the ticks, %.3f s on the network "
                "thread and Qt's own threads\n",
                seconds, static_cast<unsigned long long>(requests),
                static_cast<long long>(page.page(1, 0).size()), network, network / seconds * 100,
                remote.guiCpu - remote.cycleCpu,
                remote.processCpu - remote.guiCpu - remote.computersCpu);
    std::printf("The simulated computers themselves (not the program): %.3f s CPU\n",
                remote.computersCpu);
    return remote.boundDrives == ComputerCount ? 0 : 1;
}
