// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;
class DrivesPage;
class FontDialog;
class OptionsPage;
struct FormLogic;

// The main dialog: tabs "Drives" and "Options", "Help…", "Hide" and "Exit". It has no close box;
// the dialog is left with "Hide" and the program with "Exit".
class MainForm final : public QDialog {
    Q_OBJECT
public:
    MainForm();
    ~MainForm() override;

    void attach(const FormLogic& logic);

    QTabWidget& tsTabs() { return *m_tabs; }
    OptionsPage& optionsPage() { return *m_optionsPage; }
    FontDialog* fontDialog() { return m_fontDialog; }

    // Sizes the dialog to its pages and centres it on the screen.
    void placeOnScreen();
    // False when another modal dialog keeps the focus.
    bool showAndFocus();

Q_SIGNALS:
    // Escape: the dialog is put away as "Hide" does it.
    void hideRequested();
    // "Activity History…" of the Drives tab.
    void historyRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QTabWidget* m_tabs = nullptr;
    DrivesPage* m_drivesPage = nullptr;
    OptionsPage* m_optionsPage = nullptr;
    FontDialog* m_fontDialog = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdHide = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
