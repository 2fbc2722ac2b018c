// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/GlintoraError.h"
#include "platform/linux/DiskStats.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QByteArray WatchedLine =
    "   8       1 sda1 10 0 123456 5 20 0 654321 7 0 12 12 0 0 0 0 0 0\n";
constexpr int FillerLength = 64;

// A loop device's line of exactly `length` bytes (at least FillerLength), padded with blanks.
QByteArray fillerLine(int number, int length)
{
    QByteArray line = QStringLiteral("   7 %1 loop%2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")
                          .arg(number, 5)
                          .arg(number, 5, 10, QLatin1Char('0'))
                          .toLatin1();
    return line + QByteArray(length - int(line.size()) - 1, ' ') + '\n';
}

// Filler lines up to exactly `size` bytes: the last one takes what is left over.
void fillTo(QByteArray& text, int size, int& lines)
{
    while (size - text.size() >= 2 * FillerLength)
        text += fillerLine(lines++, FillerLength);
    if (text.size() < size)
        text += fillerLine(lines++, size - int(text.size()));
}

// A table of `size` bytes with the watched device's line at `watchedAt` (none when -1).
QByteArray table(int size, int watchedAt, int& lines)
{
    QByteArray text;
    lines = 0;
    if (watchedAt >= 0) {
        fillTo(text, watchedAt, lines);
        text += WatchedLine;
        ++lines;
    }
    fillTo(text, size, lines);
    return text;
}

// A child process that does nothing but hold the mappings it was born with, so that its
// /proc/<pid>/maps, a file the kernel hands out a page at a time, stays as it is while read.
class IdleChild {
public:
    IdleChild()
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Whatever the child did after the fork is done when the parent hears from it.
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        m_ready = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~IdleChild()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    IdleChild(const IdleChild&) = delete;
    IdleChild& operator=(const IdleChild&) = delete;
    pid_t pid() const { return m_pid; }
    bool isReady() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

// `pages` pages of which every second one is read-only, so that each page is a mapping of its
// own: one line each in the maps file.
class SplitMapping {
public:
    explicit SplitMapping(int pages)
        : m_size(size_t(pages) * size_t(::sysconf(_SC_PAGESIZE)))
    {
        if (pages == 0)
            return;
        m_memory =
            ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        for (size_t offset = page; m_memory != MAP_FAILED && offset < m_size; offset += 2 * page)
            ::mprotect(static_cast<char*>(m_memory) + offset, page, PROT_READ);
    }
    ~SplitMapping()
    {
        if (m_memory != nullptr && m_memory != MAP_FAILED)
            ::munmap(m_memory, m_size);
    }
    SplitMapping(const SplitMapping&) = delete;
    SplitMapping& operator=(const SplitMapping&) = delete;
    bool isValid() const { return m_memory != MAP_FAILED; }

private:
    size_t m_size;
    void* m_memory = nullptr;
};
} // namespace

class TestDiskStats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheWholeFile_data();
    void readsTheWholeFile();
    void readsAKernelFileWhole_data();
    void readsAKernelFileWhole();
    void missingFileThrows();
    void countersOfOneDevice_data();
    void countersOfOneDevice();
};

void TestDiskStats::readsTheWholeFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("watchedAt"); // where the watched device's line starts; -1: none
    const int watched = int(WatchedLine.size());
    QTest::newRow("empty") << 0 << -1;
    QTest::newRow("one line") << watched << 0;
    QTest::newRow("a byte short of the first buffer") << 16383 << 8000;
    QTest::newRow("exactly the first buffer, line ending at its end") << 16384 << 16384 - watched;
    QTest::newRow("a byte over the first buffer") << 16385 << 16384 - watched + 1;
    QTest::newRow("line straddling 16 KiB") << 40000 << 16350;
    QTest::newRow("exactly twice the first buffer") << 32768 << 100;
    QTest::newRow("exactly 64 KiB, last line") << 65536 << 65536 - watched;
    QTest::newRow("over 64 KiB, line far in") << 70000 << 38729;
    QTest::newRow("100 KiB, last line") << 102400 << 102400 - watched;
}

