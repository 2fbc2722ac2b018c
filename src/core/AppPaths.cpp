#include "core/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString AppPaths::applicationFolder()
{
    const QString overridden = qEnvironmentVariable("GLINTORA_HOME");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/glintora");
}

QString AppPaths::helpFolder(const QString& executableFolder)
{
    const QDir folder(executableFolder);
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral("../share/glintora/help")));
    for (const QString& candidate :
         {installed,
          QDir::cleanPath(folder.filePath(QStringLiteral("../../share/glintora/help")))}) {
        if (QFileInfo::exists(candidate + QStringLiteral("/index.html")))
            return candidate;
    }
    return installed;
}
