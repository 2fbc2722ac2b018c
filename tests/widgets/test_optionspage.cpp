// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsProgram.h"
#include "OsdRig.h"
#include "TempHome.h"
#include "Version.h"
#include "core/SystemHelpers.h"
#include "leds/ColourScheme.h"
#include "prefs/OptionsRules.h"
#include "ui/ColourPanel.h"
#include "ui/FontDialog.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {
// "Key=value;Key=value" into the settings file's "Preferences" section.
void store(const QString& home, const QString& pairs)
{
    // QSettings in INI format writes the keys when it goes out of scope at the end of this
    // function, so the settings file is complete on disk before the test builds an OptionsProgram
    // that reads it.
    QSettings settings(home + "/glintora.ini", QSettings::IniFormat);
    // Empty parts are skipped, so an empty string or a trailing ';' writes no preference and only
    // the tip key below. For example, "Drives=...|;" + "" stores just Drives.
    for (const QString& pair : pairs.split(';', Qt::SkipEmptyParts)) {
        // Each pair must hold an '='. The value taken is the text after the first '=' up to any
        // second '=', which is enough for every pair these tests store.
        const QStringList kv = pair.split('=');
        // Values are written as strings: "OSD=1" becomes "1" under Preferences/OSD.
        settings.setValue("Preferences/" + kv[0], kv[1]);
    }
    // The hint about the hidden dialog was seen once already.
    settings.setValue("TipsSystem/glintora_RestoringtheGlintoradialog", "1");
}

// Maps a swatch button's object name to the ColourScheme slot it edits, so a test can check the
// scheme's colour behind a button it clicked.
ColourScheme::Swatch swatchOf(const QString& name)
{
    // Built once, on the first call, and shared by every later call.
    static const QHash<QString, ColourScheme::Swatch> swatches{
        {"chkRead0", ColourScheme::ReadIdle},
        {"chkRead1", ColourScheme::ReadActive},
        {"chkWrite0", ColourScheme::WriteIdle},
        {"chkWrite1", ColourScheme::WriteActive},
        {"chkDrvL", ColourScheme::DriveLetters}};
    // QHash::value gives a value-initialised Swatch for a name not in the table, so only the five
    // listed names are meaningful here.
    return swatches.value(name);
}

// Compares colours as QColor's "#rrggbb" text. That form can be compared for equality and can also
// be searched for inside a swatch's style sheet.
QString colourName(Colour c)
{
    return QColor(toRgb(c)).name();
}

// Builds a file path for a screenshot a person can inspect. The scale factor in the name keeps
// runs at different scales apart: with QT_SCALE_FACTOR unset, "options-page" becomes
// ".../options-page-x1.png".
QString artefact(const QString& name)
{
    // mkpath also succeeds when the folder already exists, so repeated calls are harmless.
    QDir().mkpath(GLINTORA_ARTIFACTS);
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    return QStringLiteral(GLINTORA_ARTIFACTS "/") + name + "-x" + scale + ".png";
}

// Every caption of `page` that is shown is as large as it needs and lies inside its parent.
void verifyNothingClipped(QWidget* page)
{
    // findChildren searches recursively, so captions nested in group boxes and stacked pages are
    // checked too.
    const auto widgets = page->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // isVisibleTo judges visibility relative to page. Widgets on a hidden stack page, or
        // hidden by the program, are skipped. Only labels and buttons of any kind carry captions.
        if (!w->isVisibleTo(page) ||
            !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        // Object name plus class name, used to identify the offending widget in failure messages.
        const QString what = w->objectName() + " " + w->metaObject()->className();
        // Pictures, swatches and the display's box have no caption of their own.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty())
            continue;
        // Swatch buttons have no text, so they are skipped like the picture labels above.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text().isEmpty())
            continue;
        // A width below the minimum size hint means the caption would be cut short. The message
        // gives the actual and the needed width.
        QVERIFY2(w->width() >= w->minimumSizeHint().width(),
                 qPrintable(QString("%1: %2 < %3")
                                .arg(what)
                                .arg(w->width())
                                .arg(w->minimumSizeHint().width())));
        // geometry() is in the parent's coordinates, so containment in the parent's rect means no
        // edge of the widget sticks out.
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                 qPrintable(what + " leaves its parent"));
    }
}

// The display's windows are recorders; `window` is the last one made.
void recordDisplay(OptionsProgram& p, FakeDisplayWindow*& window)
{
    // The program's desktop must be a FakeDesktop for this cast to hold. Every window made
    // afterwards overwrites the caller's pointer, so it names the newest one, and it stays null if
    // none is made.
    static_cast<FakeDesktop&>(*p.platform.desktop).onWindowMade =
        [&window](FakeDisplayWindow& made) { window = &made; };
}
} // namespace

// Each test builds its own OptionsProgram over a settings file prepared with store() in the home
// renewed by init().
class TestOptionsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before each test function and before each data row. A failed renewal fails
    // that test before it runs.
    void init() { QVERIFY(m_home.renew()); }
    // QtTest pairs each slot ending in _data with the slot of the same name and runs that slot
    // once per row it adds.
    void applyPreferencesAndBack_data();
    void applyPreferencesAndBack();
    void desktopAutostartSwitchShowsWhenTheDialogOpens();
    void storedFontReachesTheIcons();
    void enableRules_data();
    void enableRules();
    void featuresTheDesktopLacksAreDisabledWithTheReason_data();
    void featuresTheDesktopLacksAreDisabledWithTheReason();
    void refreshSliderEnds();
    void captionBandTogglesTheDisplay();
    void slidersReachAShownDisplay();
    void resetPutsAShownDisplayAboveTheDialog();
    void resetRepaintsAndShapesTheDisplay_data();
    void resetRepaintsAndShapesTheDisplay();
    void layoutChangeShapesTheDisplayAnew_data();
    void layoutChangeShapesTheDisplayAnew();
    void trayMenuToggleMovesTheBox();
    void resetClearsMergeIconsAndRebuildsTheIcons();
    void pickerCancelRestoresEveryPixel_data();
    void pickerCancelRestoresEveryPixel();
    void pickerOkKeepsTheColour();
    void fontDialogOkAndCancel_data();
    void fontDialogOkAndCancel();
    void fontDialogWithAFaceNotInstalled();
    void helpOpensTheIndexPage();
    void screenshots();

