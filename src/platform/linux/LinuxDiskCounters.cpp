// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LinuxDiskCounters.h"

#include "base/GlintoraError.h"
#include "platform/Clock.h"
#include "platform/LocalVolumes.h"
#include "platform/linux/BlockDevices.h"
#include "platform/linux/CounterWake.h"
#include "platform/linux/DeviceStat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {
constexpr double SectorBytes = 512;

// A counter that can be watched: its name and the devices whose sums it is.
struct CounterDef {
    QString name;
    QList<DeviceNumber> devices;
};

QString volumeName(const LocalVolume& volume)
{
    return QString(volume.letter) + QLatin1Char(':');
}

// The counters of a kind as the volumes of this computer give them now, in letter order for
// volumes and in device order for whole disks.
QList<CounterDef> countersOf(CounterKind kind, LocalVolumes& volumes, const BlockDevices& devices)
{
    QList<LocalVolume> list = volumes.volumes();
    std::sort(list.begin(), list.end(),
              [](const LocalVolume& a, const LocalVolume& b) { return a.letter < b.letter; });
    QList<CounterDef> defs;
    if (kind == CounterKind::VolumeRate) {
        for (const LocalVolume& v : list)
            defs.append({volumeName(v), devices.volumeDevices(v)});
        return defs;
    }
    std::map<DeviceNumber, QStringList> disks;
    for (const LocalVolume& v : list) {
        for (const DeviceNumber d : devices.volumeDevices(v)) {
            QStringList& letters = disks[devices.wholeDisk(d)];
            if (!letters.contains(volumeName(v)))
                letters.append(volumeName(v));
        }
    }
    int index = 0;
    for (const auto& [disk, letters] : disks)
        defs.append(
            {QString::number(index++) + QLatin1Char(' ') + letters.join(QLatin1Char(' ')), {disk}});
    return defs;
}

quint64 growth(quint64 before, quint64 now)
{
    return now > before ? now - before : 0;
}

// Every counter of this computer: one read of each watched device's stat file renews them
// all, and devices nobody watches cost nothing. Watching opens and allocates; refresh() and
// sample() only reuse what watching set up.
class LocalSource final : public CounterSource {
public:
    LocalSource(LocalVolumes& volumes, const Clock& clock, const LinuxCounterPaths& paths)
        : m_volumes(volumes)
        , m_clock(clock)
        , m_devices(paths.sys, paths.dev)
    {
    }

    QStringList names(CounterKind kind) override
    {
        QStringList names;
        for (const CounterDef& def : layout(kind))
            names.append(def.name);
        return names;
    }

    Handle watch(const QString& name, CounterKind kind) override
    {
        const QList<CounterDef>& defs = layout(kind);
        const auto def = std::find_if(defs.cbegin(), defs.cend(),
                                      [&](const CounterDef& d) { return d.name == name; });
        if (def == defs.cend())
            throw GlintoraError(GlintoraError::InvalidCall, QStringLiteral("Not found: ") + name);
        Counter counter{kind, {}, {}};
        for (const DeviceNumber device : def->devices)
            counter.slots.push_back(slotOf(device));
        m_counters.push_back(std::move(counter));
        // A new baseline for everyone, so the first refresh already measures a real interval.
        readTotals();
        m_previous = m_current;
        m_previousMs = m_clock.monotonicMs();
        publishTotals();
        // The waking thread reads the devices watched before; the next rest starts one anew.
        m_wake.reset();
        m_waking = false;
        return Handle(m_counters.size() - 1);
    }

    void refresh() override
    {
        qint64 now = 0;
        if (m_waking) {
            // Resting, the caller looks when the waking thread saw a light change, and shows
            // what that thread's last read found.
            now = m_wake->look(m_current, m_lastMotion, m_movedAfterMs);
        } else {
            readTotals();
            now = m_clock.monotonicMs();
        }
        publishTotals();
        if (now <= m_previousMs)
            return; // no time to divide by: keep the rates and measure over a longer interval
        if (!m_waking) {
            for (size_t slot = 0; slot < m_slots.size(); ++slot)
                m_lastMotion[slot] = CounterWake::motionBetween(m_previous[slot], m_current[slot]);
        }
        for (Counter& counter : m_counters) {
            if (counter.kind != CounterKind::VolumeRate)
                continue;
            const Rate read = rate(counter, CounterWake::Reading, now);
            const Rate written = rate(counter, CounterWake::Writing, now);
            counter.counts = {read.bytesPerSecond, written.bytesPerSecond, read.overMs,
                              written.overMs,      read.stopped,           written.stopped};
        }
        m_previous = m_current; // same size: copies without allocating
        m_previousMs = now;
    }

    ByteCounts sample(Handle handle) const override
    {
        if (handle < 0 || size_t(handle) >= m_counters.size())
            return {};
        return m_counters[size_t(handle)].counts;
    }

    bool wakeOnChange(int intervalMs, std::function<void()> moved) override
    {
        if (m_wake && m_wake->intervalMs() == intervalMs) {
            m_wake->resume(std::move(moved), m_lastMotion);
            m_waking = true;
            return true;
        }
        m_wake.reset();
        m_wake = std::make_unique<CounterWake>(m_paths, intervalMs, m_clock, std::move(moved),
                                               m_lastMotion);
        m_waking = m_wake->running();
        if (!m_waking)
            m_wake.reset();
        return m_waking;
    }

