// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/VolumeProbe.h"

// libblkid's low-level probe: reads the superblock directly, so it needs read access to
// the device node (root or the disk group) and no udev and no blkid cache.
class BlkidProbe final : public VolumeProbe {
public:
    std::optional<VolumeIdentity> probe(const QString& devicePath) override;
};
