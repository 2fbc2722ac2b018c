// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/TrayBalloon.h"

#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace {
// The balloon now on screen. The QPointer becomes null once that widget is deleted, as happens
// when it closes itself under WA_DeleteOnClose.
QPointer<TrayBalloon>& current()
{
    static QPointer<TrayBalloon> balloon;
    return balloon;
}
} // namespace

void TrayBalloon::show(const QString& title, const QString& text, bool information,
                       const QRect& icon)
{
    // Deleting the old balloon first keeps one on screen at a time. Deleting a null pointer does
    // nothing, so the first call needs no check.
    delete current().data();
    auto* balloon = new TrayBalloon(title, text, information);
    current() = balloon;
    balloon->place(icon);
    // QWidget::show is named in full because the static show of this class hides it.
    balloon->QWidget::show();
}

TrayBalloon::TrayBalloon(const QString& title, const QString& text, bool information)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing a balloon never counts toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("TrayBalloon"));
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    auto* layout = new QGridLayout(this);
    int column = 0;
    if (information) {
        auto* symbol = new QLabel(this);
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
        symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side));
        layout->addWidget(symbol, 0, column++, Qt::AlignTop);
    }
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading, 0, column);
    auto* body = new QLabel(text, this);
    body->setTextFormat(Qt::PlainText);
    layout->addWidget(body, 1, column);
    // Ten seconds; timerEvent closes the balloon when this id fires.
    m_timer = startTimer(10000);
}

void TrayBalloon::place(const QRect& icon)
{
    // The size is settled first, since the placement below uses width() and height().
    adjustSize();
    const QPoint anchor = icon.isEmpty() ? QCursor::pos() : icon.center();
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Below an icon in the upper half of the screen, above one in the lower half.
    QPoint at(anchor.x() - width() / 2, 0);
    if (anchor.y() < area.center().y())
        at.setY(icon.isEmpty() ? anchor.y() + 16 : icon.bottom() + 4);
    else
        at.setY((icon.isEmpty() ? anchor.y() - 16 : icon.top() - 4) - height());
    // qMax keeps the upper bound at or above the lower one when the balloon is wider than the
    // area. E.g. area 0..1919, width 300, anchor x 1900: x 1750 is bounded to 1619.
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - height())));
    move(at);
}

void TrayBalloon::mousePressEvent(QMouseEvent*)
{
    close();
}

void TrayBalloon::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer)
        close();
}
