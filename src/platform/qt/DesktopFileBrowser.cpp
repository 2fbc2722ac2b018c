// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/DesktopFileBrowser.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopFileBrowser::open(const QString& path)
{
    // A local-file URL, never a command line: the path cannot turn into arguments.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopFileBrowser::openLocation(const QUrl& location)
{
    // Only the two kinds of address the program makes for other computers' drives; the
    // URL is handed over whole, as one argument.
    const QString scheme = location.scheme();
    if (!location.isValid() || (scheme != QLatin1String("sftp") && scheme != QLatin1String("smb")))
        return;
    QDesktopServices::openUrl(location);
}
