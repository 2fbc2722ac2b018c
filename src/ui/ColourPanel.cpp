// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ColourPanel.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

ColourPanel::ColourPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picColor"));
    auto* frame = new QGroupBox(tr("Select Color"), this);
    m_cpkCtrl = new QColorDialog(frame);
    m_cpkCtrl->setObjectName(QStringLiteral("cpkCtrl"));
    // A child widget of the page: no window of its own, never the desktop's dialog.
    m_cpkCtrl->setWindowFlags(Qt::Widget);
    m_cpkCtrl->setOptions(QColorDialog::DontUseNativeDialog);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(m_cpkCtrl);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 0, Qt::AlignCenter);

    connect(m_cpkCtrl, &QColorDialog::currentColorChanged, this, &ColourPanel::colourChanged);
    connect(m_cpkCtrl, &QColorDialog::accepted, this,
            [this] { Q_EMIT confirmed(m_cpkCtrl->currentColor()); });
    connect(m_cpkCtrl, &QColorDialog::rejected, this, &ColourPanel::cancelled);
}

void ColourPanel::open(const QColor& c)
{
    setColourQuietly(c);
    // OK and Cancel hide the embedded dialog; each opening shows it again.
    m_cpkCtrl->show();
}

void ColourPanel::setColourQuietly(const QColor& c)
{
    const QSignalBlocker quiet(m_cpkCtrl);
    m_cpkCtrl->setCurrentColor(c);
}
