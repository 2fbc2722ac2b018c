// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <Qt>
#include <QtGlobal>

// Where the display's window hands the pointer. Positions are in screen pixels: the window
// moves under the pointer while it is dragged, so its own coordinates would chase themselves.
class DisplayPointer {
public:
    virtual ~DisplayPointer() = default;
    virtual void pressed(Qt::MouseButton button, bool altHeld, QPoint at) = 0;
    virtual void moved(bool altHeld, QPoint at) = 0;
    virtual void released(bool altHeld) = 0;
};

// The display's window as its logic drives it: frameless, above every other window, never
// focused, showing the canvas it was made with. Each desktop back-end has its own.
class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;
    // The window system's handle, for its input shape.
    virtual quintptr windowId() = 0;
    // Shown at `geometry` above every other window, without taking the focus.
    virtual void showOnTop(const QRect& geometry) = 0;
    virtual void hideWindow() = 0;
    virtual QRect frameGeometry() const = 0;
    virtual void moveTo(const QPoint& topLeft) = 0;
    // 0 (invisible) to 255 (opaque).
    virtual void setOpacity(int alpha) = 0;
    // Only `visible` stays: the rest is cut away to sight and to the pointer.
    virtual void cutAway(const QRegion& visible) = 0;
    // The whole rectangle again.
    virtual void removeShape() = 0;
    virtual void setMovePointer(bool moving) = 0;
    // That part of the canvas changed.
    virtual void showChanged(const QRect& area) = 0;
    // The size of the screen the display lives on, in pixels.
    virtual QSize screenSize() const = 0;
    // Every screen's rectangle on the desktop, the primary one first.
    virtual QList<QRect> screenAreas() const = 0;
    // Where no program sees ALT held for another: the window takes the pointer until the next
    // left-button release, and hands it on as if ALT were held. Where ALT is seen, nothing.
    virtual void startMove() {}
};
