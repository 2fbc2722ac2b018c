// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

// A mounted fixed volume of this computer, with the drive letter it was given.
struct LocalVolume {
    QChar letter;       // 'C' for "/" on first assignment, then D, E, ... (kept across runs)
    QString mountPoint; // shortest mount point of the device
    QString source;     // mount source as mountinfo gives it ("/dev/sda1")
    QString fileSystem; // "ext4", "btrfs", ...
    QString label;      // volume label; empty when the volume has none
    quint32 major = 0;  // device number of the mounted filesystem (mountinfo field 3)
    quint32 minor = 0;
};

// Sizes in bytes; available is what the calling user may still write (quota and reserved
// blocks taken off), not the volume's whole free space.
struct VolumeSpace {
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;
};

// The fixed volumes of this computer as the drive discovery sees them.
class LocalVolumes {
public:
    virtual ~LocalVolumes() = default;
    // In letter order.
    virtual QList<LocalVolume> volumes() = 0;
    // Nothing when the volume is no longer mounted where it was listed or the query fails.
    virtual std::optional<VolumeSpace> space(const LocalVolume& volume) = 0;
};
