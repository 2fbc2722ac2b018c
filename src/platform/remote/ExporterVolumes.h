// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/RemoteVolumes.h"

#include <memory>

// Only pointers to the hub are held here, so its declaration is enough.
class ExporterHub;

// The drives of other computers as their exporters list them.
class ExporterVolumes final : public RemoteVolumes {
    Q_OBJECT
public:
    // Every query below goes to this hub, which may be shared with other owners.
    explicit ExporterVolumes(std::shared_ptr<ExporterHub> hub);

    QList<RemoteVolume> volumes(const QString& computer) override;
    Reach reach(const QString& computer) override;
    bool available(const QString& computer, QChar letter) override;
    void lookUp(const QString& computer) override;
    std::optional<RemoteVolume> remembered(const QString& computer, QChar letter) override;

private:
    // Shared ownership keeps the hub alive at least as long as this object.
    std::shared_ptr<ExporterHub> m_hub;
};
