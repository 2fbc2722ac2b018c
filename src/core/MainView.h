// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class TrayIcon;

// What the main dialog offers to the logic behind it. The program's windows implement it,
// building the dialog only when it is first shown; tests use a recorder.
class MainView {
public:
    struct TrayMenu {
        // Empty: the menu has no "Open" item and no separator under it.
        QString openDriveCaption;
        bool openDriveIsDefault = false;
        // Check marks and states of the option items.
        bool osdChecked = false;
        bool osdStickyChecked = false;
        bool osdStickyEnabled = false;
        bool trayIconsChecked = false;
        bool flashScrollLockChecked = false;
        // Why the session cannot give an item's feature: the item is then disabled, unchecked
        // and tells this as its tip.
        QString osdUnavailable;
        QString osdStickyUnavailable;
        QString flashScrollLockUnavailable;
        // "Move On-Screen Display": where ALT held over another window cannot be seen.
        bool offerMoveOsd = false;

        bool operator==(const TrayMenu&) const = default;
    };
    struct Hint {
        QString title;
        QString heading;
        QString message;
        bool offerDontShowAgain = false;
    };

    virtual ~MainView() = default;

    virtual void setCaption(const QString& caption) = 0;
    // Sizes the dialog to its pages and centres it on the screen.
    virtual void placeOnScreen() = 0;
    // The dialog's outer rectangle on the screen, frame included.
    virtual QRect dialogFrame() const = 0;
    virtual QImage applicationIcon() const = 0;
    // The dialog's background: the icons' background, cut out of the tray pictures.
    virtual QColor backgroundColour() const = 0;
    // The colour of the panel the tray icons sit on, as the desktop's palette tells it.
    virtual QColor panelColour() const = 0;
    // False when another modal dialog keeps the focus.
    virtual bool showAndFocus() = 0;
    virtual void hideDialog() = 0;
    // Where nothing shows tray icons the dialog is minimized instead: it stays in the taskbar.
    virtual void minimizeDialog() = 0;
    virtual bool isDialogMinimized() const = 0;
    virtual bool isDialogVisible() const = 0;
    // Shows the tray menu at the pointer and returns once it has closed.
    virtual void popUpTrayMenu(const TrayMenu& menu) = 0;
    // Gives the icon the tray menu for a host that shows it itself; each time it is about to
    // show, it takes the state stateNow returns then. The menu goes with the icon.
    virtual void offerTrayHostMenu(TrayIcon& icon, std::function<TrayMenu()> stateNow) = 0;
    // Shows a hint without waiting for it; dontShowAgain runs when the user asks for that.
    virtual void showHint(const Hint& hint, std::function<void()> dontShowAgain) = 0;
};
