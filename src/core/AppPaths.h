// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

namespace AppPaths {
// The executable's base name: names the settings file and the lock.
inline constexpr const char* ApplicationName = "glintora";

// Per-user data folder for the error log and the activity logs: $GLINTORA_HOME, else
// $XDG_DATA_HOME/glintora.
QString applicationFolder();

// The help pages: share/glintora/help under the install prefix, next to the folder of the
// executable in `executableFolder`; in a build tree the executable sits one folder deeper.
// The installed place when neither holds the index.
QString helpFolder(const QString& executableFolder);

// The help's first page in the locale's language where it is translated
// ("index.de.html"), else the English one.
QString helpIndex(const QString& helpFolder, const QLocale& locale);

// The program's translations (glintora_de.qm, ...), found like the help pages.
QString translationsFolder(const QString& executableFolder);
} // namespace AppPaths
