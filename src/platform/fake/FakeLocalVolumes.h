#pragma once

#include "platform/LocalVolumes.h"

// Volumes that a test or demo lays out by hand.
class FakeLocalVolumes final : public LocalVolumes {
public:
    QList<LocalVolume> volumes() override { return list; }
    QList<LocalVolume> list;
};
