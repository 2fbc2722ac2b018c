#include "core/AppPaths.h"

#include <QDir>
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
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/glintora/help"));
}
