// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// The translator is parented to the application, so one that loads stays alive as long as the app;
// one that finds no file for the locale is deleted again and reported as false.
bool load(QCoreApplication& app, const QLocale& locale, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}
} // namespace

bool Translations::install(QCoreApplication& app, const QString& folder, const QLocale& locale)
{
    // The result for Qt's own texts is ignored, so only the program's file decides what install()
    // returns.
    load(app, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return load(app, locale, QStringLiteral("glintora"), folder);
}
