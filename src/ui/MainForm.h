// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MainView.h"

#include <QDialog>

#include <memory>

class ActivityHistoryWindow;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class DrivesPage;
class FontDialog;
class OptionsPage;
class HintDialog;
struct FormLogic;

// The main dialog: tabs "Drives" and "Options", "Help…", "Hide" and "Exit". It has no close box;
// the dialog is left with "Hide" and the program with "Exit".
class MainForm final : public QDialog, public MainView {
    Q_OBJECT
public:
    MainForm();
    ~MainForm() override;

    void attach(const FormLogic& logic);

    QTabWidget& tsTabs() { return *m_tabs; }
    OptionsPage& optionsPage() { return *m_optionsPage; }
    FontDialog* fontDialog() { return m_fontDialog; }
    ActivityHistoryWindow* historyWindow() { return m_history.get(); }
    // "Activity History…" of the tray menu and the Drives tab.
    void showActivityHistory();

    void setCaption(const QString& caption) override;
    void placeOnScreen() override;
    QRect dialogFrame() const override { return frameGeometry(); }
    QImage applicationIcon() const override;
    QColor backgroundColour() const override;
    QColor panelColour() const override;
    bool showAndFocus() override;
    void hideDialog() override;
    void minimizeDialog() override;
    bool isDialogMinimized() const override { return isVisible() && isMinimized(); }
    bool isDialogVisible() const override { return isVisible(); }
    void popUpTrayMenu(const TrayMenu& menu) override;
    void showHint(const Hint& hint, std::function<void()> dontShowAgain) override;

Q_SIGNALS:
    // Escape: the dialog is put away as "Hide" does it.
    void hideRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    static QIcon applicationIcons();

    QTabWidget* m_tabs = nullptr;
    DrivesPage* m_drivesPage = nullptr;
    OptionsPage* m_optionsPage = nullptr;
    FontDialog* m_fontDialog = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdHide = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QMenu* m_mnuContext = nullptr;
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
    HintDialog* m_hint = nullptr;
    // A window of its own, shown while the dialog is hidden; it goes with the logic it reads.
    std::unique_ptr<ActivityHistoryWindow> m_history;
};
