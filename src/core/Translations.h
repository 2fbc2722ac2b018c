// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The program's texts, and Qt's own (button boxes, the colour picker), in the language the
// locale asks for: LANGUAGE, LC_ALL, LC_MESSAGES or LANG as QLocale reads them. English, the
// language of the sources, where no translation fits.
namespace Translations {
// `folder` holds glintora_<language>.qm. Returns whether the program's own texts were found.
bool install(QCoreApplication& app, const QString& folder, const QLocale& locale);
} // namespace Translations
