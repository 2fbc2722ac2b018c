// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DisplayWindow.h"
#include "platform/wayland/LayerPicture.h"
#include "platform/wayland/MoveGesture.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <array>
#include <memory>

class ShmBuffer;
class WaylandConnection;
struct wl_region;
struct wl_surface;
struct zwlr_layer_surface_v1;

// The display on a Wayland compositor with the layer shell: a surface on the overlay layer,
// anchored at the top left of the output its position falls on and placed there by margins,
// taking no keyboard and, with an empty input region, no pointer: clicks go to the window
// below. Only the move mode, started from the tray menu, gives it the pointer and the
// keyboard until the next left-button release.
class LayerShellWindow final : public QObject, public DisplayWindow {
    Q_OBJECT
public:
    LayerShellWindow(WaylandConnection& connection, const QImage& canvas, DisplayPointer& pointer);
    ~LayerShellWindow() override;

    quintptr windowId() override;
    void showOnTop(const QRect& geometry) override;
    void hideWindow() override;
    QRect frameGeometry() const override { return QRect(m_position, m_size); }
    void moveTo(const QPoint& topLeft) override;
    void setOpacity(int alpha) override;
    void cutAway(const QRegion& visible) override;
    void removeShape() override;
    void setMovePointer(bool moving) override;
    void showChanged(const QRect& area) override;
    QSize screenSize() const override;
    QList<QRect> screenAreas() const override;
    void startMove() override;

    // For the layer surface's events.
    void configured(quint32 serial);
    void closed();

private:
    void createSurface();
    void destroySurface();
    void outputsChanged();
    // Margins (and the output, where the position moved to another) for m_position.
    void place();
    // The input the surface takes: none, or everything while it is being moved.
    void setInput();
    void present(const QRect& area);
    // Buffers of the output's scale for the surface, which shows them at its desktop size.
    void useScale(int scale);
    ShmBuffer* freeBuffer();
    void pointerEntered(quintptr surface, QPointF at);
    void pointerMoved(QPointF at);
    void buttonChanged(Qt::MouseButton button, bool pressed);
    void escapePressed();
    // The move mode ended: clicks go through again.
    void endMoveIfOver();
    QPoint desktopPoint(QPointF surfaceAt) const;

    WaylandConnection& m_connection;
    const QImage& m_canvas;
    MoveGesture m_gesture;
    LayerPicture m_picture;
    QPoint m_position;
    QSize m_size;
    bool m_shown = false;
    wl_surface* m_surface = nullptr;
    zwlr_layer_surface_v1* m_layerSurface = nullptr;
    wl_region* m_emptyRegion = nullptr;
    // The compositor's name of the output the surface is on, and outputs that closed it.
    quint32 m_outputName = 0;
    QList<quint32> m_refused;
    // The top left of the surface as last committed, on the desktop.
    QPoint m_surfaceOrigin;
    bool m_configured = false;
    bool m_pointerInside = false;
    // Where the pointer is on the surface.
    QPointF m_pointerAt;
    QRect m_pendingDamage;
    std::array<std::unique_ptr<ShmBuffer>, 2> m_buffers;
};
