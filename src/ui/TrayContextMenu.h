// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MainView.h"

#include <QMenu>

struct FormLogic;

// The menu of the tray icons (mnuContext): it works whether the main dialog was ever built
// or not.
class TrayContextMenu final : public QMenu {
    Q_OBJECT
public:
    explicit TrayContextMenu(QWidget* parent = nullptr);

    void attach(const FormLogic& logic);
    // Sets the items as the state says.
    void apply(const MainView::TrayMenu& menu);
    // Shows the menu at the pointer and returns once it has closed.
    void popUp(const MainView::TrayMenu& menu);

Q_SIGNALS:
    // "Activity History…".
    void historyRequested();

private:
    QAction* m_mnuContextOpenDrive = nullptr;
    QAction* m_mnuContextSep00 = nullptr;
    QAction* m_mnuContextOpenGlintora = nullptr;
    QAction* m_mnuContextOSD = nullptr;
    QAction* m_mnuContextOSDSticky = nullptr;
    QAction* m_mnuContextMoveOSD = nullptr;
    QAction* m_mnuContextTrayIcons = nullptr;
    QAction* m_mnuContextFlashSLL = nullptr;
    QAction* m_mnuContextHistory = nullptr;
    QAction* m_mnuContextExit = nullptr;
};
