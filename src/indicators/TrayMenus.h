// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MainView.h"

#include <QObject>

struct AppContext;
class HintTips;
class OptionToggles;
class TrayControls;
class TrayElements;

// How the tray elements answer the mouse, the tray menu's commands and the hiding of the
// dialog. The menu itself belongs to the form; this decides what it offers.
class TrayMenus : public QObject {
    Q_OBJECT
public:
    TrayMenus(AppContext& ctx, MainView& view, TrayElements& elements, OptionToggles& toggles,
              HintTips& hint);

    // The drive element on which a button was last released; "Open" and the drive tip use it.
    qint16 TrayDriveIndex = 0;

    void stCtrl_ButtonDown(int index);
    void stCtrl_MouseUp(int index, int button);
    void stCtrl_DoubleClick(int index);
    void stCtrlApp_MouseUp(int button);
    void stCtrlApp_DoubleClick();

    void mnuContextOpenDrive_Click();
    void mnuContextOSD_Click();
    void mnuContextOSDSticky_Click();
    void mnuContextMoveOSD_Click();
    void mnuContextTrayIcons_Click();
    void mnuContextFlashSLL_Click();

    void DoHide();
    // A drive element's default action: open the drive, or the dialog for the merged icon.
    void openTrayDrive(int index);
    // Gives every icon, those to come too, the menu for a host that shows it itself.
    void offerHostMenus(TrayControls& tray);
    // What the menu of a drive element (or of the application's icon, index -1) holds when a
    // tray host is about to show it; its "Open" then opens that element's drive.
    MainView::TrayMenu hostMenuAboutToShow(int index);

    // A tray host came (or went): a dialog minimized for want of one goes to the tray.
    void onTrayAvailabilityChanged(bool available);

Q_SIGNALS:
    void showMainDialog();
    // The display is to take the pointer for a move.
    void moveDisplay();
    // A click on a drive's element asks for its tip after the delay; a press or a double
    // click takes a pending one back.
    void driveTipDue();
    void driveTipCancelled();

private:
    void popUp(int driveIndex);
    MainView::TrayMenu menuState(int driveIndex) const;
    void openDrive(int index);
    QString hideMessage() const;
    QString minimizeMessage() const;

    AppContext& m_ctx;
    MainView& m_view;
    TrayElements& m_elements;
    OptionToggles& m_toggles;
    HintTips& m_hint;
    // DoHide minimized the dialog because nothing showed tray icons.
    bool m_minimizedForWantOfTray = false;
};
