/*
 * Serves this computer's disk counters as queryable and refreshable objects. GetObject accepts
 * only this computer and returns a LocalService. That service's ExecQuery lists the objects of one
 * class, and its createSource makes a LocalSource. A LocalSource binds objects through add() and
 * then renews them all from one read of /proc/diskstats. Objects of the formatted logical-disk
 * class are lettered volumes with byte rates; objects of the raw physical-disk class are whole
 * disks with running byte totals. Devices shared by several objects share one slot in the per-slot
 * current and previous totals.
 */
#include "platform/linux/LinuxPerfData.h"

#include "base/GlintoraError.h"
#include "platform/Clock.h"
#include "platform/LocalVolumes.h"
#include "platform/PerfNames.h"
#include "platform/linux/BlockDevices.h"
#include "platform/linux/DiskStats.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// /proc/diskstats counts in 512-byte sectors, so 8 sectors are 4096 bytes.
constexpr double SectorBytes = 512;

// One object of a class: its name, and the devices whose sectors it sums.
struct ObjectDef {
    QString name;
    QList<DeviceNumber> devices;
};

// The objects of a class as the volumes of this computer give them now.
QList<ObjectDef> objectsOf(const QString& className, LocalVolumes& volumes,
                           const BlockDevices& devices)
{
    // Class names match case-insensitively. Volumes are sorted by letter, so logical-disk objects
    // ("C:", "D:") come in letter order. Physical-disk objects come in device-number order,
    // because std::map keeps its keys sorted.
    QList<ObjectDef> defs;
    QList<LocalVolume> list = volumes.volumes();
    std::sort(list.begin(), list.end(),
              [](const LocalVolume& a, const LocalVolume& b) { return a.letter < b.letter; });
    if (className.compare(Perf::FormattedLogicalDisk, Qt::CaseInsensitive) == 0) {
        for (const LocalVolume& v : list)
            defs.append({QString(v.letter) + QLatin1Char(':'), devices.volumeDevices(v)});
        return defs;
    }
    if (className.compare(Perf::RawPhysicalDisk, Qt::CaseInsensitive) == 0) {
        std::map<DeviceNumber, QStringList> disks;
        for (const LocalVolume& v : list) {
            for (const DeviceNumber d : devices.volumeDevices(v)) {
                QStringList& letters = disks[devices.wholeDisk(d)];
                const QString letter = QString(v.letter) + QLatin1Char(':');
                // A volume spread over several partitions of one disk lists its letter only once,
                // giving names like "0 C: D:".
                if (!letters.contains(letter))
                    letters.append(letter);
            }
        }
        int index = 0;
        for (const auto& [disk, letters] : disks)
            defs.append(
                {QString::number(index++) + QLatin1Char(' ') + letters.join(QLatin1Char(' ')),
                 {disk}});
        return defs;
    }
    // Any other class throws InvalidCall.
    throw GlintoraError(GlintoraError::InvalidCall, QStringLiteral("Invalid class: ") + className);
}

// One refreshable object: the sums over its devices, as a rate or as running totals.
class DiskCounter final : public PerfObject {
public:
    // rate selects bytes per second (logical disks) over running totals. slots index into the
    // owning LocalSource's per-device arrays.
    DiskCounter(bool rate, QString name, QString path, std::vector<size_t> slots)
        : rate(rate)
        , slots(std::move(slots))
        , m_name(std::move(name))
        , m_path(std::move(path))
    {
    }

    // Property names match case-insensitively. Name and Path return what add() was given, and any
    // other name throws NoSuchProperty.
    QVariant property(QStringView name) const override
    {
        if (name.compare(Perf::ReadBytes, Qt::CaseInsensitive) == 0)
            return read;
        if (name.compare(Perf::WriteBytes, Qt::CaseInsensitive) == 0)
            return write;
        if (name.compare(Perf::Name, Qt::CaseInsensitive) == 0)
            return m_name;
        if (name.compare(Perf::Path, Qt::CaseInsensitive) == 0)
            return m_path;
        throw GlintoraError(PerfData::NoSuchProperty,
                            QStringLiteral("Object doesn't support this property or method"));
    }

