#pragma once

#include "platform/RemoteVolumes.h"

#include <QHash>

// Other computers that a test lays out by hand, by computer name.
class FakeRemoteVolumes final : public RemoteVolumes {
public:
    QList<RemoteVolume> volumes(const QString& computer) override
    {
        return computers.value(computer);
    }
    QHash<QString, QList<RemoteVolume>> computers;
};
