// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempHome.h"
#include "TrayRig.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeTrayIcon.h"

#include "platform/fake/FakeRemoteVolumes.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {
// The heading of the hint that DoHide shows. Every hideHint row expects it.
const QString HideHeading = QStringLiteral("Restoring the Glintora dialog");
// The hint used when the tray holds the way back to the dialog. It is also the one expected after
// a tray host arrives and takes over.
const QString TrayHint = QStringLiteral(
    "The Glintora dialog will now be hidden; to display it again right click over the "
    "Glintora icons on the tray area");
// The hint used when only the On-Screen Display is the way back and ALT can be seen.
const QString OsdHint = QStringLiteral(
    "The Glintora dialog will now be hidden; to display it again hold the ALT key and right "
    "click over the Glintora icons on the On-Screen Display (OSD)");
// Where ALT cannot be seen over another window, the display's ALT click is no way back.
const QString NoAltOsdHint = QStringLiteral(
    "The Glintora dialog will now be hidden; to display it again right click over the Glintora "
    "icon on the tray area (its menu also moves the On-Screen Display: Move On-Screen Display)");
// Without a tray host the dialog is minimized instead of hidden, so this hint points to the
// taskbar.
const QString NoTrayHint = QStringLiteral(
    "No tray area is shown on this desktop, so the Glintora dialog will now be minimized; to "
    "display it again click its button on the taskbar (or in the window list), or start "
    "Glintora again");
// The text without a tray host when the display is on and ALT can be seen: taskbar, the display's
// ALT click, or a new start.
const QString NoTrayOsdHint = QStringLiteral(
    "No tray area is shown on this desktop, so the Glintora dialog will now be minimized; to "
    "display it again click its button on the taskbar (or in the window list), hold the ALT "
    "key and right click over the Glintora icons on the On-Screen Display (OSD), or start "
    "Glintora again");
} // namespace

// Each test builds a fresh TrayRig on a home directory that init() renews, so settings saved by
// one test never reach the next.
class TestTrayMenus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void marginsIgnoreTheMouse();
    void withoutMarginsTheEndsAreDrives();
    void driveMenuOffersOpenAsDefault();
    void featuresTheDesktopLacksSayWhy_data();
    void featuresTheDesktopLacksSayWhy();
    void moveEntryWhereAltCannotBeSeen_data();
    void moveEntryWhereAltCannotBeSeen();
    void openingALocalDriveShowsItsMountPoint();
    void remoteDriveOpensItsAddress();
    void mergedIconMenuHasNoOpen();
    void applicationIconMenu();
    void hostMenuIsThePopUpsMenu_data();
    void hostMenuIsThePopUpsMenu();
    void elementsToComeGetAHostMenu();
    void leftClickWaitsForTheTip();
    void menuToggles_data();
    void menuToggles();
    void togglesWaitWhilePreferencesAreApplied();
    void choosingTrayIconsAsksForARebuild();
    void hideHint_data();
    void hideHint();
    void hintNotShownAgainOnRequest();
    void trayHostArrivingTakesOverTheMinimizedDialog_data();
    void trayHostArrivingTakesOverTheMinimizedDialog();
    void applicationIcon_data();
    void applicationIcon();
    void badElementIsReported();

private:
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

// With AddMargin2TrayIcons, element 0 and the last element are margins. Right, left and double
// clicks on them show no menu, start no tip and open nothing. TrayDriveIndex also keeps the 2 it
// had before.
void TestTrayMenus::marginsIgnoreTheMouse()
{
    TrayRig rig(home());
    rig.ctx.prefs.AddMargin2TrayIcons = true;
    rig.menus.TrayDriveIndex = 2;
    for (int end : {0, rig.lastElement()}) {
        rig.menus.stCtrl_MouseUp(end, TrayIcon::RightButton);
        rig.menus.stCtrl_MouseUp(end, TrayIcon::LeftButton);
        rig.menus.stCtrl_DoubleClick(end);
    }
    QVERIFY(rig.view.menus.isEmpty());
    QVERIFY(!rig.tipDue);
    QVERIFY(rig.browser().opened.isEmpty());
    QCOMPARE(rig.menus.TrayDriveIndex, qint16(2));
    // The drives between the margins still answer.
    rig.menus.stCtrl_MouseUp(1, TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.size(), 1);
    // A right click on a drive element selects that drive, so element 1 sets TrayDriveIndex to 1.
    QCOMPARE(rig.menus.TrayDriveIndex, qint16(1));
}

