// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContextRig.h"
#include "TempHome.h"
#include "TopLevelWidgets.h"
#include "app/Composition.h"
#include "indicators/TrayControls.h"
#include "leds/ColourValue.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeTrayIcon.h"
#include "shell/CommandLine.h"
#include "ui/ActivityHistoryWindow.h"
#include "ui/AppWindows.h"
#include "ui/DrivesPage.h"
#include "ui/HintDialog.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace {
// The real windows over fakes, with one drive and its tray element.
struct FormRig : ContextRig {
    // Builds the tray controls over the platform's fake tray icons and the composition over the
    // context, windows and tray, then sets up one drive, C on the local computer, with tray icons
    // shown.
    explicit FormRig(const QString& home)
        : ContextRig(home)
        , tray(*platform.trayIcons)
        , parts(ctx, windows, tray)
    {
        // The windows get the form logic from the composition before any test asks them for the
        // dialog or the history window.
        windows.attach(parts.formLogic());
        ctx.LocalComputer = QStringLiteral("\\\\PC");
        ctx.prefs.ShowTrayIcons = true;
        const int i = ctx.drives.append();
        ctx.drives[i].Computer = ctx.LocalComputer;
        ctx.drives[i].Letter = QStringLiteral("C");
        ctx.drives.DriveCount = 1;
        // The tests right-click stCtrl(1) as the drive's icon and stCtrlApp() as the
        // application's, so icons are created here, before any mouse-up is emitted.
        tray.create(1);
        tray.create(2);
    }

    // Declaration order is construction order: tray and windows come before parts because parts is
    // built from references to both, and controller can only bind once parts exists. ContextRig,
    // the base, is built first, so platform is ready for tray.
    TrayControls tray;
    AppWindows windows;
    Composition parts;
    MainController& controller = parts.controller;
};

// The program started hidden, as the session's autostart starts it: loaded over fakes with
// this computer's C and D, then put away to the tray.
struct HiddenStart : ContextRig {
    // Unlike FormRig, the drives come from fake volumes found by loading, not from entries written
    // into the context.
    explicit HiddenStart(const QString& home)
        : ContextRig(home)
        , tray(*platform.trayIcons)
        , parts(ctx, windows, tray)
    {
        // Two volumes, C at "/" and D at "/home"; the space entries are keyed by the same mount
        // paths.
        volumes().list = {{'C', "/", "/dev/sda1", "ext4", "System", 8, 1},
                          {'D', "/home", "/dev/sda2", "ext4", "Home", 8, 2}};
        volumes().spaces = {{"/", {VolumeSpace{1000000, 500000}}},
                            {"/home", {VolumeSpace{1000000, 500000}}}};
        offerVolumes({"C", "D"});
        ctx.LocalComputer = QStringLiteral("\\\\PC");
        ctx.computers.entries = {ctx.LocalComputer};
        ctx.computers.selected = 0;
        ctx.computers.text = ctx.LocalComputer;
        // Attached before Form_Load so that loading already has the form logic behind the windows.
        windows.attach(parts.formLogic());
        // "/min" on the command line asks for the hidden start; loaded is true only when Form_Load
        // reports Running, and every test using this rig checks it first.
        loaded = controller.Form_Load(CommandLine::parse({"glintora", "/min"})) ==
                 MainController::LoadResult::Running;
        // Puts the program away to the tray, as at the end of an autostart.
        parts.trayMenus.DoHide();
    }

    TrayControls tray;
    AppWindows windows;
    Composition parts;
    MainController& controller = parts.controller;
    bool loaded = false;
};

// Anything of the dialog among the program's windows and theirs.
bool anyDialogPart()
{
    // Matches a top-level MainForm or DrivesPage, or any top-level window holding the dialog's tab
    // widget or a DrivesPage, so a dialog part placed in another window still counts.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainForm*>(w) || qobject_cast<DrivesPage*>(w) ||
            w->findChild<QTabWidget*>(QStringLiteral("tsTabs")) || w->findChild<DrivesPage*>())
            return true;
    }
    return false;
}

