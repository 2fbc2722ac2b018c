// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MainView.h"
#include "ui/FormLogic.h"

#include <QObject>

#include <memory>
#include <optional>

class ActivityHistoryWindow;
class HintDialog;
class MainForm;
class TrayContextMenu;

// The program's windows behind the main view. The program mostly starts hidden and lives in
// the tray, where the dialog is seldom opened: each window is built when it is first needed,
// the dialog the first time it is shown. Until then what is asked of the dialog is kept and
// applied as it is built; its pages take the state of the logic as they attach to it.
class AppWindows final : public QObject, public MainView {
    Q_OBJECT
public:
    AppWindows();
    ~AppWindows() override;

    // What the windows act on; nothing is built before it is given.
    void attach(const FormLogic& logic);

    // The main dialog, built on the first call.
    MainForm& dialog();
    bool dialogBuilt() const { return m_dialog != nullptr; }
    // The history window, built by its first showing.
    ActivityHistoryWindow* historyWindow() { return m_history.get(); }
    // "Activity History…" of the tray menu and the Drives tab.
    void showActivityHistory();

    void setCaption(const QString& caption) override;
    void placeOnScreen() override;
    QRect dialogFrame() const override;
    QImage applicationIcon() const override;
    QColor backgroundColour() const override;
    QColor panelColour() const override;
    bool showAndFocus() override;
    void hideDialog() override;
    void minimizeDialog() override;
    bool isDialogMinimized() const override;
    bool isDialogVisible() const override;
    void popUpTrayMenu(const TrayMenu& menu) override;
    void offerTrayHostMenu(TrayIcon& icon, std::function<TrayMenu()> stateNow) override;
    void showHint(const Hint& hint, std::function<void()> dontShowAgain) override;

private:
    // A tray menu wired to the logic.
    std::unique_ptr<TrayContextMenu> makeTrayMenu();

    std::optional<FormLogic> m_logic;
    QString m_caption;
    bool m_placeDue = false;
    std::unique_ptr<TrayContextMenu> m_menu;
    std::unique_ptr<HintDialog> m_hint;
    // A window of its own, shown while the dialog is hidden; it goes with the logic it reads.
    std::unique_ptr<ActivityHistoryWindow> m_history;
    std::unique_ptr<MainForm> m_dialog;
};