    const bool rate;
    const std::vector<size_t> slots;
    // Written only by LocalSource: bytes per second for rate objects, running byte totals
    // otherwise.
    double read = 0;
    double write = 0;

private:
    QString m_name;
    QString m_path;
};

// This computer as its services and sources see it.
struct Computer {
    QString name; // "\\HOST"
    LocalVolumes& volumes;
    const Clock& clock;
    LinuxPerfPaths paths;
};

// Counted in sectors, not bytes.
struct Totals {
    quint64 read = 0;
    quint64 written = 0;
};

// Every object of this computer in one refresher: one read of /proc/diskstats renews them all.
class LocalSource final : public PerfSource {
public:
    // Keeps the references to volumes and clock from computer, so those must outlive this source.
    explicit LocalSource(const Computer& computer)
        : m_computer(computer)
        , m_devices(computer.paths.sys, computer.paths.dev)
        , m_stats(computer.paths.diskstats)
    {
    }

    // The computer part must equal this computer's name, ignoring case. A class's object list is
    // built on its first use and then cached, so volumes that change later are not seen by this
    // source. The object name itself must match exactly.
    PerfObject& add(const QString& text) override
    {
        const Perf::ObjectPath path = Perf::parseObjectPath(text);
        if (path.computer.compare(m_computer.name, Qt::CaseInsensitive) != 0)
            throw GlintoraError(GlintoraError::InvalidCall, QStringLiteral("Not found: ") + text);
        auto layout = m_layouts.find(path.className.toLower());
        if (layout == m_layouts.end())
            layout = m_layouts.insert(path.className.toLower(),
                                      objectsOf(path.className, m_computer.volumes, m_devices));
        const auto def = std::find_if(layout->cbegin(), layout->cend(),
                                      [&](const ObjectDef& d) { return d.name == path.name; });
        if (def == layout->cend())
            throw GlintoraError(GlintoraError::InvalidCall, QStringLiteral("Not found: ") + text);

        std::vector<size_t> slots;
        for (const DeviceNumber device : def->devices)
            slots.push_back(slotOf(device));
        const bool rate =
            path.className.compare(Perf::FormattedLogicalDisk, Qt::CaseInsensitive) == 0;
        // m_objects holds unique_ptrs, so the reference returned below stays valid as the vector
        // grows.
        m_objects.push_back(std::make_unique<DiskCounter>(rate, def->name, text, std::move(slots)));
        // A new baseline for everyone, so the first refresh already measures a real interval.
        sample();
        m_previous = m_current;
        m_previousMs = m_computer.clock.monotonicMs();
        // Total objects hold their values at once; rate objects keep 0 until the first renew().
        updateTotals();
        return *m_objects.back();
    }

    void renew() override
    {
        // Totals are published even when no time has passed.
        sample();
        updateTotals();
        const qint64 now = m_computer.clock.monotonicMs();
        const qint64 elapsed = now - m_previousMs;
        if (elapsed <= 0)
            return; // no time to divide by: keep the rates and measure over a longer interval
        for (auto& object : m_objects) {
            if (!object->rate)
                continue;
            quint64 read = 0, written = 0;
            for (const size_t slot : object->slots) {
                // growth() clamps to zero, so a counter that went backwards adds nothing.
                read += growth(m_previous[slot].read, m_current[slot].read);
                written += growth(m_previous[slot].written, m_current[slot].written);
            }
            // For example, 2048 sectors over 500 ms gives 2048 × 512 × 1000 / 500 = 2,097,152
            // bytes per second, rounded down.
            object->read = std::floor(double(read) * SectorBytes * 1000.0 / double(elapsed));
            object->write = std::floor(double(written) * SectorBytes * 1000.0 / double(elapsed));
        }
        m_previous = m_current; // same size: copies without allocating
        m_previousMs = now;
    }

private:
    // For example, before 100 and now 90 gives 0, not a wrapped value.
    static quint64 growth(quint64 before, quint64 now) { return now > before ? now - before : 0; }

    // A new device adds zeroed totals to both arrays, so m_slots, m_current and m_previous stay
    // the same length and share indexes.
    size_t slotOf(DeviceNumber device)
    {
        const auto found = std::find(m_slots.begin(), m_slots.end(), device);
        if (found != m_slots.end())
            return size_t(found - m_slots.begin());
        m_slots.push_back(device);
        m_current.emplace_back();
        m_previous.emplace_back();
        return m_slots.size() - 1;
    }

