// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11DisplayWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
// ALT as Qt reports it with this mouse event.
bool altIn(const QMouseEvent* event)
{
    return event->modifiers().testFlag(Qt::AltModifier);
}
} // namespace

// The flags make the window frameless, on top, outside the window manager and unfocusable; canvas
// and pointer are held by reference, so both must outlive the window.
X11DisplayWindow::X11DisplayWindow(const QImage& canvas, DisplayPointer& pointer)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
    , m_canvas(canvas)
    , m_pointer(pointer)
{
    setWindowTitle(QStringLiteral("OSD"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every pixel comes from the canvas: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

// winId() creates the native X window if there is none yet, so the id is usable before the first
// show.
quintptr X11DisplayWindow::windowId()
{
    return quintptr(winId());
}

// Geometry is set before show so the window appears in place; raise() runs each time to lift it
// above windows that came up since.
void X11DisplayWindow::showOnTop(const QRect& area)
{
    setGeometry(area);
    if (!isVisible())
        show();
    raise();
}

void X11DisplayWindow::hideWindow()
{
    hide();
}

void X11DisplayWindow::moveTo(const QPoint& topLeft)
{
    move(topLeft);
}

void X11DisplayWindow::setOpacity(int alpha)
{
    // alpha runs from 0 to 255; for example 128 gives an opacity of about 0.502.
    setWindowOpacity(alpha / 255.0);
}

void X11DisplayWindow::cutAway(const QRegion& visible)
{
    // An empty mask would mean no mask at all: a canvas without a drawn pixel shows nothing.
    setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : visible);
}

void X11DisplayWindow::removeShape()
{
    clearMask();
}

void X11DisplayWindow::setMovePointer(bool moving)
{
    if (moving)
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

void X11DisplayWindow::showChanged(const QRect& area)
{
    update(area);
}

QSize X11DisplayWindow::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// The primary screen comes first, then the others in Qt's order; the list is empty when Qt knows
// no screen.
QList<QRect> X11DisplayWindow::screenAreas() const
{
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->geometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append(screen->geometry());
    }
    return areas;
}

// Only the exposed rectangle is copied, from the same coordinates in the canvas, so window pixel
// (x, y) is canvas pixel (x, y).
void X11DisplayWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_canvas, event->rect());
}

void X11DisplayWindow::mousePressEvent(QMouseEvent* event)
{
    // Positions go out in global desktop pixels, rounded to whole ones.
    m_pointer.pressed(event->button(), altIn(event), event->globalPosition().toPoint());
}

void X11DisplayWindow::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer.moved(altIn(event), event->globalPosition().toPoint());
}

void X11DisplayWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // A release passes neither button nor position, only ALT.
    m_pointer.released(altIn(event));
}
