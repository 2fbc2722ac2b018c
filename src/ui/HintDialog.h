// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MainView.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;

// A small window with a hint and a "do not show again" choice. It does not wait: the dialog
// it speaks about is hidden right after it appears.
class HintDialog final : public QDialog {
    Q_OBJECT
public:
    explicit HintDialog(QWidget* parent = nullptr);

    void showHint(const MainView::Hint& hint, std::function<void()> dontShowAgain);

private:
    void onFinished();

    QLabel* m_heading = nullptr;
    QLabel* m_message = nullptr;
    QCheckBox* m_dontShowAgain = nullptr;
    std::function<void()> m_onDontShowAgain;
};