private:
    // Opens the font dialog with its button and runs `inside` while it is up.
    void withFontDialog(OptionsProgram& p, const std::function<void(FontDialog&)>& inside);
    // The settings home each test reads and writes. It is renewed before every test and row.
    TempHome m_home;
};

void TestOptionsPage::applyPreferencesAndBack_data()
{
    // The settings written before the program loads. Besides the key under test, some rows store
    // the keys that its control needs in order to be enabled.
    QTest::addColumn<QString>("stored"); // the key's value, and what it needs besides
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("shown");
    // An invalid QVariant for check boxes, which are only clicked.
    QTest::addColumn<QVariant>("userValue"); // a slider value or a colour; boxes are clicked
    // The exact string expected under Preferences/key after committing.
    QTest::addColumn<QString>("savedBack");

    // An invalid QVariant stands for rows with no user value.
    const QVariant none;
    // Start With Session is the autostart entry's state, not a key of this file: the
    // preferences store's tests cover it.
    QTest::newRow("Scroll") << "Scroll=1"
                            << "Scroll"
                            << "chkScroll" << QVariant(true) << none << "0";
    QTest::newRow("FlashScrollLock") << "FlashScrollLock=1"
                                     << "FlashScrollLock"
                                     << "chkFSLLed" << QVariant(true) << none << "0";
    QTest::newRow("LedsType") << "LedsType=1"
                              << "LedsType"
                              << "chkAltLeds" << QVariant(true) << none << "0";
    QTest::newRow("ShowTrayIcons") << "ShowTrayIcons=0"
                                   << "ShowTrayIcons"
                                   << "chkTrayIcons" << QVariant(false) << none << "1";
    QTest::newRow("AddMargin2TrayIcons") << "AddMargin2TrayIcons=1"
                                         << "AddMargin2TrayIcons"
                                         << "chkAddMargin" << QVariant(true) << none << "0";
    QTest::newRow("MergeIcons") << "MergeIcons=1"
                                << "MergeIcons"
                                << "chkMerge" << QVariant(true) << none << "0";
    // MergeIcons=1 comes first because with merging off the small-icon box is disabled (see
    // enableRules), and the test requires the control to be enabled.
    QTest::newRow("MergeSmall") << "MergeIcons=1;MergeSmall=1"
                                << "MergeSmall"
                                << "chkMergeSmall" << QVariant(true) << none << "0";
    // Needs MergeIcons=1 for the same reason as MergeSmall.
    QTest::newRow("SingleLedMode") << "MergeIcons=1;SingleLedMode=1"
                                   << "SingleLedMode"
                                   << "chkSingleLedMode" << QVariant(true) << none << "0";
    QTest::newRow("OSD") << "OSD=1"
                         << "OSD"
                         << "chkOSD" << QVariant(true) << none << "0";
    // The display must be on, or the sticky box is disabled.
    QTest::newRow("OSDSticky") << "OSD=1;OSDSticky=1"
                               << "OSDSticky"
                               << "chkSticky" << QVariant(true) << none << "0";
    // The slider runs opposite to the speed, as slider = 205 − speed: stored 100 shows as 105, and
    // a slider set to 150 saves 205 − 150 = 55.
    QTest::newRow("RefreshSpeed") << "RefreshSpeed=100"
                                  << "RefreshSpeed"
                                  << "sldRefresh" << QVariant(105) << QVariant(150) << "55";
    // Zoom is shown and saved as stored, but the slider is enabled only while the display is on,
    // hence OSD=1.
    QTest::newRow("OSDSize") << "OSD=1;OSDSize=9"
                             << "OSDSize"
                             << "sldZoom" << QVariant(9) << QVariant(15) << "15";
    // Transparency maps directly, like zoom, and is likewise enabled only with OSD=1.
    QTest::newRow("OSDTransparency") << "OSD=1;OSDTransparency=200"
                                     << "OSDTransparency"
                                     << "sldTransparency" << QVariant(200) << QVariant(30) << "30";
    // Colour rows: the stored integer is the swatch shown, the user value is picked in the colour
    // picker, and the saved text is that value in decimal (0xFF0000 = 16711680).
    QTest::newRow("ReadOFF") << "ReadOFF=255"
                             << "ReadOFF"
                             << "chkRead0" << QVariant(255) << QVariant(0xFF0000) << "16711680";
    // 0x808080 saves as 8421504.
    QTest::newRow("ReadON") << "ReadON=65535"
                            << "ReadON"
                            << "chkRead1" << QVariant(65535) << QVariant(0x808080) << "8421504";
    // 0x00FF00 saves as 65280.
    QTest::newRow("WriteOFF") << "WriteOFF=4210752"
                              << "WriteOFF"
                              << "chkWrite0" << QVariant(4210752) << QVariant(0x00FF00) << "65280";
    // 0x0000FF saves as 255.
    QTest::newRow("WriteON") << "WriteON=16711935"
                             << "WriteON"
                             << "chkWrite1" << QVariant(16711935) << QVariant(0x0000FF) << "255";
    // The letter colour 0x123456 saves as 1193046.
    QTest::newRow("OSDTextColor") << "OSDTextColor=16777215"
                                  << "OSDTextColor"
                                  << "chkDrvL" << QVariant(16777215) << QVariant(0x123456)
                                  << "1193046";
    // The control is a menu action rather than a widget. Stored 3 shows "View Details" checked,
    // and triggering "View List" saves 2.
    QTest::newRow("ViewStyle") << "ViewStyle=3"
                               << "ViewStyle"
                               << "View Details" << QVariant(true) << QVariant("View List") << "2";
}