void TestTrayMenus::withoutMarginsTheEndsAreDrives()
{
    TrayRig rig(home());
    rig.ctx.prefs.AddMargin2TrayIcons = false;
    // Drive 3 sits on the last element but one; the last one is never put into the tray.
    rig.menus.stCtrl_MouseUp(3, TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.size(), 1);
    QCOMPARE(rig.view.menus[0].openDriveCaption, QStringLiteral("Open \\\\SERVER\\E"));
    QVERIFY(!rig.elements.isMargin(rig.lastElement()));
}

void TestTrayMenus::driveMenuOffersOpenAsDefault()
{
    TrayRig rig(home());
    rig.ctx.prefs.OSD = true;
    rig.ctx.prefs.FlashScrollLock = true;
    rig.menus.stCtrl_MouseUp(1, TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.size(), 1);
    const MainView::TrayMenu& m = rig.view.menus[0];
    // Computer, backslash, letter: also for a drive of this computer.
    QCOMPARE(m.openDriveCaption, QStringLiteral("Open \\\\PC\\C"));
    QVERIFY(m.openDriveIsDefault);
    QVERIFY(m.osdChecked);
    // With OSD on, the sticky item can be chosen. It is unchecked because OSDSticky was left
    // false.
    QVERIFY(m.osdStickyEnabled);
    QVERIFY(!m.osdStickyChecked);
    QVERIFY(m.trayIconsChecked);
    QVERIFY(m.flashScrollLockChecked);
    QCOMPARE(rig.menus.TrayDriveIndex, qint16(1));
}

// Each row lists the features the fake desktop lacks and the reason text expected on each menu
// item. An empty text means the item gives no reason because the feature is there.
void TestTrayMenus::featuresTheDesktopLacksSayWhy_data()
{
    QTest::addColumn<QList<DesktopFeature>>("missing");
    QTest::addColumn<QString>("osd");
    QTest::addColumn<QString>("sticky");
    QTest::addColumn<QString>("light");
    QTest::newRow("everything there") << QList<DesktopFeature>{} << ""
                                      << ""
                                      << "";
    QTest::newRow("no title bars to ride on")
        << QList<DesktopFeature>{DesktopFeature::StickyDisplay} << ""
        << "why StickyDisplay"
        << "";
    // Without the display, its sticky mode is missing for the display's reason.
    QTest::newRow("no display") << QList<DesktopFeature>{DesktopFeature::OnScreenDisplay,
                                                         DesktopFeature::StickyDisplay}
                                << "why OnScreenDisplay"
                                << "why OnScreenDisplay"
                                << "";
    QTest::newRow("no keyboard light")
        << QList<DesktopFeature>{DesktopFeature::ScrollLockLight} << ""
        << ""
        << "why ScrollLockLight";
}

