#pragma once

#include "indicators/OsdWindow.h"

#include <QImage>
#include <QWidget>

class OsdMouse;

// The on-screen display's window: frameless, above every other window, outside the window
// manager's care, never focused, not in the taskbar. It shows its canvas pixel for pixel and
// hands the mouse to the display's rules.
class frmOSD final : public QWidget, public OsdWindow {
    Q_OBJECT
public:
    frmOSD(const QImage& canvas, OsdMouse& mouse);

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
    OsdMouse& m_mouse;
};