void TestOptionsPage::applyPreferencesAndBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, key);
    QFETCH(QString, control);
    QFETCH(QVariant, shown);
    QFETCH(QVariant, userValue);
    QFETCH(QString, savedBack);
    // Written before the program exists, because the program reads the settings file while it
    // loads.
    store(m_home.path(), stored);
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    // Loading has finished applying the stored preferences, so the changes made below count as the
    // user's own.
    QVERIFY(!p.parts.toggles.applyingPreferences());
    // Looked up as QObject because the view-style control is a QAction, not a widget.
    QObject* widget = p.form.findChild<QObject*>(control);
    QVERIFY2(widget, qPrintable(control));

    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QCOMPARE(box->isChecked(), shown.toBool());
        QVERIFY(box->isEnabled());
        // Clicking flips the box. The comparison that follows shows the click reached it.
        p.click(box);
        QCOMPARE(box->isChecked(), !shown.toBool());
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        QCOMPARE(slider->value(), shown.toInt());
        QVERIFY(slider->isEnabled());
        // Setting the value emits valueChanged just as dragging would, which carries it into the
        // preferences.
        slider->setValue(userValue.toInt());
    } else if (auto* swatch = qobject_cast<QPushButton*>(widget)) {
        const Colour c = Colour(shown.toInt());
        // The scheme and the button's style sheet both show the stored colour before anything is
        // picked.
        QCOMPARE(colourName(p.parts.scheme.swatch(swatchOf(control))), colourName(c));
        QVERIFY2(swatch->styleSheet().contains(colourName(c)), qPrintable(swatch->styleSheet()));
        QTest::mouseClick(swatch, Qt::LeftButton);
        // The picker is embedded in the options page: opening it swaps the stacked page to
        // picColor rather than opening a separate window.
        auto* picker = p.child<QColorDialog>("cpkCtrl");
        QCOMPARE(p.form.optionsPage().currentWidget()->objectName(), QString("picColor"));
        QCOMPARE(picker->currentColor().name(), colourName(c));
        // The picker is set programmatically, in place of a person choosing a colour.
        picker->setCurrentColor(QColor(toRgb(Colour(userValue.toInt()))));
        // OK closes the panel and brings back picOptions, with the swatch repainted in the picked
        // colour.
        picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(p.form.optionsPage().currentWidget()->objectName(), QString("picOptions"));
        QVERIFY2(swatch->styleSheet().contains(colourName(Colour(userValue.toInt()))),
                 qPrintable(swatch->styleSheet()));
    } else if (auto* action = qobject_cast<QAction*>(widget)) {
        QCOMPARE(action->isChecked(), shown.toBool());
        // Triggers the action named by userValue, which checks a different view style.
        p.child<QAction>(qPrintable(userValue.toString()))->trigger();
    } else {
        // Every control named in the data must be one of the four kinds handled above.
        QFAIL("no such kind of control");
    }

    // Writes the in-memory preferences to the settings file. Until this call the saved value is
    // still the stored one.
    p.controller.commitData();
    // The saved value is compared as settings text, e.g. "55" for the refresh row.
    QCOMPARE(p.settings->value("Preferences", key), savedBack);
}

void TestOptionsPage::desktopAutostartSwitchShowsWhenTheDialogOpens()
{
    // The entry in the home's own configuration folder.
    QVERIFY(m_home.renew(true));
    store(m_home.path(), "Scroll=0");
    // GLINTORA_APP_ID is a string literal joined at compile time, giving
    // <home>/config/autostart/<id>.desktop.
    const QString entry = m_home.path() + "/config/autostart/" GLINTORA_APP_ID ".desktop";
    // The autostart folder must exist before the file can be opened for writing.
    QVERIFY(QDir().mkpath(QFileInfo(entry).absolutePath()));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An entry without Hidden counts as on, so the box starts ticked.
    file.write("[Desktop Entry]\nType=Application\nName=Glintora\nExec=glintora /min\n");
    file.close();

    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    // The box reflects the existing autostart entry even though the settings file stores no
    // AutoStart key.
    QVERIFY(p.checkBox("chkAutoStart")->isChecked());
    // The desktop's autostart switch, used while the dialog is hidden.
    p.parts.trayMenus.DoHide();
    // Appending Hidden=true stands for the desktop's own switch turning the entry off.
    QVERIFY(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    // Showing the dialog again re-reads the entry, so the box and the preference both turn off.
    p.controller.ShowMainDialog();
    QVERIFY(!p.checkBox("chkAutoStart")->isChecked());
    QVERIFY(!p.ctx.prefs.AutoStart);
    // Committing with autostart off leaves the desktop's Hidden line as the last line of the file.
    p.controller.commitData();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().endsWith("\nHidden=true\n"));
    file.close();

    // Ticked again in the dialog: the entry is on again, at the next save.
    p.click(p.checkBox("chkAutoStart"));
    p.controller.commitData();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("Hidden"));
}

void TestOptionsPage::storedFontReachesTheIcons()
{
    // The default face first, then the same program with a face from the settings file.
    QImage builtIn;
    {
        OptionsProgram p(m_home.path());
        QVERIFY(p.loaded);
        // With no FontName stored, the painter uses 04b_25.
        QCOMPARE(p.parts.painter.font().Name, QString("04b_25"));
        // Tray icons appear only after the program has run a while. QTRY_VERIFY polls until then
        // or until its timeout.
        QTRY_VERIFY(!p.trayIcons().isEmpty());
        builtIn = p.trayIcons().first()->icon;
    }
    QVERIFY(m_home.renew());
    // A stored face, size and bold flag that differ from the default.
    store(m_home.path(), "FontName=DejaVu Sans;FontSize=12;FontBold=1");
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    const DriveLetterFont& font = p.parts.painter.font();
    QCOMPARE(font.Name, QString("DejaVu Sans"));
    QCOMPARE(font.Size, qint16(12));
    QVERIFY(font.Bold);
    QTRY_VERIFY(!p.trayIcons().isEmpty());
    const QImage shown = p.trayIcons().first()->icon;
    // The label band differs; the bottom of the LEDs, below any letter, does not.
    QVERIFY(shown.copy(0, 0, 16, 9) != builtIn.copy(0, 0, 16, 9));
    QCOMPARE(shown.copy(0, 13, 16, 3), builtIn.copy(0, 13, 16, 3));
}

