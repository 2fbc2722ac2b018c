// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/TrayMenus.h"

#include "core/FormNames.h"

#include "core/AppContext.h"
#include "core/ErrorReport.h"
#include "core/MainView.h"
#include "indicators/HintTips.h"
#include "indicators/TrayControls.h"
#include "indicators/TrayElements.h"
#include "platform/Platform.h"
#include "prefs/OptionToggles.h"

#include <QTimer>

namespace {
// Index 0 doubles as "no drive": menuState gives it no Open entry and openDrive ignores it.
constexpr int NoDrive = 0;
// Tag for the application's own icon in host menus; it never reaches menuState as a drive index.
constexpr int ApplicationIcon = -1;
} // namespace

TrayMenus::TrayMenus(AppContext& ctx, MainView& view, TrayElements& elements,
                     OptionToggles& toggles, HintTips& hint)
    : m_ctx(ctx)
    , m_view(view)
    , m_elements(elements)
    , m_toggles(toggles)
    , m_hint(hint)
{
    connect(ctx.platform.trayIcons.get(), &TrayIconFactory::trayAvailabilityChanged, this,
            &TrayMenus::onTrayAvailabilityChanged);
}

void TrayMenus::stCtrl_ButtonDown(int)
{
    // A press takes back any tip that an earlier click asked for.
    Q_EMIT driveTipCancelled();
}

void TrayMenus::stCtrl_MouseUp(int index, int button)
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("stCtrl_MouseUp"), [&](int& step) {
        step = 10;
        // Margins ignore the mouse and leave TrayDriveIndex untouched.
        if (m_elements.isMargin(index))
            return;
        step = 20;
        // Recorded before the button is checked, so the tip and the menu's Open both act on this
        // element.
        TrayDriveIndex = qint16(index);
        step = 30;
        if (button != TrayIcon::RightButton) {
            // The drive tip follows once the delay has passed without a double click.
            Q_EMIT driveTipDue();
            return;
        }
        step = 40;
        // A merged icon stands for no single drive, so its menu gets no Open entry.
        popUp(m_ctx.prefs.MergeIcons ? NoDrive : index);
    });
}

void TrayMenus::stCtrl_DoubleClick(int index)
{
    openTrayDrive(index);
}

void TrayMenus::openTrayDrive(int index)
{
    // Cancelled first, so even a double click on a margin takes back a pending tip.
    Q_EMIT driveTipCancelled();
    if (m_elements.isMargin(index))
        return;
    if (m_ctx.prefs.MergeIcons) {
        Q_EMIT showMainDialog();
        return;
    }
    openDrive(index);
}

void TrayMenus::stCtrlApp_MouseUp(int button)
{
    // Only the right button acts on the application's icon, and its menu never has an Open entry.
    if (button == TrayIcon::RightButton)
        popUp(NoDrive);
}

void TrayMenus::stCtrlApp_DoubleClick()
{
    Q_EMIT showMainDialog();
}

void TrayMenus::popUp(int driveIndex)
{
    // Qt's menus take the focus and close on a click elsewhere by themselves.
    m_view.popUpTrayMenu(menuState(driveIndex));
}

void TrayMenus::offerHostMenus(TrayControls& tray)
{
    auto offer = [this](TrayIcon& icon, int index) {
        // The menu's contents are built only when the host is about to show it, so they follow the
        // preferences of that moment.
        m_view.offerTrayHostMenu(icon, [this, index] { return hostMenuAboutToShow(index); });
    };
    offer(tray.stCtrlApp(), ApplicationIcon);
    for (int index = 0; index < tray.count(); ++index) {
        if (tray.exists(index))
            offer(tray.stCtrl(index), index);
    }
    // Elements created later get their menu too; the connection ends when tray, its sender, is
    // destroyed.
    connect(&tray, &TrayControls::created, this,
            [offer, &tray](int index) { offer(tray.stCtrl(index), index); });
}

MainView::TrayMenu TrayMenus::hostMenuAboutToShow(int index)
{
    if (index == ApplicationIcon)
        return menuState(NoDrive);
    // As a right button released over the element: "Open" acts on it.
    TrayDriveIndex = qint16(index);
    // A margin still sets TrayDriveIndex, but its menu has no Open entry, so nothing acts on that
    // value.
    return menuState(m_ctx.prefs.MergeIcons || m_elements.isMargin(index) ? NoDrive : index);
}

MainView::TrayMenu TrayMenus::menuState(int driveIndex) const
{
    const AppPreferences& p = m_ctx.prefs;
    MainView::TrayMenu menu;
    if (driveIndex != NoDrive) {
        // Drives are looked up by element index; for computer "PC" and letter "C" the caption
        // reads "Open PC\C".
        const DriveRecord& drive = m_ctx.drives[driveIndex];
        menu.openDriveCaption =
            tr("Open %1").arg(drive.Computer + QLatin1Char('\\') + drive.Letter);
        menu.openDriveIsDefault = true;
    }
    menu.osdChecked = p.OSD;
    menu.osdStickyChecked = p.OSDSticky;
    menu.osdStickyEnabled = p.OSD;
    menu.trayIconsChecked = p.ShowTrayIcons;
    menu.flashScrollLockChecked = p.FlashScrollLock;
    DesktopBackend& desktop = *m_ctx.platform.desktop;
    menu.osdUnavailable = desktop.whyUnavailable(DesktopFeature::OnScreenDisplay);
    // When the display itself is unavailable, the sticky option shows the same reason; otherwise
    // it gets its own.
    menu.osdStickyUnavailable = menu.osdUnavailable.isEmpty()
                                    ? desktop.whyUnavailable(DesktopFeature::StickyDisplay)
                                    : menu.osdUnavailable;
    menu.flashScrollLockUnavailable = desktop.whyUnavailable(DesktopFeature::ScrollLockLight);
    // Moving through the menu is offered only where ALT-drag on the display is not: display on,
    // not sticky, available and no ALT-drag.
    menu.offerMoveOsd = p.OSD && !p.OSDSticky && menu.osdUnavailable.isEmpty() &&
                        !desktop.offers(DesktopFeature::AltDrag);
    return menu;
}

