/*
 * A borderless, always-on-top tool window that carries out the on-screen display's OsdWindow
 * calls: placing and raising, opacity, a mask cut to the drawn pixels, and screen queries. It
 * paints from a canvas image that it holds by reference, so the canvas must outlive the window.
 * After the canvas changes, showChanged() repaints just the changed rectangle. Mouse presses,
 * moves and releases go to OsdMouse with the Alt state and global screen position.
 */
#include "ui/frmOSD.h"

#include "indicators/OsdMouse.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
bool altIn(const QMouseEvent* event)
{
    return event->modifiers().testFlag(Qt::AltModifier);
}
} // namespace

frmOSD::frmOSD(const QImage& canvas, OsdMouse& mouse)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
    , m_canvas(canvas)
    , m_mouse(mouse)
{
    setWindowTitle(QStringLiteral("OSD"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every pixel comes from the canvas: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

// winId() makes the native window if it does not exist yet, so this works before the first show.
quintptr frmOSD::windowId()
{
    return quintptr(winId());
}

void frmOSD::showOnTop(const QRect& area)
{
    // Geometry is set before show() so the first frame appears in place. raise() runs on every
    // call so the window goes back above windows opened since.
    setGeometry(area);
    if (!isVisible())
        show();
    raise();
}

void frmOSD::hideWindow()
{
    hide();
}

void frmOSD::moveTo(const QPoint& topLeft)
{
    move(topLeft);
}

void frmOSD::setOpacity(int alpha)
{
    // Alpha runs 0 to 255: 255 gives full opacity, and 128 gives about 0.502.
    setWindowOpacity(alpha / 255.0);
}

void frmOSD::cutAway(const QRegion& visible)
{
    // An empty mask would mean no mask at all: a canvas without a drawn pixel shows nothing.
    setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : visible);
}

void frmOSD::removeShape()
{
    clearMask();
}

void frmOSD::setMovePointer(bool moving)
{
    if (moving)
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

void frmOSD::showChanged(const QRect& area)
{
    update(area);
}

QSize frmOSD::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the result is an invalid QSize (-1 by -1).
    return screen ? screen->size() : QSize();
}

QList<QRect> frmOSD::screenAreas() const
{
    QList<QRect> areas;
    // The primary screen's geometry comes first when there is one, then every other screen in Qt's
    // order. With no primary screen, every screen is listed.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->geometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append(screen->geometry());
    }
    return areas;
}

void frmOSD::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the rectangle asked for is copied, at the same coordinates: canvas pixel (x, y) lands
    // on window pixel (x, y).
    painter.drawImage(event->rect(), m_canvas, event->rect());
}

void frmOSD::mousePressEvent(QMouseEvent* event)
{
    // Positions are global screen coordinates rather than window-relative ones, rounded from
    // floating point to whole pixels.
    m_mouse.Form_MouseDown(event->button(), altIn(event), event->globalPosition().toPoint());
}

void frmOSD::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse.Form_MouseMove(altIn(event), event->globalPosition().toPoint());
}

void frmOSD::mouseReleaseEvent(QMouseEvent* event)
{
    // A release passes only the Alt state, not the button or the position.
    m_mouse.Form_MouseUp(altIn(event));
}