void TestOptionsPage::enableRules_data()
{
    // Each row clicks one box after loading and checks what is enabled, what is disabled, and
    // which boxes end up ticked.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    // Every box on the options page, apart from the three skipped in the test, must be ticked
    // exactly when listed here.
    QTest::addColumn<QStringList>("ticked");

    // Tray icons are on by default, so the click turns them off. The margin box goes disabled but
    // keeps its stored tick.
    QTest::newRow("tray icons off: margins disabled, tick kept")
        << "AddMargin2TrayIcons=1"
        << "chkTrayIcons" << QStringList{} << QStringList{"chkAddMargin"}
        << QStringList{"chkAddMargin"};
    // ShowTrayIcons=0 makes the click turn the icons on, which enables the margin box.
    QTest::newRow("tray icons on: margins enabled") << "ShowTrayIcons=0"
                                                    << "chkTrayIcons" << QStringList{"chkAddMargin"}
                                                    << QStringList{} << QStringList{"chkTrayIcons"};
    // Turning merging off disables both dependent boxes without clearing their ticks.
    QTest::newRow("merge off: small and single disabled, ticks kept")
        << "MergeIcons=1;MergeSmall=1;SingleLedMode=1"
        << "chkMerge" << QStringList{} << QStringList{"chkMergeSmall", "chkSingleLedMode"}
        << QStringList{"chkMergeSmall", "chkSingleLedMode"};
    // Nothing is stored, so merging starts off and the click turns it on.
    QTest::newRow("merge on: small and single enabled")
        << ""
        << "chkMerge" << QStringList{"chkMergeSmall", "chkSingleLedMode"} << QStringList{}
        << QStringList{"chkMerge"};
    // With the display on, ticking sticky disables the zoom and transparency sliders.
    QTest::newRow("sticky on: sliders disabled")
        << "OSD=1"
        << "chkSticky" << QStringList{"chkSticky"} << QStringList{"sldZoom", "sldTransparency"}
        << QStringList{"chkSticky", "chkOSD"};
    // Sticky stored on, so the click clears it and the sliders come back.
    QTest::newRow("sticky off: sliders enabled")
        << "OSD=1;OSDSticky=1"
        << "chkSticky" << QStringList{"chkSticky", "sldZoom", "sldTransparency"} << QStringList{}
        << QStringList{"chkOSD"};
    // Turning the display off disables sticky along with the sliders.
    QTest::newRow("display off: sticky and sliders disabled")
        << "OSD=1"
        << "chkOSD" << QStringList{} << QStringList{"chkSticky", "sldZoom", "sldTransparency"}
        << QStringList{};
    // The display starts off by default, so the click turns it on.
    QTest::newRow("display on: sticky and sliders enabled")
        << ""
        << "chkOSD" << QStringList{"chkSticky", "sldZoom", "sldTransparency"} << QStringList{}
        << QStringList{"chkOSD"};
    // Sticky is stored without the display. Turning the display on enables the sticky box, but the
    // sliders stay disabled because sticky holds.
    QTest::newRow("display on while sticky: sliders stay disabled")
        << "OSDSticky=1"
        << "chkOSD" << QStringList{"chkSticky"} << QStringList{"sldZoom", "sldTransparency"}
        << QStringList{"chkOSD", "chkSticky"};
}

void TestOptionsPage::enableRules()
{
    QFETCH(QString, stored);
    QFETCH(QString, click);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, ticked);
    store(m_home.path(), stored);
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    // The click goes through the program's helper, as a user's click would, so the enable rules
    // run.
    p.click(p.checkBox(qPrintable(click)));
    for (const QString& name : enabled)
        QVERIFY2(p.form.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    for (const QString& name : disabled)
        QVERIFY2(!p.form.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    // Every check box on the options page, including ones the row does not name, is compared with
    // the ticked list.
    const auto boxes = p.form.optionsPage().findChildren<QCheckBox*>();
    for (QCheckBox* box : boxes) {
        // These three boxes are skipped here.
        if (box->objectName() == "chkTrayIcons" || box->objectName() == "chkAutoStart" ||
            box->objectName() == "chkFSLLed")
            continue; // on by default; not part of these rules
        QVERIFY2(box->isChecked() == ticked.contains(box->objectName()),
                 qPrintable(box->objectName()));
    }
}

void TestOptionsPage::featuresTheDesktopLacksAreDisabledWithTheReason_data()
{
    // Each row marks one desktop feature as unavailable and lists the controls that must be dead
    // or still usable.
    QTest::addColumn<DesktopFeature>("feature");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QStringList>("usable");
    // Missing title bars take out only sticky. The display itself and its sliders stay usable.
    QTest::newRow("no title bars: sticky")
        << DesktopFeature::StickyDisplay << QStringList{"chkSticky"}
        << QStringList{"chkOSD", "chkFSLLed", "sldZoom", "sldTransparency"};
    // Without a display, its box, sticky and both display sliders go. The keyboard light and the
    // refresh speed do not depend on it.
    QTest::newRow("no display: it, sticky and its sliders")
        << DesktopFeature::OnScreenDisplay
        << QStringList{"chkOSD", "chkSticky", "sldZoom", "sldTransparency"}
        << QStringList{"chkFSLLed", "sldRefresh"};
    // Only the Scroll Lock light box is lost.
    QTest::newRow("no keyboard light")
        << DesktopFeature::ScrollLockLight << QStringList{"chkFSLLed"}
        << QStringList{"chkOSD", "chkSticky", "sldZoom"};
}

void TestOptionsPage::featuresTheDesktopLacksAreDisabledWithTheReason()
{
    QFETCH(DesktopFeature, feature);
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, usable);
    // Every option on, as a user who had them on X11 would bring them along.
    store(m_home.path(), "OSD=1;OSDSticky=0;FlashScrollLock=1");
    const QString why = QStringLiteral("the session cannot");
    // The program is told that the feature is missing, along with the reason text it should show.
    OptionsProgram p(m_home.path(), {{feature, why}});
    QVERIFY(p.loaded);
    for (const QString& name : disabled) {
        auto* w = p.form.findChild<QWidget*>(name);
        QVERIFY2(!w->isEnabled(), qPrintable(name));
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // A disabled box must also look off, even though its preference was stored on.
            QVERIFY2(!box->isChecked(), qPrintable(name + " is ticked and dead"));
            // The reason is shown as the disabled box's tooltip.
            QCOMPARE(box->toolTip(), why);
        }
    }
    for (const QString& name : usable) {
        auto* w = p.form.findChild<QWidget*>(name);
        QVERIFY2(w->isEnabled(), qPrintable(name));
        // Controls that still work must not carry the reason as their tooltip.
        QVERIFY2(w->toolTip() != why, qPrintable(name));
    }
    // The preference is kept for a session that has the feature.
    if (feature != DesktopFeature::StickyDisplay)
        QVERIFY(p.ctx.prefs.OSD && p.ctx.prefs.FlashScrollLock);
}