// A change made through the logic while the dialog is not built, and the reading of the
// dialog's widgets that shows it.
struct WhileHidden {
    // Runs on the rig while the dialog has not been built yet.
    std::function<void(HiddenStart&)> change;
    // Runs after the dialog is shown; its string is compared with the row's "shown" column.
    std::function<QString(HiddenStart&, MainForm&)> reading;
};

// A snapshot of one action's state, taken while the menu is up; isDefault is true when the action
// is the menu's default action.
struct Item {
    QString text;
    bool separator, visible, checked, enabled, isDefault;
};

// Runs `choose` on the menu once it is up, then closes it.
void whenMenuIsUp(std::function<void(QMenu&)> choose)
{
    // Must be armed before the mouse-up that opens the menu: the zero-delay timer fires from the
    // event loop that runs while the menu is up, and the tests read their results right after the
    // emit. A failing QVERIFY here returns only from the lambda, leaving choose and close unrun.
    QTimer::singleShot(0, [choose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        choose(*menu);
        // Closing ends the menu, so control comes back to the test after the emit.
        menu->close();
    });
}

// One Item per action in the menu's order, separators included, so indexes match the menu's
// positions.
QList<Item> items(QMenu& menu)
{
    QList<Item> out;
    for (QAction* a : menu.actions())
        out.append({a->text(), a->isSeparator(), a->isVisible(), a->isChecked(), a->isEnabled(),
                    menu.defaultAction() == a});
    return out;
}

// First action whose text matches exactly, or nullptr when none does.
QAction* action(QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
QString currentText(MainForm& form, const char* view)
{
    // Text of the view's current item, or an empty string when nothing is current.
    return form.findChild<QTreeView*>(view)->currentIndex().data().toString();
}

// Pops up the tray menu of the application's icon and chooses `item`.
void chooseFromTrayMenu(HiddenStart& rig, const QString& item)
{
    whenMenuIsUp([item](QMenu& m) { action(m, item)->trigger(); });
    // The right button's mouse-up on the application's icon is what pops up its menu.
    Q_EMIT rig.tray.stCtrlApp().mouseUp(TrayIcon::RightButton);
}
} // namespace

// Needed so WhileHidden can be a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(WhileHidden)

class TestTrayForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test starts from a fresh temporary home, so settings written by one test do not reach
    // the next.
    void init() { QVERIFY(m_home.renew()); }
    void driveMenuItemsInOrder();
    void hostMenuIsThePopUpOfItsIcon();
    void mergedMenuAndAToggle();
    void menuItemsTheDesktopLacksAreDisabledWithTheReason();
    void dialogKeepsItsSize();
    void hintOutlivesTheHiddenDialog();
    void historyFromTheMenuAndTheDrivesTab();
    void hiddenStartBuildsNoDialog();
    void firstShowShowsWhatChangedWhileHidden_data();
    void firstShowShowsWhatChangedWhileHidden();
    void dialogTakesWhatWasAskedBeforeItWasBuilt();

private:
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