void TestTrayMenus::featuresTheDesktopLacksSayWhy()
{
    QFETCH(QList<DesktopFeature>, missing);
    QFETCH(QString, osd);
    QFETCH(QString, sticky);
    QFETCH(QString, light);
    TrayRig rig(home());
    auto& desktop = static_cast<FakeDesktop&>(*rig.platform.desktop);
    const QMap<DesktopFeature, QString> names{
        {DesktopFeature::OnScreenDisplay, "why OnScreenDisplay"},
        {DesktopFeature::StickyDisplay, "why StickyDisplay"},
        {DesktopFeature::ScrollLockLight, "why ScrollLockLight"}};
    // Each missing feature is reported with its own name as the reason. The expected texts
    // therefore show which feature's reason reached which item.
    for (DesktopFeature feature : missing)
        desktop.unavailable[feature] = names[feature];
    rig.ctx.prefs.OSD = true;
    rig.ctx.prefs.OSDSticky = true;
    rig.ctx.prefs.FlashScrollLock = true;
    rig.menus.stCtrl_MouseUp(1, TrayIcon::RightButton);
    const MainView::TrayMenu& m = rig.view.menus.at(0);
    QCOMPARE(m.osdUnavailable, osd);
    QCOMPARE(m.osdStickyUnavailable, sticky);
    QCOMPARE(m.flashScrollLockUnavailable, light);
    // The preferences stay as they were: the items only show the session's limits.
    QVERIFY(m.osdChecked && m.osdStickyChecked && m.flashScrollLockChecked);
}

// The "Move On-Screen Display" entry is offered only when ALT cannot be seen, the display exists
// and is on, and it is not sticky. Each of the other rows breaks exactly one of these conditions.
void TestTrayMenus::moveEntryWhereAltCannotBeSeen_data()
{
    QTest::addColumn<bool>("altSeen");
    QTest::addColumn<bool>("displayThere");
    QTest::addColumn<bool>("osd");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<bool>("offered");
    QTest::newRow("wayland, display on") << false << true << true << false << true;
    QTest::newRow("x11: alt drag as ever") << true << true << true << false << false;
    QTest::newRow("display off") << false << true << false << false << false;
    QTest::newRow("sticky rides on title bars") << false << true << true << true << false;
    QTest::newRow("no display in this session") << false << false << true << false << false;
}

void TestTrayMenus::moveEntryWhereAltCannotBeSeen()
{
    QFETCH(bool, altSeen);
    QFETCH(bool, displayThere);
    QFETCH(bool, osd);
    QFETCH(bool, sticky);
    QFETCH(bool, offered);
    TrayRig rig(home());
    auto& desktop = static_cast<FakeDesktop&>(*rig.platform.desktop);
    if (!altSeen)
        desktop.unavailable[DesktopFeature::AltDrag] = "no alt";
    if (!displayThere)
        desktop.unavailable[DesktopFeature::OnScreenDisplay] = "no display";
    rig.ctx.prefs.OSD = osd;
    rig.ctx.prefs.OSDSticky = sticky;
    rig.menus.stCtrl_MouseUp(1, TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.at(0).offerMoveOsd, offered);
    // The entry asks for the move; the display's window takes the pointer from there.
    QSignalSpy moves(&rig.menus, &TrayMenus::moveDisplay);
    // The click emits moveDisplay whether or not the entry was offered; every row expects one
    // signal.
    rig.menus.mnuContextMoveOSD_Click();
    QCOMPARE(moves.size(), 1);
}

void TestTrayMenus::openingALocalDriveShowsItsMountPoint()
{
    TrayRig rig(home());
    // Drive 1 is a local volume mounted at "/", and the browser is handed that path.
    rig.menus.stCtrl_DoubleClick(1);
    QCOMPARE(rig.browser().opened, QStringList{"/"});
    // "Open" in the menu of drive 2 opens drive 2, as a double click on it does.
    rig.menus.stCtrl_MouseUp(2, TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.last().openDriveCaption, QStringLiteral("Open \\\\PC\\D"));
    rig.menus.mnuContextOpenDrive_Click();
    QCOMPARE(rig.browser().opened, (QStringList{"/", "/srv/data"}));
    // A drive whose volume has gone is left alone, without a report.
    rig.volumes().list.removeLast();
    rig.menus.stCtrl_DoubleClick(2);
    QCOMPARE(rig.browser().opened.size(), 2);
    QVERIFY(rig.box().shown.isEmpty());
}

