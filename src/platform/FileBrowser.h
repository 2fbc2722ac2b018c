// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// Opens a folder in the user's file browser, or a file in the program the desktop chose
// for it (a help page in the browser).
class FileBrowser {
public:
    virtual ~FileBrowser() = default;
    virtual void open(const QString& path) = 0;
    // A folder of another computer (sftp://HOST/mount/point, smb://HOST/C$).
    virtual void openLocation(const QUrl& location) = 0;
};
