// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InstanceLock.h"

#include <QLockFile>
#include <QString>

#include <memory>

// A lock file held while this instance runs, in the session's runtime folder
// ($XDG_RUNTIME_DIR), else in a folder of this user's alone below the temporary folder. A
// folder other users may write to is refused: there anyone could hold the lock in our place.
class RuntimeInstanceLock final : public InstanceLock {
public:
    struct Places {
        QString runtimeFolder; // empty when the session gives none
        QString temporaryFolder;
        unsigned userId = 0;
    };
    static Places placesOfThisProcess();

    explicit RuntimeInstanceLock(const QString& applicationName,
                                 Places places = placesOfThisProcess());
    ~RuntimeInstanceLock() override;

    Outcome acquire() override;
    QString failure() const override { return m_failure; }

private:
    // The folder that will hold the lock, made where needed; empty (and m_failure set) when
    // there is none this user alone can write to.
    QString lockFolder();
    bool isPrivateFolder(const QString& folder);

    QString m_applicationName;
    Places m_places;
    std::unique_ptr<QLockFile> m_lock;
    QString m_failure;
};