// Drive 3 is on \\SERVER. The fake remote volumes list that computer's shares by letter, and
// opening passes the share's URL to the browser as it is, %20 included.
void TestTrayMenus::remoteDriveOpensItsAddress()
{
    TrayRig rig(home());
    auto& remote = static_cast<FakeRemoteVolumes&>(*rig.ctx.platform.remoteVolumes);
    RemoteVolume c;
    c.letter = QLatin1Char('C');
    c.location = QUrl(QStringLiteral("sftp://server/"));
    RemoteVolume e;
    e.letter = QLatin1Char('E');
    e.location = QUrl(QStringLiteral("sftp://server/srv/my%20data"));
    remote.computers.insert(QStringLiteral("\\\\SERVER"), {c, e});
    rig.menus.stCtrl_DoubleClick(3);
    QCOMPARE(rig.browser().opened, QStringList{"sftp://server/srv/my%20data"});
    // Same letter as a local volume: only the computer tells them apart.
    rig.ctx.drives[3].Letter = QStringLiteral("C");
    rig.menus.stCtrl_DoubleClick(3);
    QCOMPARE(rig.browser().opened, (QStringList{"sftp://server/srv/my%20data", "sftp://server/"}));
    // A drive its computer no longer lists is left alone, without a report.
    remote.computers.clear();
    rig.menus.stCtrl_DoubleClick(3);
    QCOMPARE(rig.browser().opened.size(), 2);
    QVERIFY(rig.box().shown.isEmpty());
}

// With MergeIcons on, the menu has no Open entry and no default item. A double click shows the
// main dialog instead of opening a folder.
void TestTrayMenus::mergedIconMenuHasNoOpen()
{
    TrayRig rig(home());
    rig.ctx.prefs.MergeIcons = true;
    QSignalSpy shown(&rig.menus, &TrayMenus::showMainDialog);
    rig.menus.stCtrl_MouseUp(1, TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.size(), 1);
    QVERIFY(rig.view.menus[0].openDriveCaption.isEmpty());
    QVERIFY(!rig.view.menus[0].openDriveIsDefault);
    rig.menus.stCtrl_DoubleClick(1);
    QCOMPARE(shown.size(), 1);
    QVERIFY(rig.browser().opened.isEmpty());
}

// On the application's icon a left click does nothing and a right click shows a menu without a
// drive entry. A double click shows the main dialog.
void TestTrayMenus::applicationIconMenu()
{
    TrayRig rig(home());
    QSignalSpy shown(&rig.menus, &TrayMenus::showMainDialog);
    rig.menus.stCtrlApp_MouseUp(TrayIcon::LeftButton);
    QVERIFY(rig.view.menus.isEmpty());
    rig.menus.stCtrlApp_MouseUp(TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.size(), 1);
    QVERIFY(rig.view.menus[0].openDriveCaption.isEmpty());
    QVERIFY(rig.view.menus[0].trayIconsChecked);
    rig.menus.stCtrlApp_DoubleClick();
    QCOMPARE(shown.size(), 1);
}

// Each row names the element clicked, the Open caption its host menu must show, and whether a
// right click on it pops up a menu of its own. Element -1 is the application's icon.
void TestTrayMenus::hostMenuIsThePopUpsMenu_data()
{
    QTest::addColumn<int>("element"); // -1: the application's icon
    QTest::addColumn<bool>("merged");
    QTest::addColumn<bool>("margins");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("popsUp");
    QTest::newRow("local drive") << 1 << false << false << QStringLiteral("Open \\\\PC\\C") << true;
    QTest::newRow("other computer's drive")
        << 3 << false << false << QStringLiteral("Open \\\\SERVER\\E") << true;
    QTest::newRow("merged icons") << 2 << true << false << QString() << true;
    QTest::newRow("application icon") << -1 << false << false << QString() << true;
    // The margin pops nothing up; a host that shows its menu gets the one without a drive.
    QTest::newRow("margin") << 0 << false << true << QString() << false;
}