void TestOptionsPage::refreshSliderEnds()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    QSlider* slider = p.slider("sldRefresh");
    // Slider = 205 − speed: the default 25 ms shows as 180.
    QCOMPARE(slider->value(), 180); // the default 25 ms
    // The monitor timer's interval is the refresh speed in milliseconds.
    QCOMPARE(p.parts.tmrMonitor.interval(), 25);
    QVERIFY(slider->isEnabled());
    QCOMPARE(slider->minimum(), 5);
    QCOMPARE(slider->maximum(), 200);
    QCOMPARE(slider->tickInterval(), 24);
    QCOMPARE(slider->pageStep(), 10);

    // End moves to the maximum of 200, which is 205 − 200 = 5 ms, the fastest.
    QTest::keyClick(slider, Qt::Key_End); // "Fast"
    QCOMPARE(slider->value(), 200);
    QCOMPARE(p.ctx.prefs.RefreshSpeed, qint16(5));
    QCOMPARE(p.parts.tmrMonitor.interval(), 5);
    // Home moves to the minimum of 5, giving 200 ms.
    QTest::keyClick(slider, Qt::Key_Home); // "Slow"
    QCOMPARE(slider->value(), 5);
    QCOMPARE(p.ctx.prefs.RefreshSpeed, qint16(200));
    QCOMPARE(p.parts.tmrMonitor.interval(), 200);
    // One page step of 10 from 5 gives 15, i.e. 205 − 15 = 190 ms.
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(p.ctx.prefs.RefreshSpeed, qint16(190));
}

void TestOptionsPage::slidersReachAShownDisplay()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    FakeDisplayWindow* window = nullptr;
    // Recording starts before the display is switched on, so the window made by the click is
    // caught.
    recordDisplay(p, window);
    p.click(p.checkBox("chkOSD"));
    QVERIFY(window && window->shown);
    const QSize before = window->geometry.size();

    // The maximum zoom must widen the shown window at once.
    QTest::keyClick(p.slider("sldZoom"), Qt::Key_End);
    QVERIFY2(window->geometry.width() > before.width(),
             "a larger zoom leaves the display as it was");
    QTest::keyClick(p.slider("sldTransparency"), Qt::Key_Home);
    // The least transparency gives window alpha = 255 − OSDTransparency.
    QCOMPARE(window->alpha, 255 - p.ctx.prefs.OSDTransparency);
}

void TestOptionsPage::resetPutsAShownDisplayAboveTheDialog()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    FakeDisplayWindow* window = nullptr;
    recordDisplay(p, window);
    // Reset with the display off: nothing to place, and nothing is made.
    p.form.move(150, 300);
    // With the display off, reset makes no display window, so the recorder stays null.
    QTest::mouseClick(p.child<QPushButton>("cmdReset"), Qt::LeftButton);
    QVERIFY(!window);

    p.click(p.checkBox("chkOSD"));
    QVERIFY(window && window->shown);
    // Switched on for the first time, the display opens at the origin.
    QCOMPARE(window->geometry.topLeft(), QPoint(0, 0));
    QTest::keyClick(p.slider("sldZoom"), Qt::Key_End);
    // Reset brings the zoom back from its maximum to 4 and moves the shown display above the
    // dialog.
    QTest::mouseClick(p.child<QPushButton>("cmdReset"), Qt::LeftButton);
    // Zoom 4 again, 64 pixels high, its bottom 6 pixels above the dialog's frame.
    const QRect dialog = p.form.frameGeometry();
    // If the frame's top is at 300, the display's top is at 300 − 64 − 6 = 230, aligned with the
    // frame's left edge.
    const QPoint above(dialog.left(), dialog.top() - 64 - 6);
    QCOMPARE(window->geometry.height(), 64);
    QCOMPARE(window->geometry.topLeft(), above);
    // The display is still loaded after the reset.
    QVERIFY(p.parts.osd.isLoaded());

    // Switched off, the display goes and leaves its position saved for this screen size.
    p.click(p.checkBox("chkOSD"));
    // Switching off unloads the display.
    QVERIFY(!p.parts.osd.isLoaded());
    // The position is saved as "x|y" under the screen size's key. A display at (150, 230) saves
    // "150|230".
    QCOMPARE(p.settings->value("OSDWin", "1024|768"),
             QStringLiteral("%1|%2").arg(above.x()).arg(above.y()));
}

void TestOptionsPage::resetRepaintsAndShapesTheDisplay_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("defaults") << "";
    QTest::newRow("larger zoom") << "OSDSize=6";
    QTest::newRow("sticky") << "OSDSticky=1";
    QTest::newRow("scrolling labels") << "Scroll=1";
    QTest::newRow("merged icon") << "MergeIcons=1";
    QTest::newRow("alternate layout") << "LedsType=1";
    QTest::newRow("slower refresh than the shaping") << "RefreshSpeed=200";
}

void TestOptionsPage::resetRepaintsAndShapesTheDisplay()
{
    QFETCH(QString, stored);
    // The local drive prefix, as "\\" + host name.
    const QString local = "\\\\" + SystemHelpers::LocalHostName();
    // Drives is stored as '|'-separated entries with '>'-separated fields, each for drive C or D
    // of this host. The row's own setting follows after ';', and an empty one adds nothing.
    store(m_home.path(), QString("Drives=%1>C>0|%1>D>0|;").arg(local) + stored);
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    FakeDisplayWindow* window = nullptr;
    recordDisplay(p, window);
    p.click(p.checkBox("chkOSD"));
    QVERIFY(window && window->shown);
    const OsdCanvas& canvas = p.parts.osd.canvas();
    // Waits for the first shaping, except with scrolling labels, where this wait is skipped.
    QTRY_VERIFY(window->shaped || p.ctx.prefs.Scroll);

    // Quiet drives: no later cycle paints the display the reset arranged anew.
    QTest::mouseClick(p.child<QPushButton>("cmdReset"), Qt::LeftButton);
    // The canvas must hold the LEDs immediately after the reset, not only after some later cycle.
    QVERIFY2(canvas.painted(), "the reset left the display without its LEDs");
    QVERIFY(!canvas.drawnArea().isEmpty());
    // The shape is applied asynchronously, so it is polled for and must match exactly what was
    // drawn.
    QTRY_VERIFY(window->shaped);
    QCOMPARE(window->shape, canvas.drawnArea());
}

