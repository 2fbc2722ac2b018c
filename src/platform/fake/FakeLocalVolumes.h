// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LocalVolumes.h"

#include <QHash>

// Volumes that a test or demo lays out by hand; a volume without an entry in `spaces`
// answers no space, as an unmounted one would.
class FakeLocalVolumes final : public LocalVolumes {
public:
    QList<LocalVolume> volumes() override { return list; }
    std::optional<VolumeSpace> space(const LocalVolume& volume) override
    {
        const auto it = spaces.constFind(volume.mountPoint);
        if (it == spaces.constEnd())
            return std::nullopt;
        return *it;
    }

    QList<LocalVolume> list;
    QHash<QString, VolumeSpace> spaces; // by mount point
};