    // A device missing from this read (gone since binding) keeps its last totals.
    void sample()
    {
        const std::string_view text = m_stats.read();
        DiskStats::parse(text, [this](DeviceNumber device, quint64 read, quint64 written) {
            // Devices that no object watches are skipped.
            for (size_t i = 0; i < m_slots.size(); ++i) {
                if (m_slots[i] == device) {
                    m_current[i] = {read, written};
                    return;
                }
            }
        });
    }

    // Only objects that are not rates: the summed sectors turned into bytes.
    void updateTotals()
    {
        for (auto& object : m_objects) {
            if (object->rate)
                continue;
            quint64 read = 0, written = 0;
            for (const size_t slot : object->slots) {
                read += m_current[slot].read;
                written += m_current[slot].written;
            }
            object->read = double(read) * SectorBytes;
            object->write = double(written) * SectorBytes;
        }
    }

    Computer m_computer;
    BlockDevices m_devices;
    DiskStats m_stats;
    // Keyed by the lowercased class name.
    QHash<QString, QList<ObjectDef>> m_layouts;
    std::vector<DeviceNumber> m_slots;
    std::vector<Totals> m_current;
    std::vector<Totals> m_previous;
    qint64 m_previousMs = 0;
    std::vector<std::unique_ptr<DiskCounter>> m_objects;
};

class LocalService final : public PerfService {
public:
    explicit LocalService(Computer computer)
        : m_computer(std::move(computer))
    {
    }

    // The second argument is not used. The temporary source only ever calls add(), never renew(),
    // so total objects show current totals and rate objects show 0.
    PerfObjectSet ExecQuery(const QString& wql, int) override
    {
        const QString className = Perf::classOfQuery(wql);
        const QList<ObjectDef> defs =
            objectsOf(className, m_computer.volumes,
                      BlockDevices(m_computer.paths.sys, m_computer.paths.dev));
        // The values a query shows are those of a refresher made for the occasion.
        LocalSource values(m_computer);
        PerfObjectSet set;
        for (const ObjectDef& def : defs) {
            // The path is built from the parts and then parsed again by add().
            const QString path = Perf::objectPath({m_computer.name, className, def.name});
            const PerfObject& counter = values.add(path);
            auto object = std::make_unique<Perf::PlainObject>(def.name, path);
            object->read = counter.property(Perf::ReadBytes);
            object->write = counter.property(Perf::WriteBytes);
            set.push_back(std::move(object));
        }
        return set;
    }

    // Lowercased, so letter case in the host name does not split one computer into two sources.
    QString sourceKey() const override { return m_computer.name.toLower(); }

    std::unique_ptr<PerfSource> createSource() override
    {
        return std::make_unique<LocalSource>(m_computer);
    }

private:
    Computer m_computer;
};
} // namespace

LinuxPerfData::LinuxPerfData(LocalVolumes& volumes, const Clock& clock, LinuxPerfPaths paths,
                             QString hostName)
    : m_volumes(volumes)
    , m_clock(clock)
    , m_paths(std::move(paths))
    , m_hostName(std::move(hostName))
{
}

// Accepts "\\." or this host's name in any letter case; mid(2) drops the two leading characters.
// Either way the service is named "\\" plus m_hostName, and that is the name add() later requires
// in object paths.
std::unique_ptr<PerfService> LinuxPerfData::GetObject(const QString& moniker)
{
    const QString computer = Perf::computerOfMoniker(moniker);
    const QString host = computer.mid(2);
    if (host == QLatin1String(".") || host.compare(m_hostName, Qt::CaseInsensitive) == 0)
        return std::make_unique<LocalService>(
            Computer{QStringLiteral("\\\\") + m_hostName, m_volumes, m_clock, m_paths});
    // Other computers get their own source later; until then they are out of reach.
    throw GlintoraError(
        GlintoraError::RemoteMachineNotAvailable,
        GlintoraError::standardDescription(GlintoraError::RemoteMachineNotAvailable));
}