// Each icon gets its own host menu, which the desktop host shows instead of the pop-up; on
// aboutToShow it is filled to match, item by item, what the pop-up shows for the same icon.
void TestTrayForm::hostMenuIsThePopUpOfItsIcon()
{
    FormRig rig(home());
    rig.ctx.prefs.FlashScrollLock = true;
    rig.parts.trayMenus.offerHostMenus(rig.tray);
    auto* drive = qobject_cast<FakeTrayIcon*>(&rig.tray.stCtrl(1));
    auto* app = qobject_cast<FakeTrayIcon*>(&rig.tray.stCtrlApp());
    QVERIFY(drive && drive->hostMenu && app && app->hostMenu);
    QVERIFY(drive->hostMenu != app->hostMenu);
    for (FakeTrayIcon* icon : {drive, app}) {
        QList<Item> popped;
        whenMenuIsUp([&](QMenu& m) { popped = items(m); });
        Q_EMIT icon->mouseUp(TrayIcon::RightButton);
        QVERIFY(!popped.isEmpty());
        // The host is about to show it: what it then reads is what the pop-up showed.
        Q_EMIT icon->hostMenu->aboutToShow();
        const QList<Item> hosted = items(*icon->hostMenu);
        QCOMPARE(hosted.size(), popped.size());
        for (int i = 0; i < hosted.size(); ++i) {
            QCOMPARE(hosted[i].text, popped[i].text);
            QCOMPARE(hosted[i].visible, popped[i].visible);
            QCOMPARE(hosted[i].checked, popped[i].checked);
            QCOMPARE(hosted[i].enabled, popped[i].enabled);
        }
    }
    // The drive's entry is its path on the local computer set by the rig, and it appears only in
    // the drive icon's menu.
    QCOMPARE(action(*drive->hostMenu, QStringLiteral("Open \\\\PC\\C"))->isVisible(), true);
    QCOMPARE(action(*app->hostMenu, QStringLiteral("Open \\\\PC\\C")), nullptr);
    // Its commands are the pop-up's.
    QVERIFY(!rig.windows.isDialogVisible());
    // Triggering the host menu's entry runs the same command as the pop-up's, so the dialog
    // becomes visible.
    action(*app->hostMenu, QStringLiteral("Open Glintora"))->trigger();
    QVERIFY(rig.windows.isDialogVisible());
}

void TestTrayForm::driveMenuItemsInOrder()
{
    FormRig rig(home());
    rig.ctx.prefs.FlashScrollLock = true;
    QList<Item> seen;
    whenMenuIsUp([&](QMenu& m) { seen = items(m); });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    // Thirteen entries: separators are the empty texts, only the first entry is the default, and
    // only "Move On-Screen Display" at index 6 is hidden.
    QCOMPARE(seen.size(), 13);
    const QStringList texts = {"Open \\\\PC\\C",
                               "",
                               "Open Glintora",
                               "",
                               "OSD",
                               "OSD Sticky",
                               "Move On-Screen Display",
                               "Tray Icons",
                               "Flash ScrollLock Led",
                               "",
                               "Activity History…",
                               "",
                               "Exit"};
    const int moveDisplay = 6;
    for (int i = 0; i < seen.size(); ++i) {
        QCOMPARE(seen[i].text, texts[i]);
        QCOMPARE(seen[i].separator, texts[i].isEmpty());
        // Moving the display from the menu is for sessions where ALT cannot be seen.
        QCOMPARE(seen[i].visible, i != moveDisplay);
        QCOMPARE(seen[i].isDefault, i == 0);
    }
    // OSD is unticked by default, Tray Icons is ticked because the rig turns the icons on, and
    // Flash ScrollLock Led because this test does.
    QVERIFY(!seen[4].checked);
    QVERIFY(!seen[5].enabled); // "OSD Sticky" only with the display on
    QVERIFY(seen[7].checked);
    QVERIFY(seen[8].checked);
}

// A feature the desktop lists as unavailable shows unchecked and disabled even though its
// preference is on, and the reason the desktop gives becomes the item's tooltip.
void TestTrayForm::menuItemsTheDesktopLacksAreDisabledWithTheReason()
{
    FormRig rig(home());
    auto& desktop = static_cast<FakeDesktop&>(*rig.platform.desktop);
    desktop.unavailable[DesktopFeature::StickyDisplay] = QStringLiteral("no title bars here");
    desktop.unavailable[DesktopFeature::ScrollLockLight] = QStringLiteral("no light here");
    rig.ctx.prefs.OSD = true;
    rig.ctx.prefs.OSDSticky = true;
    rig.ctx.prefs.FlashScrollLock = true;
    QMenu* shown = nullptr;
    QList<Item> seen;
    QStringList tips;
    whenMenuIsUp([&](QMenu& m) {
        shown = &m;
        seen = items(m);
        for (QAction* a : m.actions())
            tips.append(a->toolTip());
    });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    // QMenu hides action tooltips unless toolTipsVisible is set, so without it the reasons would
    // never be seen.
    QVERIFY(shown && shown->toolTipsVisible());
    QVERIFY(seen[4].checked && seen[4].enabled); // the display itself works
    QVERIFY(!seen[5].checked && !seen[5].enabled);
    QCOMPARE(tips[5], QStringLiteral("no title bars here"));
    QVERIFY(!seen[8].checked && !seen[8].enabled);
    QCOMPARE(tips[8], QStringLiteral("no light here"));
    // A session that has them again shows them as they were chosen.
    desktop.unavailable.clear();
    whenMenuIsUp([&](QMenu& m) { seen = items(m); });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    QVERIFY(seen[5].checked && seen[5].enabled);
    QVERIFY(seen[8].checked && seen[8].enabled);
}