void TestTrayMenus::hostMenuIsThePopUpsMenu()
{
    QFETCH(int, element);
    QFETCH(bool, merged);
    QFETCH(bool, margins);
    QFETCH(QString, open);
    QFETCH(bool, popsUp);
    TrayRig rig(home());
    rig.ctx.prefs.MergeIcons = merged;
    rig.ctx.prefs.AddMargin2TrayIcons = margins;
    // One menu is offered for each element up to count(), plus one for the application's icon,
    // hence count() + 1.
    rig.menus.offerHostMenus(rig.tray);
    QCOMPARE(rig.view.hostMenus.size(), rig.tray.count() + 1);
    TrayIcon& icon = element < 0 ? rig.tray.stCtrlApp() : rig.tray.stCtrl(element);
    QVERIFY(rig.view.hostMenus.contains(&icon));
    // The state of when the host is about to show it, not of when it was offered.
    rig.ctx.prefs.OSD = true;
    rig.ctx.prefs.FlashScrollLock = true;
    // The host menu is a function called when the host shows it. Calling it only after OSD and
    // FlashScrollLock were switched on proves it reads the preferences at that moment.
    const MainView::TrayMenu shown = rig.view.hostMenus.value(&icon)();
    QCOMPARE(shown.openDriveCaption, open);
    QVERIFY(shown.osdChecked);
    QVERIFY(shown.flashScrollLockChecked);
    QVERIFY(shown.trayIconsChecked);
    // Building a drive's host menu also selects that drive, so its Open acts on it.
    if (element > 0)
        QCOMPARE(rig.menus.TrayDriveIndex, qint16(element));
    if (element < 0)
        rig.menus.stCtrlApp_MouseUp(TrayIcon::RightButton);
    else
        rig.menus.stCtrl_MouseUp(element, TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.size(), popsUp ? 1 : 0);
    // The pop-up must equal the host's menu for the same element, compared as a whole.
    if (popsUp)
        QVERIFY(rig.view.menus[0] == shown);
}

void TestTrayMenus::elementsToComeGetAHostMenu()
{
    TrayRig rig(home());
    rig.menus.offerHostMenus(rig.tray);
    QCOMPARE(rig.view.hostMenus.size(), rig.tray.count() + 1);
    // A gap left by a drive without an element gets nothing.
    const int next = rig.tray.count() + 1;
    TrayIcon& added = rig.tray.create(next);
    QVERIFY(rig.view.hostMenus.contains(&added));
    QCOMPARE(rig.view.hostMenus.size(), rig.tray.count());
}

void TestTrayMenus::leftClickWaitsForTheTip()
{
    TrayRig rig(home());
    // A left click selects drive 2 and schedules its tip instead of a menu. Pressing a button
    // again cancels the pending tip, and a middle button release schedules it again.
    rig.menus.stCtrl_MouseUp(2, TrayIcon::LeftButton);
    QVERIFY(rig.tipDue);
    QCOMPARE(rig.menus.TrayDriveIndex, qint16(2));
    QVERIFY(rig.view.menus.isEmpty());
    rig.menus.stCtrl_ButtonDown(2);
    QVERIFY(!rig.tipDue);
    rig.menus.stCtrl_MouseUp(2, TrayIcon::MiddleButton);
    QVERIFY(rig.tipDue);
    // A double click opens the drive instead of the tip.
    rig.menus.stCtrl_DoubleClick(2);
    QVERIFY(!rig.tipDue);
}

// Each row is an index into the four parallel arrays in menuToggles: preference field, menu click,
// change signal and check mark. The arrays must keep this order.
void TestTrayMenus::menuToggles_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("OSD") << 0;
    QTest::newRow("OSD Sticky") << 1;
    QTest::newRow("Tray Icons") << 2;
    QTest::newRow("Flash ScrollLock Led") << 3;
}

