// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExporterPage.h"

#include "platform/linux/FileSystemKinds.h"

#include <QRegularExpression>

#include <cmath>

namespace {
// Metric names compared exactly against each sample's metric; the same thirteen are handed to the
// parser through wantedMetrics(), so other metrics never reach interpret().
const QByteArrayView NodeSize("node_filesystem_size_bytes");
const QByteArrayView NodeAvail("node_filesystem_avail_bytes");
const QByteArrayView NodeRead("node_disk_read_bytes_total");
const QByteArrayView NodeWritten("node_disk_written_bytes_total");
const QByteArrayView NodeMapper("node_disk_device_mapper_info");
const QByteArrayView NodeTime("node_time_seconds");
const QByteArrayView WinSize("windows_logical_disk_size_bytes");
const QByteArrayView WinFree("windows_logical_disk_free_bytes");
const QByteArrayView WinRead("windows_logical_disk_read_bytes_total");
const QByteArrayView WinWritten("windows_logical_disk_write_bytes_total");
const QByteArrayView WinInfo("windows_logical_disk_info");
const QByteArrayView WinTime("windows_time_current_timestamp_seconds");
const QByteArrayView WinOsTime("windows_os_time");

// A byte count from a gauge: NaN and negatives are nothing, beyond 2^63 is 2^63.
std::optional<quint64> byteCount(double value)
{
    // A missing count is treated by callers as zero free space, or as a reason to skip the volume
    // when it is the size.
    if (std::isnan(value) || value < 0)
        return std::nullopt;
    // The clamp keeps the double-to-integer conversion within quint64's range.
    constexpr double ceiling = 9223372036854775808.0;
    return value >= ceiling ? quint64(ceiling) : quint64(value);
}

// What node_exporter reports but a user would not call a fixed disk of that computer: RAM,
// optical and network filesystems, read-only images, and what desktops mount for
// removable media (the page says nothing else about removability).
bool isFixedLinuxVolume(const QString& device, const QString& fileSystem, const QString& mountPoint)
{
    // Only block devices with a mount point count; a device label such as "tmpfs" fails here.
    if (!device.startsWith(QLatin1String("/dev/")) || mountPoint.isEmpty())
        return false;
    // The digit must follow the prefix, so /dev/sr0 and /dev/zram1 are dropped while /dev/sda1
    // passes.
    static const QRegularExpression notFixed(QStringLiteral("^/dev/(zram|ram|sr|fd)\\d"));
    if (notFixed.match(device).hasMatch())
        return false;
    if (mountPoint.startsWith(QLatin1String("/media/")) ||
        mountPoint.startsWith(QLatin1String("/run/media/")))
        return false;
    return !isNotFixedFileSystem(fileSystem);
}

// Accepts a drive letter and a colon, such as "C:" or "c:"; non-ASCII letters and names such as
// "HarddiskVolume1" are rejected.
bool isLetteredVolume(const QString& volume)
{
    return volume.size() == 2 && volume[1] == QLatin1Char(':') && volume[0].isLetter() &&
           volume[0].unicode() < 128;
}

// An empty key is dropped; a new key starts with NaN on both sides, so a device seen only in the
// read counter keeps a NaN written total.
void addTotal(QHash<QString, DiskTotals>& totals, const QString& key, double value, bool read)
{
    if (key.isEmpty())
        return;
    auto it = totals.find(key);
    if (it == totals.end())
        it = totals.insert(key, {std::nan(""), std::nan("")});
    (read ? it->read : it->written) = value;
}

// In the first pass, mapper names and free space are gathered; in the second, volumes are built
// from the size samples, which need both.
void readLinuxVolumes(const QList<ExpositionSample>& samples, ExporterSnapshot& snapshot)
{
    QHash<QString, QString> mapperDevice; // "/dev/mapper/<name>" -> "dm-N"
    QHash<QString, double> available;     // by "device at mount point"
    for (const ExpositionSample& s : samples) {
        if (s.metric == NodeMapper)
            mapperDevice.insert(QStringLiteral("/dev/mapper/") + s.label("name"),
                                s.label("device"));
        else if (s.metric == NodeAvail)
            available.insert(s.label("device") + QLatin1Char('\n') + s.label("mountpoint"),
                             s.value);
    }
    QHash<QString, qsizetype> byDevice;
    for (const ExpositionSample& s : samples) {
        if (s.metric != NodeSize)
            continue;
        ExportedVolume v;
        v.device = s.label("device");
        v.mountPoint = s.label("mountpoint");
        v.fileSystem = s.label("fstype");
        const auto total = byteCount(s.value);
        // Zero, negative and NaN sizes drop the sample, as do volumes that are not fixed.
        if (!total || *total == 0 || !isFixedLinuxVolume(v.device, v.fileSystem, v.mountPoint))
            continue;
        v.totalBytes = *total;
        v.availableBytes =
            byteCount(available.value(v.device + QLatin1Char('\n') + v.mountPoint, 0)).value_or(0);
        v.identity = QStringLiteral("device=%1 at %2").arg(v.device, v.mountPoint);
        // A mapper path is resolved to its "dm-N" name; any other device loses its "/dev/" prefix,
        // so /dev/sda1 becomes sda1.
        const QString kernelName =
            mapperDevice.value(v.device, v.device.mid(int(qstrlen("/dev/"))));
        // The volume's own counters are preferred; for example, with totals only for sda, sda1
        // takes sda with wholeDisk set, and with neither, counterKey stays empty.
        if (snapshot.totals.contains(kernelName)) {
            v.counterKey = kernelName;
        } else {
            const QString disk = ExporterPage::wholeDiskOf(kernelName);
            if (snapshot.totals.contains(disk)) {
                v.counterKey = disk;
                v.wholeDisk = true;
            }
        }
        // Bind mounts show one device several times: the shortest mount point stands for it.
        const auto seen = byDevice.constFind(v.device);
        if (seen == byDevice.constEnd()) {
            byDevice.insert(v.device, snapshot.volumes.size());
            snapshot.volumes.append(v);
        } else if (v.mountPoint.size() < snapshot.volumes[*seen].mountPoint.size()) {
            snapshot.volumes[*seen] = v;
        }
    }
}

void readWindowsVolumes(const QList<ExpositionSample>& samples, ExporterSnapshot& snapshot)
{
    QHash<QString, double> freeBytes;
    QHash<QString, ExpositionSample> info;
    for (const ExpositionSample& s : samples) {
        if (s.metric == WinFree)
            freeBytes.insert(s.label("volume"), s.value);
        else if (s.metric == WinInfo)
            info.insert(s.label("volume"), s);
    }
    for (const ExpositionSample& s : samples) {
        const QString volume = s.label("volume");
        if (s.metric != WinSize || !isLetteredVolume(volume))
            continue;
        const auto total = byteCount(s.value);
        if (!total || *total == 0)
            continue;
        ExportedVolume v;
        // Identity, mount point and device all become the uppercased letter, "c:" giving "C:",
        // while lookups below use the label as the page wrote it.
        v.identity = volume.toUpper();
        v.mountPoint = v.identity;
        v.device = v.identity;
        v.totalBytes = *total;
        v.availableBytes = byteCount(freeBytes.value(volume, 0)).value_or(0);
        const auto details = info.constFind(volume);
        if (details != info.constEnd()) {
            v.label = details->label("volume_name");
            v.fileSystem = details->label("filesystem");
        }
        // Counters are matched by the same label; a volume without them keeps an empty counterKey.
        if (snapshot.totals.contains(volume))
            v.counterKey = volume;
        snapshot.volumes.append(v);
    }
}
} // namespace

