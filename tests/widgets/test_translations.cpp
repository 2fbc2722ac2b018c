// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Translations.h"
#include "indicators/DriveTips.h"
#include "ui/MainForm.h"
#include "ui/TrayContextMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

// The dialog, its menu and the tips speak the user's language where a translation is
// installed, and English, the language of the sources, everywhere else.
class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every data row, so a translator installed for one locale cannot still answer for
    // the next row's locale.
    void cleanup();
    void userLanguage_data();
    void userLanguage();
};

void TestTranslations::cleanup()
{
    // A translator removes itself from the application when it goes.
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

// Each row gives a locale, whether install should report a translation for it, and the texts
// expected from the dialog's Drives tab, autostart box, Hide button, tray menu and tip heading.
// Underlined letters stay marked with '&' in the expected texts.
void TestTranslations::userLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("drivesTab");
    QTest::addColumn<QString>("autoStart");
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QString>("menuOpen");
    QTest::addColumn<QString>("tip");
    QTest::newRow("german") << "de_DE" << true << "&Laufwerke"
                            << "Mit der Sitzung s&tarten"
                            << "&Ausblenden"
                            << "Glintora öffnen"
                            << "Zuletzt gemessene Leistung:";
    // The Austrian locale is expected to get the German texts, with found true, although only the
    // country differs from the row above.
    QTest::newRow("german of austria") << "de_AT" << true << "&Laufwerke"
                                       << "Mit der Sitzung s&tarten"
                                       << "&Ausblenden"
                                       << "Glintora öffnen"
                                       << "Zuletzt gemessene Leistung:";
    QTest::newRow("french") << "fr_FR" << true << "&Lecteurs"
                            << "Démarrer avec la &session"
                            << "&Masquer"
                            << "Ouvrir Glintora"
                            << "Dernières performances mesurées\u00a0:";
    // With no translation for the locale, install reports false and the texts stay in the English
    // of the sources; the "C" locale behaves the same.
    QTest::newRow("italian: english") << "it_IT" << false << "&Drives"
                                      << "Start With &Session"
                                      << "H&ide"
                                      << "Open Glintora"
                                      << "Last Recorded Performance:";
    QTest::newRow("C: english") << "C" << false << "&Drives"
                                << "Start With &Session"
                                << "H&ide"
                                << "Open Glintora"
                                << "Last Recorded Performance:";
}

void TestTranslations::userLanguage()
{
    QFETCH(QString, locale);
    // QTEST compares install's boolean result with the row's "found" column.
    QTEST(Translations::install(*qApp, GLINTORA_TRANSLATIONS, QLocale(locale)), "found");

    // The form and the tray menu are built only after install, so any texts they translate while
    // being built go through the translator just installed.
    const MainForm form;
    QTEST(form.findChild<QTabWidget*>("tsTabs")->tabText(0), "drivesTab");
    QTEST(form.findChild<QCheckBox*>("chkAutoStart")->text(), "autoStart");
    QTEST(form.findChild<QPushButton*>("cmdHide")->text(), "hide");
    QStringList menu;
    const TrayContextMenu trayMenu;
    // Only membership is checked, so the order of the menu's actions does not matter here.
    for (const QAction* action : trayMenu.actions())
        menu.append(action->text());
    QFETCH(QString, menuOpen);
    // On failure the message lists every menu text joined with " | ", which shows what was
    // translated instead.
    QVERIFY2(menu.contains(menuOpen), qPrintable(menu.join(" | ")));
    QFETCH(QString, tip);
    // The tip's first line must be the heading followed by CRLF; the message shows the whole body
    // when it is not.
    QVERIFY2(DriveTips::body(0, 0, QLocale(locale)).startsWith(tip + "\r\n"),
             qPrintable(DriveTips::body(0, 0, QLocale(locale))));
}

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