void TestTrayMenus::menuToggles()
{
    QFETCH(int, item);
    TrayRig rig(home());
    AppPreferences& p = rig.ctx.prefs;
    bool* field[] = {&p.OSD, &p.OSDSticky, &p.ShowTrayIcons, &p.FlashScrollLock};
    TrayMenus& m = rig.menus;
    const std::function<void()> clicks[] = {
        [&] { m.mnuContextOSD_Click(); }, [&] { m.mnuContextOSDSticky_Click(); },
        [&] { m.mnuContextTrayIcons_Click(); }, [&] { m.mnuContextFlashSLL_Click(); }};
    const std::function<void()>& click = clicks[item];
    // Pointers to OptionToggles' change signals, so the spy can watch the one that matches the
    // row.
    void (OptionToggles::*announce[])() = {
        &OptionToggles::osdChanged, &OptionToggles::osdStickyChanged,
        &OptionToggles::trayIconsChanged, &OptionToggles::flashScrollLockChanged};
    auto checked = [&](const MainView::TrayMenu& m) {
        const bool marks[] = {m.osdChecked, m.osdStickyChecked, m.trayIconsChecked,
                              m.flashScrollLockChecked};
        return marks[item];
    };

    QSignalSpy changed(&rig.toggles, announce[item]);
    const bool before = *field[item];
    // The first click flips the preference and emits its signal once. The next drive menu then
    // shows the new mark, and a second click brings both back.
    click();
    QCOMPARE(*field[item], !before);
    QCOMPARE(changed.size(), 1);
    rig.menus.stCtrl_MouseUp(1, TrayIcon::RightButton);
    QCOMPARE(checked(rig.view.menus.last()), !before);
    click();
    QCOMPARE(*field[item], before);
    QCOMPARE(changed.size(), 2);
    rig.menus.stCtrl_MouseUp(1, TrayIcon::RightButton);
    QCOMPARE(checked(rig.view.menus.last()), before);
}

void TestTrayMenus::togglesWaitWhilePreferencesAreApplied()
{
    TrayRig rig(home());
    // While an ApplyingPreferences object exists, the OSD, Tray Icons and Flash ScrollLock clicks
    // leave their preferences alone and emit nothing. Holding it in an optional lets the test end
    // it halfway through with reset().
    std::optional<OptionToggles::ApplyingPreferences> applying(rig.toggles);
    QSignalSpy tray(&rig.toggles, &OptionToggles::trayIconsChanged);
    rig.menus.mnuContextOSD_Click();
    rig.menus.mnuContextTrayIcons_Click();
    rig.menus.mnuContextFlashSLL_Click();
    QVERIFY(!rig.ctx.prefs.OSD);
    // ShowTrayIcons starts true in the rig and stays so, which shows the Tray Icons click was
    // ignored too.
    QVERIFY(rig.ctx.prefs.ShowTrayIcons);
    QVERIFY(!rig.ctx.prefs.FlashScrollLock);
    QCOMPARE(tray.size(), 0);
    // The sticky box has no such guard.
    rig.menus.mnuContextOSDSticky_Click();
    QVERIFY(rig.ctx.prefs.OSDSticky);

    // Once the preferences are applied, the toggles change them again.
    applying.reset();
    rig.menus.mnuContextTrayIcons_Click();
    QVERIFY(!rig.ctx.prefs.ShowTrayIcons);
    QCOMPARE(tray.size(), 1);
}

void TestTrayMenus::choosingTrayIconsAsksForARebuild()
{
    TrayRig rig(home());
    QSignalSpy rebuild(&rig.toggles, &OptionToggles::trayIconsChanged);
    // The user picks "Tray Icons" while the drive icon's menu is up.
    rig.view.onMenu = [&] { rig.menus.mnuContextTrayIcons_Click(); };
    rig.menus.stCtrl_MouseUp(2, TrayIcon::RightButton);
    QVERIFY(!rig.ctx.prefs.ShowTrayIcons);
    QCOMPARE(rebuild.size(), 1);
    // With the display off too, only the application's icon is left.
    rig.elements.SetCtrlIcon();
    QVERIFY(rig.tray.stCtrlApp().inTray());
    rig.ctx.prefs.OSD = true;
    rig.elements.SetCtrlIcon();
    QVERIFY(!rig.tray.stCtrlApp().inTray());
}

