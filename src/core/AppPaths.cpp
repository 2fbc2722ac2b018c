#include "core/AppPaths.h"

#include <QStandardPaths>

QString AppPaths::applicationFolder()
{
    const QString overridden = qEnvironmentVariable("GLINTORA_HOME");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/glintora");
}