const QList<QByteArrayView>& ExporterPage::wantedMetrics()
{
    static const QList<QByteArrayView> wanted{
        NodeSize, NodeAvail, NodeRead,   NodeWritten, NodeMapper, NodeTime, WinSize,
        WinFree,  WinRead,   WinWritten, WinInfo,     WinTime,    WinOsTime};
    return wanted;
}

// The first rule is tried first: nvme0n1p2 gives nvme0n1 and mmcblk0p1 gives mmcblk0; the second
// gives sda for sda3 and xvdb for xvdb1; a name such as sda, with no partition number, gives an
// empty string.
QString ExporterPage::wholeDiskOf(const QString& partition)
{
    // Disks whose names end in a digit number their partitions after a "p".
    static const QRegularExpression afterP(
        QStringLiteral("^((?:nvme\\d+n|mmcblk|loop|md)\\d+)p\\d+$"));
    static const QRegularExpression digits(QStringLiteral("^((?:[shv]|xv)d[a-z]+)\\d+$"));
    for (const QRegularExpression* rule : {&afterP, &digits}) {
        const auto m = rule->match(partition);
        if (m.hasMatch())
            return m.captured(1);
    }
    return {};
}

ExporterSnapshot ExporterPage::interpret(const QList<ExpositionSample>& samples)
{
    ExporterSnapshot snapshot;
    std::optional<double> osTime;
    // The kind is set by whichever size metric comes first; a later finite node or Windows time
    // sample overrides an earlier one, and windows_os_time is only kept aside.
    for (const ExpositionSample& s : samples) {
        if (s.metric == NodeRead || s.metric == NodeWritten)
            addTotal(snapshot.totals, s.label("device"), s.value, s.metric == NodeRead);
        else if (s.metric == WinRead || s.metric == WinWritten)
            addTotal(snapshot.totals, s.label("volume"), s.value, s.metric == WinRead);
        else if (s.metric == NodeSize && snapshot.kind == ExporterKind::Unknown)
            snapshot.kind = ExporterKind::Linux;
        else if (s.metric == WinSize && snapshot.kind == ExporterKind::Unknown)
            snapshot.kind = ExporterKind::Windows;
        else if ((s.metric == NodeTime || s.metric == WinTime) && std::isfinite(s.value))
            snapshot.sampleTime = s.value;
        else if (s.metric == WinOsTime && std::isfinite(s.value))
            osTime = s.value;
    }
    // The OS time stands in only when neither time metric gave a finite value.
    if (!snapshot.sampleTime)
        snapshot.sampleTime = osTime;
    // With an Unknown kind, only the totals and the time are filled, and no volumes.
    if (snapshot.kind == ExporterKind::Linux)
        readLinuxVolumes(samples, snapshot);
    else if (snapshot.kind == ExporterKind::Windows)
        readWindowsVolumes(samples, snapshot);
    return snapshot;
}

ExporterSnapshot ExporterPage::read(QByteArrayView text, QString* error,
                                    const ExpositionLimits& limits)
{
    const ExpositionPage page = parseExposition(text, wantedMetrics(), limits);
    // The error is copied even for a good page, so the caller's string is overwritten on every
    // read; a bad page yields an empty snapshot of Unknown kind.
    if (error)
        *error = page.error;
    if (!page.ok())
        return {};
    return interpret(page.samples);
}