void TrayMenus::mnuContextOpenDrive_Click()
{
    // Acts on the element of the last release, set by stCtrl_MouseUp or hostMenuAboutToShow.
    openTrayDrive(TrayDriveIndex);
}

void TrayMenus::mnuContextOSD_Click()
{
    m_toggles.toggleOSD();
}

void TrayMenus::mnuContextOSDSticky_Click()
{
    m_toggles.toggleOSDSticky();
}

void TrayMenus::mnuContextMoveOSD_Click()
{
    Q_EMIT moveDisplay();
}

void TrayMenus::mnuContextTrayIcons_Click()
{
    m_toggles.toggleTrayIcons();
}

void TrayMenus::mnuContextFlashSLL_Click()
{
    m_toggles.toggleFlashScrollLock();
}

void TrayMenus::openDrive(int index)
{
    // Not reported: a drive the file browser cannot open is the file browser's business.
    if (index < 1 || index > m_ctx.drives.size())
        return;
    const DriveRecord& drive = m_ctx.drives[index];
    // An empty letter opens nothing; otherwise only its first character is matched against volume
    // letters.
    if (drive.Letter.isEmpty())
        return;
    const QChar letter = drive.Letter.at(0);
    // A drive of another computer is looked up among that computer's volumes only; without a match
    // nothing opens, with no fall-back to local volumes.
    if (drive.Computer != m_ctx.LocalComputer) {
        for (const RemoteVolume& volume : m_ctx.platform.remoteVolumes->volumes(drive.Computer)) {
            if (volume.letter == letter) {
                m_ctx.platform.fileBrowser->openLocation(volume.location);
                return;
            }
        }
        return;
    }
    for (const LocalVolume& volume : m_ctx.platform.localVolumes->volumes()) {
        if (volume.letter == letter) {
            m_ctx.platform.fileBrowser->open(volume.mountPoint);
            return;
        }
    }
}

void TrayMenus::DoHide()
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("DoHide"), [&](int& step) {
        step = 10;
        // The application's icon is set up first, so it is already in the tray before the dialog
        // goes if nothing else leads back.
        m_elements.SetCtrlIcon();
        step = 20;
        // Whether a tray is shown picks both the hint's text and hiding over minimizing.
        const bool trayShown = m_ctx.platform.trayIcons->trayAvailable();
        m_hint.option = true;
        m_hint.heading = tr("Restoring the Glintora dialog");
        m_hint.message = trayShown ? hideMessage() : minimizeMessage();
        m_hint.show();
        step = 30;
        // Hidden with nothing in a tray, the dialog could only come back by starting again.
        m_minimizedForWantOfTray = !trayShown;
        // The flag is kept for onTrayAvailabilityChanged; a later DoHide with a tray sets it false
        // again.
        if (trayShown)
            m_view.hideDialog();
        else
            m_view.minimizeDialog();
    });
}

void TrayMenus::onTrayAvailabilityChanged(bool available)
{
    // A session that starts Glintora before its panel is the usual case. A dialog the user
    // has brought back meanwhile stays where it is.
    if (!available || !m_minimizedForWantOfTray)
        return;
    // Cleared before acting, so only the first tray arrival after a DoHide moves the dialog.
    m_minimizedForWantOfTray = false;
    if (m_view.isDialogMinimized())
        m_view.hideDialog();
}

QString TrayMenus::hideMessage() const
{
    // Checked in order: the tray icons first, then whether the desktop lacks ALT-drag.
    if (m_ctx.prefs.ShowTrayIcons)
        return tr("The Glintora dialog will now be hidden; to display it again "
                  "right click over the Glintora icons on the tray area");
    if (!m_ctx.platform.desktop->offers(DesktopFeature::AltDrag))
        return tr("The Glintora dialog will now be hidden; to display it again "
                  "right click over the Glintora icon on the tray area (its menu "
                  "also moves the On-Screen Display: Move On-Screen Display)");
    return tr("The Glintora dialog will now be hidden; to display it again "
              "hold the ALT key and right click over the Glintora icons on "
              "the On-Screen Display (OSD)");
}

QString TrayMenus::minimizeMessage() const
{
    // Only the ways back that exist without a tray.
    QStringList ways{tr("click its button on the taskbar (or in the window list)")};
    // The ALT way is listed only when the display is on and the desktop offers ALT-drag.
    if (m_ctx.prefs.OSD && m_ctx.platform.desktop->offers(DesktopFeature::AltDrag))
        ways.append(tr("hold the ALT key and right click over the Glintora icons on "
                       "the On-Screen Display (OSD)"));
    ways.append(tr("start Glintora again"));
    // The last way is joined with "or": with the ALT way the text ends "click its button ..., hold
    // the ALT key ..., or start Glintora again"; without it, "click its button ..., or start
    // Glintora again".
    const QString last = ways.takeLast();
    // Whole sentences for the translators: the list of ways is joined in their words.
    return tr("No tray area is shown on this desktop, so the Glintora dialog will now be "
              "minimized; to display it again %1")
        .arg(ways.isEmpty() ? last
                            : tr("%1, or %2").arg(ways.join(tr(", ", "between ways")), last));
}