void TestOptionsPage::layoutChangeShapesTheDisplayAnew_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("to the alternate layout") << "LedsType=0";
    QTest::newRow("back to the standard layout") << "LedsType=1";
    QTest::newRow("merged icon") << "LedsType=0;MergeIcons=1";
}

void TestOptionsPage::layoutChangeShapesTheDisplayAnew()
{
    QFETCH(QString, stored);
    const QString local = "\\\\" + SystemHelpers::LocalHostName();
    // Two local drives, and the starting layout taken from the row.
    store(m_home.path(), QString("Drives=%1>C>0|%1>D>0|;").arg(local) + stored);
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    FakeDisplayWindow* window = nullptr;
    recordDisplay(p, window);
    p.click(p.checkBox("chkOSD"));
    QVERIFY(window && window->shown);
    const OsdCanvas& canvas = p.parts.osd.canvas();
    // The starting layout's shape must be in place before the switch.
    QTRY_VERIFY(window->shaped);
    QCOMPARE(window->shape, canvas.drawnArea());
    const QRegion before = window->shape;

    // Flips the layout to the other one.
    p.click(p.checkBox("chkAltLeds"));
    // The other layout puts its LEDs and letters elsewhere: the old shape would cut them.
    QVERIFY(canvas.drawnArea() != before);
    // The old shape is dropped immediately on the switch, so it never clips the new drawing.
    QVERIFY2(!window->shaped, "the old layout's shape still cuts the display");
    // The new shape arrives later and must match the new drawing.
    QTRY_VERIFY(window->shaped);
    QCOMPARE(window->shape, canvas.drawnArea());
}

void TestOptionsPage::captionBandTogglesTheDisplay()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    auto* frame = p.child<QGroupBox>("frameOSD");
    QCheckBox* osd = p.checkBox("chkOSD");
    // The box sits over the caption's leading blanks; the words follow it.
    QVERIFY(osd->geometry().top() < 13);
    // A point in the caption's words, 30 pixels right of the box and still inside the frame.
    const int x = osd->geometry().right() + 30;
    QVERIFY(x < frame->width());

    // A click at y = 6 in the caption band ticks the box and turns the display on, enabling its
    // sliders.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(x, 6));
    QVERIFY(osd->isChecked());
    QVERIFY(p.ctx.prefs.OSD);
    QVERIFY(p.slider("sldZoom")->isEnabled());
    // y = 12 is still in the band, so the click toggles the display off.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(x, 12));
    QVERIFY(!osd->isChecked());
    QVERIFY(!p.ctx.prefs.OSD);
    // Lower in the frame: nothing.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(x, 13));
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(x, frame->height() - 5));
    QVERIFY(!osd->isChecked());
    QVERIFY(!p.ctx.prefs.OSD);
}

void TestOptionsPage::trayMenuToggleMovesTheBox()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    // Toggles from the tray menu tick and untick the dialog's boxes and apply the same enable
    // rules as clicks do.
    p.parts.toggles.toggleTrayIcons();
    QVERIFY(!p.checkBox("chkTrayIcons")->isChecked());
    QVERIFY(!p.checkBox("chkAddMargin")->isEnabled());
    p.parts.toggles.toggleOSD();
    QVERIFY(p.checkBox("chkOSD")->isChecked());
    QVERIFY(p.checkBox("chkSticky")->isEnabled());
    // Sticky on from the menu disables the zoom slider, exactly as the box does.
    p.parts.toggles.toggleOSDSticky();
    QVERIFY(p.checkBox("chkSticky")->isChecked());
    QVERIFY(!p.slider("sldZoom")->isEnabled());
}

void TestOptionsPage::resetClearsMergeIconsAndRebuildsTheIcons()
{
    const QString local = "\\\\" + SystemHelpers::LocalHostName();
    // Non-default merge, refresh, light, font and read colour, all of which reset must undo.
    store(m_home.path(),
          QString("Drives=%1>C>0|%1>D>0|;MergeIcons=1;RefreshSpeed=60;FlashScrollLock=1;"
                  "FontName=DejaVu Sans;ReadON=255")
              .arg(local));
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    QCOMPARE(p.ctx.drives.size(), 2);
    // Merging two drives shows a single tray icon. The count is polled until the icons appear.
    QTRY_COMPARE(p.trayIcons().size(), 1); // the merged icon
    QVERIFY(p.checkBox("chkMerge")->isChecked());

    // Reset turns merging off and rebuilds one icon per drive.
    QTest::mouseClick(p.child<QPushButton>("cmdReset"), Qt::LeftButton);
    QVERIFY(!p.ctx.prefs.MergeIcons);
    QVERIFY(!p.checkBox("chkMerge")->isChecked());
    QTRY_COMPARE(p.trayIcons().size(), 2); // one per drive again
    // Back to 25 ms, i.e. slider 205 − 25 = 180.
    QCOMPARE(p.slider("sldRefresh")->value(), 180);
    QCOMPARE(p.parts.tmrMonitor.interval(), 25);
    QVERIFY(!p.checkBox("chkFSLLed")->isChecked());
    QCOMPARE(p.parts.painter.font().Name, QString("04b_25"));
    // The read-active colour returns to 0xFF00, and the names compare as "#00ff00".
    QCOMPARE(colourName(p.parts.scheme.swatch(ColourScheme::ReadActive)), colourName(0xFF00));
    // Reset must not leave the program mid-apply.
    QVERIFY(!p.parts.toggles.applyingPreferences());
}

void TestOptionsPage::pickerCancelRestoresEveryPixel_data()
{
    QTest::addColumn<QString>("swatch");
    // The drive-letter colour appears in none of the four samples, so only its row expects them
    // unchanged.
    QTest::addColumn<bool>("samplesChange"); // the letters are in no sample
    QTest::newRow("read idle") << "chkRead0" << true;
    QTest::newRow("read active") << "chkRead1" << true;
    QTest::newRow("write idle") << "chkWrite0" << true;
    QTest::newRow("write active") << "chkWrite1" << true;
    QTest::newRow("drive letters") << "chkDrvL" << false;
}

