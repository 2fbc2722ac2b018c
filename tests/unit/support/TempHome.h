// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The temporary home of one test function: a test class renews it in init(), so no test sees
// what an earlier one left behind.
class TempHome {
public:
    // False when the folder could not be made. With `ownConfig`, XDG_CONFIG_HOME points at the
    // home's config folder, so what the program keeps in the user's configuration folder (the
    // autostart entry, settings found by name) lands in the home too.
    bool renew(bool ownConfig = false)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        if (ownConfig)
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(path() + "/config"));
        return true;
    }
    QString path() const { return m_dir->path(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