void TestDiskStats::readsTheWholeFile()
{
    QFETCH(int, size);
    QFETCH(int, watchedAt);
    int lines = 0;
    const QByteArray text = table(size, watchedAt, lines);
    QCOMPARE(text.size(), size);
    if (watchedAt >= 0)
        QCOMPARE(text.indexOf(WatchedLine), watchedAt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("diskstats"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), qint64(size));
    file.close();

    DiskStats stats(file.fileName());
    // Twice: the second read starts from the top again into the buffer the first one grew.
    for (int round = 0; round < 2; ++round) {
        const std::string_view read = stats.read();
        QCOMPARE(QByteArray(read.data(), qsizetype(read.size())), text);
        int parsed = 0;
        quint64 sectorsRead = 0, sectorsWritten = 0;
        DiskStats::parse(read, [&](DeviceNumber device, quint64 r, quint64 w) {
            ++parsed;
            if (device == DeviceNumber{8, 1}) {
                sectorsRead = r;
                sectorsWritten = w;
            }
        });
        QCOMPARE(parsed, lines);
        QCOMPARE(sectorsRead, quint64(watchedAt >= 0 ? 123456 : 0));
        QCOMPARE(sectorsWritten, quint64(watchedAt >= 0 ? 654321 : 0));
    }

    // The table shrinks when devices go: nothing of the longer one is left over.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(WatchedLine), WatchedLine.size());
    file.close();
    const std::string_view shrunk = stats.read();
    QCOMPARE(QByteArray(shrunk.data(), qsizetype(shrunk.size())), WatchedLine);
}

void TestDiskStats::readsAKernelFileWhole_data()
{
    // Mappings of a process: the lines of its maps file, of about 50 bytes each.
    QTest::addColumn<int>("mappings");
    QTest::newRow("a few pages") << 0;
    QTest::newRow("past 16 KiB") << 400;
    QTest::newRow("past 64 KiB") << 1500;
    QTest::newRow("past 128 KiB") << 3000;
}

void TestDiskStats::readsAKernelFileWhole()
{
    QFETCH(int, mappings);
    const SplitMapping split(mappings);
    QVERIFY(split.isValid());
    const IdleChild child;
    QVERIFY(child.isReady());
    const QString path = QStringLiteral("/proc/%1/maps").arg(child.pid());

    QFile reference(path);
    QVERIFY(reference.open(QIODevice::ReadOnly));
    const QByteArray whole = reference.readAll();
    QVERIFY(whole.size() >= mappings * 45);
    DiskStats stats(path);
    const std::string_view read = stats.read();
    QCOMPARE(QByteArray(read.data(), qsizetype(read.size())).size(), whole.size());
    QCOMPARE(QByteArray(read.data(), qsizetype(read.size())), whole);
}

void TestDiskStats::missingFileThrows()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(GlintoraError, DiskStats(dir.filePath("none")));
}

void TestDiskStats::countersOfOneDevice_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("read");
    QTest::addColumn<quint64>("written");
    QTest::newRow("sysfs stat, padded")
        << QByteArray("      10        0      480        5       20        0      960        7"
                      "        0       12       12        0        0        0        0        0"
                      "        0\n")
        << true << quint64(480) << quint64(960);
    QTest::newRow("diskstats fields")
        << QByteArray("1 2 3 4 5 6 7 8 9 10 11") << true << quint64(3) << quint64(7);
    QTest::newRow("largest counters")
        << QByteArray("0 0 18446744073709551615 0 0 0 18446744073709551615") << true
        << quint64(18446744073709551615u) << quint64(18446744073709551615u);
    QTest::newRow("cut before sectors written")
        << QByteArray("10 0 480 5 20 0") << false << quint64(0) << quint64(0);
    QTest::newRow("empty") << QByteArray() << false << quint64(0) << quint64(0);
    QTest::newRow("not a number") << QByteArray("10 0 x 5 20 0 960") << false << quint64(0)
                                  << quint64(0);
    QTest::newRow("a line break inside")
        << QByteArray("10 0 480 5\n20 0 960") << false << quint64(0) << quint64(0);
}

void TestDiskStats::countersOfOneDevice()
{
    QFETCH(QByteArray, fields);
    QFETCH(bool, ok);
    QFETCH(quint64, read);
    QFETCH(quint64, written);
    quint64 sectorsRead = 0, sectorsWritten = 0;
    QCOMPARE(DiskStats::parseCounters(std::string_view(fields.constData(), size_t(fields.size())),
                                      sectorsRead, sectorsWritten),
             ok);
    QCOMPARE(sectorsRead, read);
    QCOMPARE(sectorsWritten, written);
}

QTEST_GUILESS_MAIN(TestDiskStats)
#include "test_diskstats.moc"