void TestOptionsPage::pickerCancelRestoresEveryPixel()
{
    QFETCH(QString, swatch);
    QFETCH(bool, samplesChange);
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    const ColourScheme& scheme = p.parts.scheme;
    // Collects the scheme's four sample images plus the pixmaps of the labels that display them,
    // so both the source and what is on screen are compared.
    auto pictures = [&] {
        QList<QImage> all{scheme.picSOFF.image(), scheme.picSON.image(), scheme.picReadLeds,
                          scheme.picWriteLeds};
        for (const char* label : {"picSOFF", "picSON", "picReadLeds", "picWriteLeds"})
            all.append(p.child<QLabel>(label)->pixmap().toImage());
        return all;
    };
    // The current image of every tray icon, in order.
    auto icons = [&] {
        QList<QImage> all;
        for (FakeTrayIcon* icon : p.trayIcons())
            all.append(icon->icon);
        return all;
    };
    QTRY_VERIFY(!p.trayIcons().isEmpty());
    const QList<QImage> samplesBefore = pictures();
    const QList<QImage> iconsBefore = icons();
    // A full copy of the preferences, compared after the colour is cancelled.
    const AppPreferences prefsBefore = p.ctx.prefs;
    QVERIFY(!iconsBefore.isEmpty());

    QTest::mouseClick(p.child<QPushButton>(qPrintable(swatch)), Qt::LeftButton);
    auto* picker = p.child<QColorDialog>("cpkCtrl");
    QVERIFY(picker->isVisibleTo(&p.form));
    QCOMPARE(p.form.optionsPage().currentWidget()->objectName(), QString("picColor"));
    // Picking a colour previews it at once: the scheme, preferences, icons and samples change
    // before any OK.
    picker->setCurrentColor(QColor(0, 0, 255));
    // Live: before any OK.
    QCOMPARE(colourName(scheme.swatch(swatchOf(swatch))), QString("#0000ff"));
    QVERIFY(p.ctx.prefs != prefsBefore);
    QVERIFY(icons() != iconsBefore);
    QCOMPARE(pictures() != samplesBefore, samplesChange);

    // Cancel must bring back the panel-free page and the exact preferences, icon pixels and sample
    // pixels.
    picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(p.form.optionsPage().currentWidget()->objectName(), QString("picOptions"));
    QVERIFY(p.ctx.prefs == prefsBefore);
    QCOMPARE(icons(), iconsBefore);
    const QList<QImage> samplesAfter = pictures();
    // Compared one by one so a failure names which image differs.
    for (int i = 0; i < samplesBefore.size(); ++i)
        QVERIFY2(samplesAfter[i] == samplesBefore[i], qPrintable(QString::number(i)));
}

void TestOptionsPage::pickerOkKeepsTheColour()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    QTRY_VERIFY(!p.trayIcons().isEmpty());
    QTest::mouseClick(p.child<QPushButton>("chkDrvL"), Qt::LeftButton);
    auto* picker = p.child<QColorDialog>("cpkCtrl");
    picker->setCurrentColor(QColor(255, 0, 255));
    // The preference already holds the picked colour before OK.
    QCOMPARE(p.ctx.prefs.OSDTextColor, Colour(0xFF00FF));
    picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(p.ctx.prefs.OSDTextColor, Colour(0xFF00FF));
    // The letters of the icons are printed in it.
    const QImage icon = p.trayIcons().first()->icon;
    bool magenta = false;
    // Scans the 16 × 9 letter band. Masking with 0xFFFFFF ignores alpha, so any pixel whose colour
    // is magenta counts.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            magenta = magenta || (icon.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    QVERIFY(magenta);
    // The Drives tab covers the panel; the Options tab comes back without it.
    QTest::mouseClick(p.child<QPushButton>("chkRead0"), Qt::LeftButton);
    p.form.tsTabs().setCurrentIndex(0);
    p.form.tsTabs().setCurrentIndex(1);
    QCOMPARE(p.form.optionsPage().currentWidget()->objectName(), QString("picOptions"));
}