// Columns: the two preferences, the hint expected, whether the application's icon ends up in the
// tray, whether a tray host is shown, whether a drive is watched, and whether ALT can be seen.
void TestTrayMenus::hideHint_data()
{
    QTest::addColumn<bool>("trayIcons");
    QTest::addColumn<bool>("osd");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("appIcon");
    QTest::addColumn<bool>("trayHost");
    QTest::addColumn<bool>("watching");
    QTest::addColumn<bool>("altSeen");
    QTest::newRow("tray icons") << true << false << TrayHint << false << true << true << true;
    QTest::newRow("display only") << false << true << OsdHint << false << true << true << true;
    // With both off, the application's icon is put into the tray as the way back, yet the hint
    // text is still OsdHint.
    QTest::newRow("neither") << false << false << OsdHint << true << true << true << true;
    // With nothing showing tray icons the dialog stays reachable, and the hint says how.
    QTest::newRow("no tray host, tray icons")
        << true << false << NoTrayHint << false << false << true << true;
    QTest::newRow("no tray host, display")
        << false << true << NoTrayOsdHint << false << false << true << true;
    QTest::newRow("no tray host, neither")
        << false << false << NoTrayHint << true << false << true << true;
    // Without a watched drive no tick runs, yet a second start's request is answered.
    QTest::newRow("no tray host, no drive")
        << true << false << NoTrayHint << true << false << false << true;
    // Where ALT cannot be seen the application icon stays in the tray as the way back.
    QTest::newRow("display only, ALT unseen")
        << false << true << NoAltOsdHint << true << true << true << false;
    QTest::newRow("tray icons, ALT unseen")
        << true << true << TrayHint << false << true << true << false;
    QTest::newRow("no tray host, display, ALT unseen")
        << false << true << NoTrayHint << true << false << true << false;
}

void TestTrayMenus::hideHint()
{
    QFETCH(bool, trayIcons);
    QFETCH(bool, osd);
    QFETCH(QString, message);
    QFETCH(bool, appIcon);
    QFETCH(bool, trayHost);
    QFETCH(bool, watching);
    QFETCH(bool, altSeen);
    TrayRig rig(home());
    // DriveCount 0 leaves no drive to watch.
    if (!watching)
        rig.ctx.drives.DriveCount = 0;
    if (!altSeen)
        static_cast<FakeDesktop&>(*rig.platform.desktop).unavailable[DesktopFeature::AltDrag] =
            QStringLiteral("no alt");
    rig.setTrayHost(trayHost);
    rig.ctx.prefs.ShowTrayIcons = trayIcons;
    rig.ctx.prefs.OSD = osd;
    rig.view.visible = true;
    rig.menus.DoHide();
    // With a host, the dialog is hidden and not minimized. Without one it stays visible and is
    // minimized, so both checks follow from trayHost.
    QCOMPARE(rig.view.visible, !trayHost);
    QCOMPARE(rig.view.minimized, !trayHost);
    QCOMPARE(rig.tray.stCtrlApp().inTray(), appIcon);
    QCOMPARE(rig.view.hints.size(), 1);
    const MainView::Hint& h = rig.view.hints[0];
    QCOMPARE(h.title, QStringLiteral("Glintora Tips"));
    QCOMPARE(h.heading, HideHeading);
    QCOMPARE(h.message, message);
    // Every hint offers "don't show again" and goes through the view, never through the message
    // box.
    QVERIFY(h.offerDontShowAgain);
    QVERIFY(rig.box().shown.isEmpty());
}

void TestTrayMenus::hintNotShownAgainOnRequest()
{
    {
        // The hint is shown on each DoHide until the user declines it. Syncing the settings writes
        // that choice to the home that the second rig reads.
        TrayRig rig(home());
        rig.menus.DoHide();
        rig.menus.DoHide();
        QCOMPARE(rig.view.hints.size(), 2);
        rig.view.lastDontShowAgain();
        rig.settings->sync();
    }
    TrayRig rig(home());
    rig.view.visible = true;
    rig.menus.DoHide();
    QVERIFY(rig.view.hints.isEmpty());
    // Without the hint the dialog is still hidden.
    QVERIFY(!rig.view.visible);
    // The reset of the preferences forgets the choice with the whole section.
    rig.settings->removeSection(QString::fromLatin1(HintTips::Section));
    rig.menus.DoHide();
    QCOMPARE(rig.view.hints.size(), 1);
}