void TestTrayForm::dialogKeepsItsSize()
{
    // A tiling compositor floats a window whose smallest and largest sizes are the same; any
    // other it stretches over the screen.
    FormRig rig(home());
    // Placed on screen before showing, then the size is read once the window is exposed.
    rig.windows.placeOnScreen();
    MainForm& form = rig.windows.dialog();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.size().isEmpty());
    QCOMPARE(form.minimumSize(), form.size());
    QCOMPARE(form.maximumSize(), form.size());
}

// With merged icons the drive's own Open entry and its separator are hidden and "Open Glintora" at
// index 2 becomes the default. Triggering Tray Icons turns ShowTrayIcons from true to false.
void TestTrayForm::mergedMenuAndAToggle()
{
    FormRig rig(home());
    rig.ctx.prefs.MergeIcons = true;
    QList<Item> seen;
    whenMenuIsUp([&](QMenu& m) {
        seen = items(m);
        action(m, QStringLiteral("Tray Icons"))->trigger();
    });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    QVERIFY(!seen[0].visible);
    QVERIFY(!seen[1].visible);
    QVERIFY(seen[2].isDefault);
    QCOMPARE(seen[2].text, QStringLiteral("Open Glintora"));
    QVERIFY(!rig.ctx.prefs.ShowTrayIcons);
    // The next menu shows the new state.
    whenMenuIsUp([&](QMenu& m) { seen = items(m); });
    // The second menu comes from the application's icon and still has "Open Glintora" as its
    // default.
    Q_EMIT rig.tray.stCtrlApp().mouseUp(TrayIcon::RightButton);
    QVERIFY(!seen[6].checked);
    QVERIFY(seen[2].isDefault);
}

void TestTrayForm::hintOutlivesTheHiddenDialog()
{
    FormRig rig(home());
    MainForm& form = rig.windows.dialog();
    form.show();
    // Hiding the dialog shows the hint, a top-level window of its own that stays visible after the
    // dialog is gone.
    rig.parts.trayMenus.DoHide();
    QVERIFY(!form.isVisible());
    const QList<HintDialog*> hints = topLevelWidgets<HintDialog>();
    QCOMPARE(hints.size(), 1);
    HintDialog* hint = hints.first();
    QVERIFY(hint->isVisible());
    // The hint's check box is ticked before OK, which writes a tips setting that keeps the hint
    // from being shown on later hides.
    hint->findChild<QCheckBox*>()->setChecked(true);
    hint->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!hint->isVisible());
    QVERIFY(
        !rig.settings
             ->value(QStringLiteral("TipsSystem"), QStringLiteral("_RestoringtheGlintoradialog"))
             .isEmpty());
    // A second show and hide leaves the dismissed hint hidden.
    form.show();
    rig.parts.trayMenus.DoHide();
    QVERIFY(!hint->isVisible());
}