void TestOptionsPage::withFontDialog(OptionsProgram& p,
                                     const std::function<void(FontDialog&)>& inside)
{
    bool ran = false;
    // The zero-delay timer is queued before the click, so it runs once the click has opened the
    // dialog. If no dialog is visible by then, it rejects any dialog and returns, leaving ran
    // false so the check below fails.
    QTimer::singleShot(0, &p.form, [&] {
        FontDialog* dialog = p.form.fontDialog();
        if (!dialog || !dialog->isVisible()) {
            if (dialog)
                dialog->reject();
            return;
        }
        ran = true;
        inside(*dialog);
        // A dialog still open after inside is rejected, so it never stays up beyond this helper.
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(p.child<QPushButton>("cmdFont"), Qt::LeftButton);
    // Proves that inside actually ran against a visible dialog.
    QVERIFY(ran);
}

void TestOptionsPage::fontDialogOkAndCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestOptionsPage::fontDialogOkAndCancel()
{
    QFETCH(bool, ok);
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    QTRY_VERIFY(!p.trayIcons().isEmpty());
    // The preferences' font before the dialog, compared after Cancel.
    const DriveLetterFont stored = p.ctx.prefs.Font;
    QCOMPARE(stored.Name, QString("04b_25"));
    const QImage before = p.trayIcons().first()->icon;
    QImage previewed;
    QString points;
    withFontDialog(p, [&](FontDialog& d) {
        auto* faces = d.findChild<QListWidget*>("lstFont");
        // The built-in face heads the list and starts selected.
        QCOMPARE(faces->item(0)->text(), QString("04b_25"));
        QCOMPARE(faces->currentRow(), 0);
        faces->setCurrentItem(faces->findItems("DejaVu Sans", Qt::MatchExactly).value(0));
        p.click(d.findChild<QCheckBox*>("chkBold"));
        // The size is typed into the combo's editor. Selecting all first makes "12" replace the
        // current text instead of adding to it.
        QLineEdit* size = d.findChild<QComboBox*>("cmbSize")->lineEdit();
        size->selectAll();
        QTest::keyClicks(size, "12");
        // The points label reads three quarters of the size: 12 gives 9 points.
        points = d.findChild<QLabel*>("lblPoints")->text();
        // Captured while the dialog is still up, to show the preview reached the live icons.
        previewed = p.trayIcons().first()->icon;
        QPushButton* button = d.findChild<QPushButton*>(ok ? "cmdOK" : "cmdCancel");
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QCOMPARE(points, QString("(9 points)"));
    // The preview reached the live icons while the dialog was up.
    QVERIFY(previewed != before);
    QVERIFY(!p.form.fontDialog()->isVisible());
    if (ok) {
        QCOMPARE(p.ctx.prefs.Font.Name, QString("DejaVu Sans"));
        QCOMPARE(p.ctx.prefs.Font.Size, qint16(12));
        QVERIFY(p.ctx.prefs.Font.Bold);
        // OK keeps the previewed icon rather than drawing a new one.
        QCOMPARE(p.trayIcons().first()->icon, previewed);
        // Committing saves the chosen face and the size as text.
        p.controller.commitData();
        QCOMPARE(p.settings->value("Preferences", "FontName"), QString("DejaVu Sans"));
        QCOMPARE(p.settings->value("Preferences", "FontSize"), QString("12"));
    } else {
        // Cancel restores the stored font in the preferences, the painter and the icon pixels.
        QVERIFY(p.ctx.prefs.Font == stored);
        QCOMPARE(p.parts.painter.font().Name, QString("04b_25"));
        QCOMPARE(p.trayIcons().first()->icon, before);
    }
}

void TestOptionsPage::fontDialogWithAFaceNotInstalled()
{
    // A size beyond the largest, as a hand-edited settings file may hold, takes the largest.
    store(m_home.path(), "FontName=No Such Face;FontSize=9999");
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    // 9999 is clamped to 72 when loaded.
    QCOMPARE(p.parts.painter.font().Size, qint16(72));
    withFontDialog(p, [&](FontDialog& d) {
        auto* faces = d.findChild<QListWidget*>("lstFont");
        // The unknown face is not in the list, so the built-in face is selected instead.
        QCOMPARE(faces->currentItem()->text(), QString("04b_25"));
        auto* size = d.findChild<QComboBox*>("cmbSize");
        QCOMPARE(size->currentText(), QString("72"));
        // 72 is the last and largest size offered.
        QCOMPARE(size->itemText(size->count() - 1), QString("72"));
        // Text that is not a number sets the size to 1.
        size->lineEdit()->setText("word");
        QCOMPARE(p.parts.painter.font().Size, qint16(1));
        // Typed sizes are held to the largest as well, in the sample and on the icons.
        faces->setCurrentItem(faces->findItems("DejaVu Sans", Qt::MatchExactly).value(0));
        // 32767 is clamped to 72, which shows as 72 × 3/4 = 54 points.
        size->lineEdit()->setText("32767");
        QCOMPARE(p.parts.painter.font().Size, qint16(72));
        QCOMPARE(d.findChild<QLabel*>("lblPoints")->text(), QString("(54 points)"));
    });
    // Left with Escape: the stored font is back on the icons.
    QCOMPARE(p.parts.painter.font().Name, QString("No Such Face"));
    QCOMPARE(p.parts.painter.font().Size, qint16(72));
}

void TestOptionsPage::helpOpensTheIndexPage()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    auto* help = p.child<QPushButton>("cmdHelp");
    // Removes the mnemonic marker before comparing the caption.
    QCOMPARE(help->text().remove('&'), QString("Help…"));
    QTest::mouseClick(help, Qt::LeftButton);
    // The fake browser records each opened page. Exactly one is expected.
    QCOMPARE(p.browser().opened.size(), 1);
    const QString page = p.browser().opened.first();
    QVERIFY2(page.endsWith("/share/glintora/help/index.html"), qPrintable(page));
    QVERIFY(QFileInfo::exists(page));
    // No message box was shown along the way.
    QVERIFY(p.box().shown.isEmpty());

    // The pages need nothing from outside their folder, and every link leads to one of them.
    const QDir folder = QFileInfo(page).dir();
    // Lists only the .html files in the help folder.
    const QStringList pages = folder.entryList({"*.html"});
    // Six pages, and the index again in German and French.
    QCOMPARE(pages.size(), 8);
    // Captures the quoted target of every href and src attribute.
    static const QRegularExpression reference(R"re((?:href|src)="([^"]*)")re");
    for (const QString& name : pages) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // No CSS url() reference is allowed, since such targets would escape the href/src check.
        QVERIFY2(!html.contains("url("), qPrintable(name));
        for (const QRegularExpressionMatch& m : reference.globalMatch(html)) {
            const QString target = m.captured(1);
            // A ':' would mean a scheme such as http or mailto, and a leading '/' an absolute
            // path. Both would leave the folder.
            QVERIFY2(!target.contains(':') && !target.startsWith('/'),
                     qPrintable(name + ": " + target));
            // Every relative target must exist in the help folder.
            QVERIFY2(folder.exists(target), qPrintable(name + ": " + target));
        }
    }
}

void TestOptionsPage::screenshots()
{
    OptionsProgram p(m_home.path());
    QVERIFY(p.loaded);
    // Laid out at its natural size, so the clipping check judges the default window.
    p.form.resize(p.form.sizeHint());
    // Gives layout and painting time to settle before widgets are measured and grabbed.
    QTest::qWait(50);
    verifyNothingClipped(&p.form.optionsPage());
    QVERIFY(p.form.grab().save(artefact("options-page")));
    // Opens the colour panel for the read-active swatch and grabs it.
    QTest::mouseClick(p.child<QPushButton>("chkRead1"), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(p.form.grab().save(artefact("colour-panel")));
    // Cancels the panel, so the colours are restored before the font dialog opens.
    p.child<QColorDialog>("cpkCtrl")
        ->findChild<QDialogButtonBox*>()
        ->button(QDialogButtonBox::Cancel)
        ->click();
    // Checks and grabs the font dialog while the helper holds it open.
    withFontDialog(p, [&](FontDialog& d) {
        QTest::qWait(50);
        verifyNothingClipped(&d);
        QVERIFY(d.grab().save(artefact("font-dialog")));
    });
}

// Generates a main that creates the application object and runs every test slot.
QTEST_MAIN(TestOptionsPage)
#include "test_optionspage.moc"
