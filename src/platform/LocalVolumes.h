#pragma once

#include <QChar>
#include <QList>
#include <QString>

// A mounted fixed volume of this computer, with the drive letter it was given.
struct LocalVolume {
    QChar letter;        // 'C' for "/" on first assignment, then D, E, ... (kept across runs)
    QString mountPoint;  // shortest mount point of the device
    QString source;      // mount source as mountinfo gives it ("/dev/sda1")
    QString fileSystem;  // "ext4", "btrfs", ...
    QString label;       // volume label; empty when the volume has none
    quint32 major = 0;   // device number of the mounted filesystem (mountinfo field 3)
    quint32 minor = 0;
};

// The fixed volumes of this computer as the drive discovery sees them.
class LocalVolumes {
public:
    virtual ~LocalVolumes() = default;
    virtual QList<LocalVolume> volumes() = 0;
};