    // Paused, not ended: a caller goes back and forth between resting and ticking by itself
    // as often as the drives go quiet and busy.
    void stopWaking() override
    {
        if (m_wake)
            m_wake->pause();
        m_waking = false;
    }

private:
    struct Counter {
        CounterKind kind;
        std::vector<size_t> slots;
        ByteCounts counts;
    };

    struct Rate {
        double bytesPerSecond = 0;
        qint64 overMs = 0;
        bool stopped = false;
    };

    // What a counter moved in one direction since the last refresh, per second of the time it
    // moved in, and whether it stood still in the last read.
    Rate rate(const Counter& counter, CounterWake::Direction direction, qint64 now) const
    {
        const CounterWake::Motion moved =
            direction == CounterWake::Reading ? CounterWake::ReadMoved : CounterWake::WriteMoved;
        quint64 sectors = 0;
        qint64 since = now;
        bool movingNow = false;
        for (const size_t slot : counter.slots) {
            movingNow = movingNow || (m_lastMotion[slot] & moved);
            const quint64 grown = direction == CounterWake::Reading
                                      ? growth(m_previous[slot].read, m_current[slot].read)
                                      : growth(m_previous[slot].written, m_current[slot].written);
            if (grown == 0)
                continue;
            sectors += grown;
            // A caller that rested slept through refreshes: what a device moved, it moved
            // after the waking thread's last read that found it standing.
            const qint64 movedAfter = m_waking ? m_movedAfterMs[2 * slot + direction] : 0;
            since = std::min(since, std::max(m_previousMs, movedAfter));
        }
        if (sectors == 0)
            return {0, now - m_previousMs, false};
        const qint64 elapsed = since < now ? now - since : now - m_previousMs;
        return {std::floor(double(sectors) * SectorBytes * 1000.0 / double(elapsed)), elapsed,
                !movingNow};
    }

    const QList<CounterDef>& layout(CounterKind kind)
    {
        auto& cached = m_layouts[kind == CounterKind::VolumeRate ? 0 : 1];
        if (!cached)
            cached = countersOf(kind, m_volumes, m_devices);
        return *cached;
    }

    size_t slotOf(DeviceNumber device)
    {
        const auto found = std::find(m_slots.begin(), m_slots.end(), device);
        if (found != m_slots.end())
            return size_t(found - m_slots.begin());
        m_slots.push_back(device);
        m_paths.append(m_devices.statFile(device));
        m_files.emplace_back(m_paths.back());
        m_current.emplace_back();
        m_previous.emplace_back();
        m_lastMotion.emplace_back();
        m_movedAfterMs.resize(2 * m_slots.size());
        return m_slots.size() - 1;
    }

    // A device that is gone (since watching began, or already then) keeps its last totals, so
    // its drive goes quiet; whether the drive is still there is the drive probe's to tell.
    void readTotals()
    {
        for (size_t i = 0; i < m_files.size(); ++i)
            m_files[i].read(m_current[i].read, m_current[i].written);
    }

    void publishTotals()
    {
        for (Counter& counter : m_counters) {
            if (counter.kind != CounterKind::DiskTotal)
                continue;
            quint64 read = 0, written = 0;
            for (const size_t slot : counter.slots) {
                read += m_current[slot].read;
                written += m_current[slot].written;
            }
            counter.counts.read = double(read) * SectorBytes;
            counter.counts.written = double(written) * SectorBytes;
        }
    }

    LocalVolumes& m_volumes;
    const Clock& m_clock;
    BlockDevices m_devices;
    std::array<std::optional<QList<CounterDef>>, 2> m_layouts;
    std::vector<DeviceNumber> m_slots;
    QStringList m_paths;             // one per slot
    std::vector<DeviceStat> m_files; // one per slot
    std::vector<SectorTotals> m_current;
    std::vector<SectorTotals> m_previous;
    std::vector<CounterWake::Motion> m_lastMotion; // per slot, what moved in the last read
    std::vector<qint64> m_movedAfterMs;            // while waking, two per slot
    qint64 m_previousMs = 0;
    std::vector<Counter> m_counters;
    bool m_waking = false;
    std::unique_ptr<CounterWake> m_wake; // last, so that its thread has ended before all else
};
} // namespace

LinuxDiskCounters::LinuxDiskCounters(LocalVolumes& volumes, const Clock& clock,
                                     LinuxCounterPaths paths, QString hostName)
    : m_volumes(volumes)
    , m_clock(clock)
    , m_paths(std::move(paths))
    , m_hostName(std::move(hostName))
{
}

std::unique_ptr<CounterSource> LinuxDiskCounters::open(const QString& computer)
{
    const bool named = computer.startsWith(QLatin1String("\\\\")) && computer.size() > 2;
    const QString host = computer.mid(2);
    if (!named || (host != QLatin1String(".") && host.compare(m_hostName, Qt::CaseInsensitive)))
        throw GlintoraError(
            GlintoraError::RemoteMachineNotAvailable,
            GlintoraError::standardDescription(GlintoraError::RemoteMachineNotAvailable));
    return std::make_unique<LocalSource>(m_volumes, m_clock, m_paths);
}
