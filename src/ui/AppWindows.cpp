// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AppWindows.h"

#include "indicators/TrayMenus.h"
#include "platform/TrayIcon.h"
#include "shell/MainController.h"
#include "ui/ActivityHistoryWindow.h"
#include "ui/ApplicationIcons.h"
#include "ui/HintDialog.h"
#include "ui/MainForm.h"
#include "ui/TrayContextMenu.h"

#include <QApplication>

#include <utility>

AppWindows::AppWindows() = default;

AppWindows::~AppWindows() = default;

void AppWindows::attach(const FormLogic& logic)
{
    m_logic.emplace(logic);
    // The windows outlive the logic at shutdown: none is built after it, the history window
    // that reads it goes with it.
    connect(&logic.controller, &QObject::destroyed, this, [this] {
        m_history.reset();
        m_logic.reset();
    });
}

MainForm& AppWindows::dialog()
{
    if (m_dialog)
        return *m_dialog;
    Q_ASSERT(m_logic);
    m_dialog = std::make_unique<MainForm>();
    m_dialog->setWindowTitle(m_caption);
    m_dialog->attach(*m_logic);
    connect(m_dialog.get(), &MainForm::historyRequested, this, &AppWindows::showActivityHistory);
    if (std::exchange(m_placeDue, false))
        m_dialog->placeOnScreen();
    return *m_dialog;
}

void AppWindows::showActivityHistory()
{
    if (!m_logic)
        return;
    if (!m_history)
        m_history = std::make_unique<ActivityHistoryWindow>(m_logic->history, m_logic->clock,
                                                            m_logic->scheme);
    m_history->showAndRaise();
}

void AppWindows::setCaption(const QString& caption)
{
    m_caption = caption;
    if (m_dialog)
        m_dialog->setWindowTitle(caption);
}

void AppWindows::placeOnScreen()
{
    if (m_dialog)
        m_dialog->placeOnScreen();
    else
        m_placeDue = true;
}

QRect AppWindows::dialogFrame() const
{
    return m_dialog ? m_dialog->frameGeometry() : QRect();
}

QImage AppWindows::applicationIcon() const
{
    return ApplicationIcons::trayPicture();
}

QColor AppWindows::panelColour() const
{
    // No tray host tells a program its background (a StatusNotifierItem host draws the icons
    // itself); a dark desktop palette comes with dark panels.
    return QGuiApplication::palette().color(QPalette::Window);
}

QColor AppWindows::backgroundColour() const
{
    // The background the dialog has, built or not.
    return QApplication::palette("QDialog").color(QPalette::Window);
}

bool AppWindows::showAndFocus()
{
    return dialog().showAndFocus();
}

void AppWindows::hideDialog()
{
    if (m_dialog)
        m_dialog->hide();
}

void AppWindows::minimizeDialog()
{
    dialog().showMinimized();
}

bool AppWindows::isDialogMinimized() const
{
    return m_dialog && m_dialog->isVisible() && m_dialog->isMinimized();
}

bool AppWindows::isDialogVisible() const
{
    return m_dialog && m_dialog->isVisible();
}

std::unique_ptr<TrayContextMenu> AppWindows::makeTrayMenu()
{
    Q_ASSERT(m_logic);
    auto menu = std::make_unique<TrayContextMenu>();
    menu->attach(*m_logic);
    connect(menu.get(), &TrayContextMenu::historyRequested, this, &AppWindows::showActivityHistory);
    return menu;
}

void AppWindows::popUpTrayMenu(const TrayMenu& menu)
{
    if (!m_menu)
        m_menu = makeTrayMenu();
    m_menu->popUp(menu);
}

void AppWindows::offerTrayHostMenu(TrayIcon& icon, std::function<TrayMenu()> stateNow)
{
    TrayContextMenu* menu = makeTrayMenu().release();
    // A host tells the program it is about to show the menu, and reads the items right after
    // (Qt answers both over D-Bus in turn): they take the state of then, as a pop-up would.
    // The logic goes first at shutdown, when no host can ask any more.
    connect(menu, &QMenu::aboutToShow, &m_logic->trayMenus,
            [menu, stateNow = std::move(stateNow)] { menu->apply(stateNow()); });
    // Held by the icon's tray host until the icon goes; not kept where no host shows it.
    if (!icon.offerHostMenu(menu)) {
        delete menu;
        return;
    }
    connect(&icon, &QObject::destroyed, menu, [menu] { delete menu; });
}

void AppWindows::showHint(const Hint& hint, std::function<void()> dontShowAgain)
{
    if (!m_hint)
        m_hint = std::make_unique<HintDialog>();
    m_hint->showHint(hint, std::move(dontShowAgain));
}
