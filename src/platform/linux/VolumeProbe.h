// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What a filesystem's superblock says about itself.
struct VolumeIdentity {
    QString label;
    QString uuid;
};

// Reads a filesystem's label and UUID from its device node. Used when udev keeps no
// /dev/disk/by-label and by-uuid links.
class VolumeProbe {
public:
    virtual ~VolumeProbe() = default;
    virtual std::optional<VolumeIdentity> probe(const QString& devicePath) = 0;
};
