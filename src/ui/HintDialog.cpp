// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HintDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

HintDialog::HintDialog(QWidget* parent)
    : QDialog(parent)
{
    // Its own top-level window: it stays up while the dialog hides.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    // The heading uses the label's own font with only bold added, so it follows the size and face
    // of the current style.
    m_heading = new QLabel(this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(320);
    m_dontShowAgain = new QCheckBox(tr("&Do not show this again"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_message);
    layout->addWidget(m_dontShowAgain);
    layout->addWidget(buttons);
    connect(this, &QDialog::finished, this, &HintDialog::onFinished);
}

// Each showing refills the texts, clears the tick and replaces any callback left from an earlier
// hint, so one hint's choice never carries over to the next.
void HintDialog::showHint(const MainView::Hint& hint, std::function<void()> dontShowAgain)
{
    setWindowTitle(hint.title);
    m_heading->setText(hint.heading);
    m_message->setText(hint.message);
    m_dontShowAgain->setChecked(false);
    m_dontShowAgain->setVisible(hint.offerDontShowAgain);
    m_onDontShowAgain = std::move(dontShowAgain);
    adjustSize();
    show();
    raise();
    activateWindow();
}

// Runs on every finish, by OK or Escape. The callback runs only if the box was offered, ticked and
// given; it is then dropped so no later finish can run it again.
void HintDialog::onFinished()
{
    if (!m_dontShowAgain->isHidden() && m_dontShowAgain->isChecked() && m_onDontShowAgain)
        m_onDontShowAgain();
    m_onDontShowAgain = nullptr;
}
