// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TrayContextMenu.h"

#include "indicators/TrayMenus.h"
#include "shell/MainController.h"
#include "ui/FormLogic.h"

#include <QAction>
#include <QCursor>

namespace {
// A checkable menu item, disabled and unchecked with the reason as its tip where the session
// cannot give its feature.
void showOption(QAction* item, bool checked, bool enabled, const QString& whyUnavailable)
{
    // An empty reason means the session can give the feature; otherwise the item shows unchecked
    // and disabled whatever `checked` and `enabled` say, with the reason as its tooltip. The
    // tooltip otherwise repeats the item's text.
    const bool available = whyUnavailable.isEmpty();
    item->setChecked(checked && available);
    item->setEnabled(enabled && available);
    item->setToolTip(available ? item->text() : whyUnavailable);
}
} // namespace

TrayContextMenu::TrayContextMenu(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("mnuContext"));
    // A disabled item says why the session cannot give it.
    setToolTipsVisible(true);
    // The drive item and the separator after it are kept as members so that apply() can hide both
    // together when there is no drive to open.
    m_mnuContextOpenDrive = addAction(tr("Open"));
    m_mnuContextSep00 = addSeparator();
    m_mnuContextOpenGlintora = addAction(tr("Open Glintora"));
    addSeparator();
    m_mnuContextOSD = addAction(tr("OSD"));
    m_mnuContextOSDSticky = addAction(tr("OSD Sticky"));
    m_mnuContextMoveOSD = addAction(tr("Move On-Screen Display"));
    m_mnuContextTrayIcons = addAction(tr("Tray Icons"));
    m_mnuContextFlashSLL = addAction(tr("Flash ScrollLock Led"));
    // Only these four items carry a tick. Open, Move On-Screen Display, history and Exit stay
    // plain commands.
    for (QAction* toggle :
         {m_mnuContextOSD, m_mnuContextOSDSticky, m_mnuContextTrayIcons, m_mnuContextFlashSLL})
        toggle->setCheckable(true);
    addSeparator();
    m_mnuContextHistory = addAction(tr("Activity History…"));
    addSeparator();
    m_mnuContextExit = addAction(tr("Exit"));
    // History is wired here, to this menu's own signal. The other items are wired in attach(),
    // because their receivers belong to the logic.
    connect(m_mnuContextHistory, &QAction::triggered, this, &TrayContextMenu::historyRequested);
}

// Each call adds one more connection per item, so a second call would make every item run its
// handler twice.
void TrayContextMenu::attach(const FormLogic& logic)
{
    MainController& controller = logic.controller;
    TrayMenus* tray = &logic.trayMenus;
    connect(m_mnuContextOpenDrive, &QAction::triggered, tray,
            &TrayMenus::mnuContextOpenDrive_Click);
    connect(m_mnuContextOpenGlintora, &QAction::triggered, &controller,
            &MainController::mnuContextOpenGlintora_Click);
    connect(m_mnuContextOSD, &QAction::triggered, tray, &TrayMenus::mnuContextOSD_Click);
    connect(m_mnuContextOSDSticky, &QAction::triggered, tray,
            &TrayMenus::mnuContextOSDSticky_Click);
    connect(m_mnuContextTrayIcons, &QAction::triggered, tray,
            &TrayMenus::mnuContextTrayIcons_Click);
    connect(m_mnuContextFlashSLL, &QAction::triggered, tray, &TrayMenus::mnuContextFlashSLL_Click);
    connect(m_mnuContextMoveOSD, &QAction::triggered, tray, &TrayMenus::mnuContextMoveOSD_Click);
    connect(m_mnuContextExit, &QAction::triggered, &controller,
            &MainController::mnuContextExit_Click);
}

void TrayContextMenu::popUp(const MainView::TrayMenu& menu)
{
    // The items are set from the state before the menu opens. exec then runs a nested event loop
    // at the pointer until the menu closes.
    apply(menu);
    exec(QCursor::pos());
}

void TrayContextMenu::apply(const MainView::TrayMenu& menu)
{
    // An empty caption hides the drive item and its separator. The default then falls back to Open
    // Glintora even when openDriveIsDefault is true.
    const bool withDrive = !menu.openDriveCaption.isEmpty();
    m_mnuContextOpenDrive->setVisible(withDrive);
    m_mnuContextSep00->setVisible(withDrive);
    m_mnuContextOpenDrive->setText(menu.openDriveCaption);
    setDefaultAction(menu.openDriveIsDefault && withDrive ? m_mnuContextOpenDrive
                                                          : m_mnuContextOpenGlintora);
    // The OSD item is always enabled unless the session lacks the feature. The sticky item also
    // depends on osdStickyEnabled.
    showOption(m_mnuContextOSD, menu.osdChecked, true, menu.osdUnavailable);
    showOption(m_mnuContextOSDSticky, menu.osdStickyChecked, menu.osdStickyEnabled,
               menu.osdStickyUnavailable);
    // Move On-Screen Display is hidden rather than disabled when it does not apply.
    m_mnuContextMoveOSD->setVisible(menu.offerMoveOsd);
    // Tray Icons has no reason for being unavailable: its tick is set directly, and its enabled
    // state and tooltip are left untouched.
    m_mnuContextTrayIcons->setChecked(menu.trayIconsChecked);
    showOption(m_mnuContextFlashSLL, menu.flashScrollLockChecked, true,
               menu.flashScrollLockUnavailable);
}
