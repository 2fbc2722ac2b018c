// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace {
// share/glintora/<name> beside the executable's folder, or one folder further up in a build
// tree; the installed place when neither holds `probe`.
QString shareFolder(const QString& executableFolder, const QString& name, const QString& probe)
{
    const QDir folder(executableFolder);
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral("../share/glintora/") + name));
    for (const QString& candidate :
         {installed,
          QDir::cleanPath(folder.filePath(QStringLiteral("../../share/glintora/") + name))}) {
        if (QFileInfo::exists(candidate + QLatin1Char('/') + probe))
            return candidate;
    }
    return installed;
}
} // namespace

QString AppPaths::helpFolder(const QString& executableFolder)
{
    return shareFolder(executableFolder, QStringLiteral("help"), QStringLiteral("index.html"));
}

QString AppPaths::helpIndex(const QString& helpFolder, const QLocale& locale)
{
    for (const QString& language : locale.uiLanguages()) {
        // "de-DE" finds "index.de.html"; English is the first page itself.
        const QString code = language.section(QLatin1Char('-'), 0, 0);
        if (code == QLatin1String("en"))
            break;
        const QString page =
            helpFolder + QStringLiteral("/index.") + code + QStringLiteral(".html");
        if (QFileInfo::exists(page))
            return page;
    }
    return helpFolder + QStringLiteral("/index.html");
}

QString AppPaths::translationsFolder(const QString& executableFolder)
{
    // Every build and every package has the German translation.
    return shareFolder(executableFolder, QStringLiteral("translations"),
                       QStringLiteral("glintora_de.qm"));
}
