// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one sampling cycle on this machine's real /proc/diskstats, against the bare cost of
// reading and parsing that file once. Run: build/bench/bench_cycle (see README.md).

#include "CycleRig.h"
#include "platform/fake/FakeTrayIcon.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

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