// The history window does not exist until it is asked for; the tray entry creates and shows it
// without showing the dialog, and the Drives tab's button later shows the same instance again.
void TestTrayForm::historyFromTheMenuAndTheDrivesTab()
{
    FormRig rig(home());
    QVERIFY(!rig.windows.historyWindow());
    // From the tray, with the dialog hidden.
    whenMenuIsUp([&](QMenu& m) { action(m, QStringLiteral("Activity History…"))->trigger(); });
    Q_EMIT rig.tray.stCtrl(1).mouseUp(TrayIcon::RightButton);
    ActivityHistoryWindow* history = rig.windows.historyWindow();
    QVERIFY(history);
    QVERIFY(history->isVisible());
    QVERIFY(!rig.windows.isDialogVisible());
    history->hide();
    // From the Drives tab.
    MainForm& form = rig.windows.dialog();
    form.show();
    auto* button = form.findChild<QPushButton*>(QStringLiteral("cmdHistory"));
    QVERIFY(button);
    button->click();
    QVERIFY(history->isVisible());
}

// After a hidden start the hint and the tray menu work and the history window opens, yet no part
// of the dialog exists until "Open Glintora" builds it.
void TestTrayForm::hiddenStartBuildsNoDialog()
{
    HiddenStart rig(home());
    QVERIFY(rig.loaded);
    // The hint that tells how to bring the dialog back.
    const QList<HintDialog*> hints = topLevelWidgets<HintDialog>();
    QCOMPARE(hints.size(), 1);
    QVERIFY(hints.first()->isVisible());
    // The tray menu, and a toggle from it.
    QList<Item> seen;
    whenMenuIsUp([&](QMenu& m) {
        seen = items(m);
        action(m, QStringLiteral("Tray Icons"))->trigger();
    });
    Q_EMIT rig.tray.stCtrlApp().mouseUp(TrayIcon::RightButton);
    // The application's menu has the same thirteen entries as a drive's, with Tray Icons at index
    // 7.
    QCOMPARE(seen.size(), 13);
    QVERIFY(seen[7].checked);
    QVERIFY(!rig.ctx.prefs.ShowTrayIcons);
    // The history window.
    chooseFromTrayMenu(rig, QStringLiteral("Activity History…"));
    QVERIFY(rig.windows.historyWindow() && rig.windows.historyWindow()->isVisible());
    // Asked of a dialog that is not there: nothing to hide, nothing shown.
    rig.windows.hideDialog();
    QVERIFY(!rig.windows.isDialogVisible());
    QVERIFY(!rig.windows.isDialogMinimized());
    QVERIFY(!rig.windows.dialogBuilt());
    QVERIFY(!anyDialogPart());
    // "Open Glintora" builds it.
    chooseFromTrayMenu(rig, QStringLiteral("Open Glintora"));
    QVERIFY(rig.windows.isDialogVisible());
    QVERIFY(anyDialogPart());
}

