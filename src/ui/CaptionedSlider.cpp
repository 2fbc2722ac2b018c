// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CaptionedSlider.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

namespace {
QLabel* endLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    label->setFont(small);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    label->setPalette(grey);
    label->setAlignment(alignment);
    return label;
}
} // namespace

CaptionedSlider::CaptionedSlider(const QString& caption, const QString& left, const QString& right,
                                 QWidget* parent)
    : QWidget(parent)
{
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setTickPosition(QSlider::TicksBelow);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    auto* label = new QLabel(caption, this);
    // The caption's mnemonic moves to the slider; a screen reader says the caption, the ends
    // and the value, which the slider reports itself.
    label->setBuddy(m_slider);
    m_slider->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    m_slider->setAccessibleDescription(left + QStringLiteral(" – ") + right);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(m_slider, 1, 0, 1, 2);
    grid->addWidget(endLabel(left, Qt::AlignLeft, this), 2, 0);
    grid->addWidget(endLabel(right, Qt::AlignRight, this), 2, 1);
}

void CaptionedSlider::setHighlight(const QColor& c)
{
    QPalette p = m_slider->palette();
    p.setColor(QPalette::Active, QPalette::Highlight, c);
    p.setColor(QPalette::Inactive, QPalette::Highlight, c);
    // A slider that takes no input shows no colour in its track.
    p.setColor(QPalette::Disabled, QPalette::Highlight, p.color(QPalette::Disabled, QPalette::Mid));
    m_slider->setPalette(p);
}
