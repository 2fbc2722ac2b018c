// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DisplayWindow.h"

#include <QImage>
#include <QWidget>

// The on-screen display's window on X11: frameless, above every other window, outside the
// window manager's care, never focused, not in the taskbar. It shows its canvas pixel for
// pixel and hands the mouse to the display's rules.
class X11DisplayWindow final : public QWidget, public DisplayWindow {
    Q_OBJECT
public:
    X11DisplayWindow(const QImage& canvas, DisplayPointer& pointer);

    quintptr windowId() override;
    void showOnTop(const QRect& geometry) override;
    void hideWindow() override;
    QRect frameGeometry() const override { return geometry(); }
    void moveTo(const QPoint& topLeft) override;
    void setOpacity(int alpha) override;
    void cutAway(const QRegion& visible) override;
    void removeShape() override;
    void setMovePointer(bool moving) override;
    void showChanged(const QRect& area) override;
    QSize screenSize() const override;
    QList<QRect> screenAreas() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage& m_canvas;
    DisplayPointer& m_pointer;
};
