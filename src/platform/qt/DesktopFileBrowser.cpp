#include "platform/qt/DesktopFileBrowser.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopFileBrowser::open(const QString& path)
{
    // A local-file URL, never a command line: the path cannot turn into arguments.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
