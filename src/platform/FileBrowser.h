#pragma once

#include <QString>
#include <QUrl>

// Opens a folder in the user's file browser.
class FileBrowser {
public:
    virtual ~FileBrowser() = default;
    virtual void open(const QString& folder) = 0;
    // A folder of another computer (sftp://HOST/mount/point, smb://HOST/C$).
    virtual void openLocation(const QUrl& location) = 0;
};
