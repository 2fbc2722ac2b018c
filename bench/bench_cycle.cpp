// Cost of one sampling cycle on this machine's real /proc/diskstats, against the bare cost of
// reading and parsing that file once. Run: build/bench/bench_cycle (see README.md).

#include "core/AppContext.h"
#include "core/DriveTable.h"
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "core/PreferencesStore.h"
#include "indicators/DriveInfo.h"
#include "indicators/OnScreenDisplay.h"
#include "indicators/ScrollLockLight.h"
#include "indicators/TrayControls.h"
#include "leds/ColourValue.h"
#include "leds/LedPainter.h"
#include "monitor/ActivityLogFiles.h"
#include "monitor/ActivityMonitor.h"
#include "monitor/MonitorSeams.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeTrayIcon.h"
#include "platform/linux/DiskStats.h"
#include "platform/linux/LinuxDiskCounters.h"
#include "platform/linux/StatvfsDriveProbe.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

// Every allocation of the process is counted, so a cycle can show that it makes none.
namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {
const char* const DiskStatsPath = "/proc/diskstats";

void BM_DiskStatsReadParse(benchmark::State& state)
{
    DiskStats stats(QString::fromLatin1(DiskStatsPath));
    for (auto _ : state) {
        quint64 sum = 0;
        DiskStats::parse(stats.read(), [&](DeviceNumber d, quint64 read, quint64 written) {
            sum += d.minor + read + written;
        });
        benchmark::DoNotOptimize(sum);
    }
}

// The devices this machine lists, so that every watched drive reads a real line.
QList<DeviceNumber> realDevices()
{
    DiskStats stats(QString::fromLatin1(DiskStatsPath));
    QList<DeviceNumber> devices;
    DiskStats::parse(stats.read(), [&](DeviceNumber d, quint64, quint64) { devices.append(d); });
    return devices;
}

// The dialog stays hidden during the benchmark: nothing to keep current.
struct HiddenDialog final : DriveInfo {
    void keepDriveInfoCurrent() override {}
};

// The program's monitor with `drives` watched drives of this computer on real devices, tray
// icons on, painted by the LED painter with the default colours onto fake tray elements.
struct CycleRig {
    explicit CycleRig(int drives)
        : platform(makeFakePlatform())
        , settings(SettingsStore::atPath(home.path() + "/glintora.ini"))
        , report(*platform.messageBox)
        , log(home.path() + "/errorLog.txt", *platform.clock, report)
        , ctx(platform, *settings, report, log)
        , tray(*platform.trayIcons)
        , painter(ctx.prefs, report)
        , activityLog(ctx, *platform.appendFiles)
        , light(ctx, *platform.keyboardLight, *platform.screenSaver, [] { return false; })
        , osd(ctx, painter)
        , monitor(ctx, tray, tmrMonitor, painter, seams, {activityLog, light, dialog, osd})
    {
        auto& volumes = static_cast<FakeLocalVolumes&>(*platform.localVolumes);
        const QList<DeviceNumber> devices = realDevices();
        // 24 letters from C; more drives than that share letters, each with its own item.
        const int letters = qMin(drives, 24);
        for (int i = 0; i < letters; ++i) {
            LocalVolume v;
            v.letter = QChar('C' + i);
            v.mountPoint = QStringLiteral("/");
            v.fileSystem = QStringLiteral("ext4");
            v.major = devices[i % devices.size()].major;
            v.minor = devices[i % devices.size()].minor;
            volumes.list.append(v);
        }
        platform.localCounters = std::make_unique<LinuxDiskCounters>(volumes, *platform.clock);
        platform.driveProbe = std::make_unique<StatvfsDriveProbe>(volumes, *platform.deviceChanges);
        ctx.LocalComputer = QStringLiteral("\\\\") + QSysInfo::machineHostName();
        ctx.prefs = PreferencesStore::absentValues();
        ctx.prefs.FlashScrollLock = false;
        ctx.prefs.ShowTrayIcons = true;
        ctx.prefs.RefreshSpeed = 25;
        ctx.prefs.OSDSize = 2;
        for (int i = 0; i < drives; ++i) {
            DriveRecord& d = ctx.drives[ctx.drives.append()];
            d.Letter = QChar('C' + i % 24);
            d.DriveText = d.Letter + QStringLiteral(": Bench %1").arg(i);
            d.Computer = ctx.LocalComputer;
            d.XPBased = true;
        }
        ctx.drives.DriveCount = qint16(drives);
        constexpr Colour DialogGrey = 0xF0F0F0;
        painter.setBackground(DialogGrey);
        tray.setMaskColour(toRgb(DialogGrey));
        monitor.binding.BindCounters();
        painter.DrawLeds(painter.picTrayIcon);
        tmrMonitor.stop();
        monitor.cycle.DoGlintora(false); // the first cycle paints everything once
    }

    QTemporaryDir home;
    Platform platform;
    std::unique_ptr<SettingsStore> settings;
    ErrorReport report;
    ErrorLog log;
    AppContext ctx;
    TrayControls tray;
    QTimer tmrMonitor;
    LedPainter painter;
    MonitorSeams seams;
    ActivityLogFiles activityLog;
    ScrollLockLight light;
    HiddenDialog dialog;
    // Off, as by default: the cycle with the tray alone.
    OnScreenDisplay osd;
    ActivityMonitor monitor;
};

void BM_Cycle(benchmark::State& state)
{
    CycleRig rig(int(state.range(0)));
    const bool changing = state.range(1) != 0;
    std::vector<double>& prevRead = rig.monitor.state.PrevRead;
    AppPreferences& prefs = rig.ctx.prefs;
    const auto handOvers = [&] {
        long long n = 0;
        for (const FakeTrayIcon* icon :
             static_cast<FakeTrayIconFactory&>(*rig.platform.trayIcons).alive())
            n += icon->iconsSet;
        return n;
    };
    const long long handOversBefore = handOvers();
    const long long allocationsBefore = g_allocations;
    for (auto _ : state) {
        if (changing) {
            // A previous value no sample gives: every drive counts as changed in full. Its
            // LEDs trade their idle and active colours, so that every icon's pixels differ
            // from the last ones handed to the tray, as when every drive starts or stops.
            std::fill(prevRead.begin() + 1, prevRead.end(), -1.0);
            std::swap(prefs.ReadON, prefs.ReadOFF);
            std::swap(prefs.WriteON, prefs.WriteOFF);
        }
        rig.monitor.cycle.DoGlintora(false);
    }
    state.counters["handovers/cycle"] =
        double(handOvers() - handOversBefore) / double(state.iterations());
    state.counters["allocs/cycle"] =
        double(g_allocations - allocationsBefore) / double(state.iterations());
    if (rig.platform.messageBox && rig.monitor.cycle.LastReportedFailure.code != 0)
        state.SkipWithError("the cycle reported a failure");
}

// Prints every result as a ratio to the bare read and parse, in CPU time: the machine is
// shared, and wall time counts the waits for the other processes too. With repetitions the
// medians are compared.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                m_ns[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto base = m_ns.find("BM_DiskStatsReadParse");
        if (base == m_ns.end() || base->second <= 0)
            return;
        std::printf("\nRatio to one read + parse of %s (%.0f ns):\n", DiskStatsPath, base->second);
        for (const auto& [name, ns] : m_ns)
            std::printf("  %-40s %8.0f ns  %5.2fx\n", name.c_str(), ns, ns / base->second);
    }

private:
    std::map<std::string, double> m_ns;
};
} // namespace

BENCHMARK(BM_DiskStatsReadParse);
BENCHMARK(BM_Cycle)->ArgNames({"drives", "changing"})->ArgsProduct({{1, 8, 32}, {0, 1}});

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the monitor timer wants an event dispatcher
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