void TestTrayMenus::trayHostArrivingTakesOverTheMinimizedDialog_data()
{
    QTest::addColumn<bool>("restoredMeanwhile");
    QTest::addColumn<bool>("visibleAfter");
    QTest::newRow("still minimized") << false << false;
    QTest::newRow("brought back by the user") << true << true;
}

// Without a host, DoHide minimizes the dialog. When a host arrives, the dialog is no longer
// minimized, and it is hidden unless the user brought it back in between.
void TestTrayMenus::trayHostArrivingTakesOverTheMinimizedDialog()
{
    QFETCH(bool, restoredMeanwhile);
    QFETCH(bool, visibleAfter);
    TrayRig rig(home());
    rig.setTrayHost(false);
    rig.menus.DoHide();
    QVERIFY(rig.view.minimized);
    if (restoredMeanwhile)
        rig.view.showAndFocus();
    rig.setTrayHost(true);
    QCOMPARE(rig.view.visible, visibleAfter);
    QVERIFY(!rig.view.minimized);

    // Once the tray has it, the next host coming or going changes nothing.
    rig.view.showAndFocus();
    rig.setTrayHost(false);
    rig.setTrayHost(true);
    QVERIFY(rig.view.visible);
    // And "Hide" hides again.
    rig.menus.DoHide();
    QVERIFY(!rig.view.visible);
    QCOMPARE(rig.view.hints.last().message, TrayHint);
}

// The application's icon is shown only when nothing else reaches the application: display and tray
// icons both off, or no drive at all. With zero drives it is shown even with everything on.
void TestTrayMenus::applicationIcon_data()
{
    QTest::addColumn<bool>("osd");
    QTest::addColumn<bool>("trayIcons");
    QTest::addColumn<int>("drives");
    QTest::addColumn<bool>("shown");
    QTest::newRow("display on, tray off, two drives") << true << false << 2 << false;
    QTest::newRow("display off, tray on") << false << true << 2 << false;
    QTest::newRow("both off") << false << false << 2 << true;
    QTest::newRow("no drive, display on") << true << false << 0 << true;
    QTest::newRow("no drive, everything on") << true << true << 0 << true;
}

void TestTrayMenus::applicationIcon()
{
    QFETCH(bool, osd);
    QFETCH(bool, trayIcons);
    QFETCH(int, drives);
    QFETCH(bool, shown);
    TrayRig rig(home());
    rig.ctx.prefs.OSD = osd;
    rig.ctx.prefs.ShowTrayIcons = trayIcons;
    rig.ctx.drives.DriveCount = qint16(drives);
    // Starting from the opposite state proves that SetCtrlIcon set the expected one rather than
    // leaving it as it was.
    rig.tray.stCtrlApp().setInTray(!shown);
    rig.elements.SetCtrlIcon();
    QCOMPARE(rig.tray.stCtrlApp().inTray(), shown);
}

void TestTrayMenus::badElementIsReported()
{
    TrayRig rig(home());
    // An element with no drive behind it: the report names the handler.
    rig.tray.create(5);
    rig.menus.stCtrl_MouseUp(5, TrayIcon::RightButton);
    QCOMPARE(rig.box().shown.size(), 1);
    QVERIFY(rig.box().shown[0].text.startsWith(QStringLiteral("Error 9 in line 40:")));
    QVERIFY(rig.box().shown[0].text.endsWith(QStringLiteral(" in Form.frmMain.stCtrl_MouseUp")));
    QVERIFY(rig.view.menus.isEmpty());
}

QTEST_MAIN(TestTrayMenus)
#include "test_traymenus.moc"