void TestTrayForm::firstShowShowsWhatChangedWhileHidden_data()
{
    QTest::addColumn<WhileHidden>("whileHidden");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a drive watched and chosen in both lists")
        << WhileHidden{[](HiddenStart& r) {
                           DriveLists& lists = r.parts.driveLists;
                           // Ticks D in the list of available drives, applies the tick, then
                           // selects the last row of the selected drives, where the expected
                           // reading shows D appearing.
                           const int d = lists.lvDrives.find(QStringLiteral("D: Home"));
                           lists.lvDrives.setChecked(d, true);
                           lists.applyAvailableTick(d);
                           lists.lvSelDrives.select(lists.lvSelDrives.rowCount() - 1);
                       },
                       [](HiddenStart&, MainForm& f) {
                           return currentText(f, "lvDrivesDetails") + '|' +
                                  currentText(f, "lvSelDrives");
                       }}
        << "D: Home|D: Home";
    QTest::newRow("the view style of the preferences")
        << WhileHidden{
               [](HiddenStart& r) {
                   r.ctx.prefs.ViewStyle = 3;
                   r.parts.options.ApplyPreferences();
               },
               [](HiddenStart&, MainForm& f) {
                   QString pressed;
                   // Concatenates the object names of all checked toolbar actions, so with exactly
                   // one checked the result is just its name.
                   for (QAction* a : f.findChild<QToolBar*>("tbViewStyle")->actions())
                       pressed += a->isChecked() ? a->objectName() : QString();
                   return f.findChild<QStackedWidget*>("lvDrives")->currentWidget()->objectName() +
                          '|' + pressed;
               }}
        << "lvDrivesDetails|View Details";
    QTest::newRow("tray icons switched off from the tray menu")
        << WhileHidden{[](HiddenStart& r) { chooseFromTrayMenu(r, QStringLiteral("Tray Icons")); },
                       [](HiddenStart&, MainForm& f) {
                           return QString(f.findChild<QCheckBox*>("chkTrayIcons")->isChecked()
                                              ? "ticked"
                                              : "unticked");
                       }}
        << "unticked";
    QTest::newRow("a colour picked")
        << WhileHidden{[](HiddenStart& r) {
                           // The picker is opened for ReadActive and confirmed with a colour while
                           // the dialog does not exist.
                           r.parts.scheme.openPicker(ColourScheme::ReadActive);
                           r.parts.scheme.pickerConfirmed(fromRgb(qRgb(0x12, 0x34, 0x56)));
                       },
                       [](HiddenStart&, MainForm& f) {
                           // Takes the seven characters after "background-color: " in the button's
                           // style sheet; for the colour picked above that is "#123456".
                           return f.findChild<QPushButton*>("chkRead1")
                               ->styleSheet()
                               .section(QStringLiteral("background-color: "), 1)
                               .left(7);
                       }}
        << "#123456";
    QTest::newRow("the samples of the other LED layout")
        << WhileHidden{
               [](HiddenStart& r) { r.parts.options.setTicked(OptionBox::AltLeds, true); },
               [](HiddenStart& r, MainForm& f) {
                   const QImage& drawn = r.parts.scheme.picReadLeds;
                   // The label's pixmap is converted to the drawn image's format before comparing,
                   // so only the pixels decide whether the dialog shows what the scheme drew while
                   // hidden.
                   const QImage shown = f.findChild<QLabel*>("picReadLeds")->pixmap().toImage();
                   return QString(shown.convertToFormat(drawn.format()) == drawn ? "as drawn"
                                                                                 : "other");
               }}
        << "as drawn";
}

void TestTrayForm::firstShowShowsWhatChangedWhileHidden()
{
    QFETCH(WhileHidden, whileHidden);
    HiddenStart rig(home());
    QVERIFY(rig.loaded);
    // The change must leave the dialog unbuilt; ShowMainDialog then builds it, and the reading
    // shows whether the new dialog picked up the change.
    whileHidden.change(rig);
    QVERIFY(!rig.windows.dialogBuilt());
    rig.controller.ShowMainDialog();
    MainForm& form = rig.windows.dialog();
    QVERIFY(form.isVisible());
    QTEST(whileHidden.reading(rig, form), "shown");
}

void TestTrayForm::dialogTakesWhatWasAskedBeforeItWasBuilt()
{
    // A desktop whose dialogs have a background of their own: the tray pictures are cut out
    // of that one, dialog built or not.
    QPalette dialogs = QApplication::palette();
    dialogs.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
    // Only QDialog and its subclasses get this palette; the scope guard puts the application
    // palette back for QDialog on any exit from the test.
    QApplication::setPalette(dialogs, "QDialog");
    const auto restore =
        qScopeGuard([] { QApplication::setPalette(QApplication::palette(), "QDialog"); });
    HiddenStart rig(home());
    // Asked before the dialog is built, the background is taken from the QDialog palette, and the
    // built dialog must then use the same colour.
    const QColor background = rig.windows.backgroundColour();
    QCOMPARE(background, QColor(0x20, 0x40, 0x60));
    // The caption the start-up set.
    rig.windows.setCaption(QStringLiteral("Glintora 9.8"));
    rig.controller.ShowMainDialog();
    MainForm& form = rig.windows.dialog();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.palette().color(QPalette::Window), background);
    QCOMPARE(form.windowTitle(), QStringLiteral("Glintora 9.8"));
}

QTEST_MAIN(TestTrayForm)
#include "test_trayform.moc"
