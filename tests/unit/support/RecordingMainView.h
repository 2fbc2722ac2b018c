// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MainView.h"

#include <QHash>
#include <QList>

// A main dialog that only records what the logic asked of it.
class RecordingMainView final : public MainView {
public:
    void setCaption(const QString& c) override { caption = c; }
    void placeOnScreen() override { ++placed; }
    // Returns `frame`, which a test may change first; by default 420 by 330 at (300, 250).
    QRect dialogFrame() const override { return frame; }
    QImage applicationIcon() const override
    {
        // A fixed 16 by 16 blue square, so logic that draws from the icon has real pixels to work
        // with.
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        return icon;
    }
    QColor backgroundColour() const override { return QColor(0xF0, 0xF0, 0xF0); }
    QColor panelColour() const override { return panel; }
    // Always reports success, and showing clears any minimised state.
    bool showAndFocus() override
    {
        visible = true;
        minimized = false;
        return true;
    }
    void hideDialog() override
    {
        visible = false;
        minimized = false;
    }
    void minimizeDialog() override
    {
        // A minimised dialog counts as visible, as isDialogMinimized below needs.
        visible = true;
        minimized = true;
    }
    bool isDialogVisible() const override { return visible; }
    // `minimized` alone is not enough: a hidden dialog is never reported minimised.
    bool isDialogMinimized() const override { return visible && minimized; }
    void popUpTrayMenu(const TrayMenu& menu) override
    {
        menus.append(menu);
        // Called after the menu is recorded, so the callback already finds it in `menus`.
        if (onMenu)
            onMenu();
    }
    void offerTrayHostMenu(TrayIcon& icon, std::function<TrayMenu()> stateNow) override
    {
        // Keyed by the icon's address; a second offer for the same icon replaces the first.
        hostMenus.insert(&icon, std::move(stateNow));
    }
    void showHint(const Hint& hint, std::function<void()> dontShowAgain) override
    {
        hints.append(hint);
        // Only the newest hint's callback is kept.
        lastDontShowAgain = std::move(dontShowAgain);
    }

    QString caption;
    QColor panel = QColor(0xF0, 0xF0, 0xF0);
    int placed = 0;
    QRect frame{300, 250, 420, 330};
    bool visible = false;
    bool minimized = false;
    QList<TrayMenu> menus;
    // Runs while a menu is up, as a user's choice would.
    std::function<void()> onMenu;
    // The state each icon's host menu would take now.
    QHash<TrayIcon*, std::function<TrayMenu()>> hostMenus;
    QList<Hint> hints;
    std::function<void()> lastDontShowAgain;
};
