// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/LayerShellWindow.h"

#include "platform/wayland/LayerPlacement.h"
#include "platform/wayland/LayerShellProtocol.h"
#include "platform/wayland/ShmBuffer.h"
#include "platform/wayland/WaylandConnection.h"

#include <wayland-client.h>

namespace {
constexpr quint32 OverlayLayer = ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
// With the top and left edges anchored, the top and left margins alone set the position.
constexpr quint32 TopLeft = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT;
// Margins count from the output's edge, not from the edge of a panel's zone: the position is
// the desktop's, as the user left it.
constexpr int IgnoreOtherZones = -1;
// The surface takes no keyboard input while merely shown.
constexpr quint32 NoKeyboard = 0;
// While being moved it takes the keyboard, so escape reaches the gesture.
constexpr quint32 WholeKeyboard = 1;

// The configure's width and height are ignored: the surface keeps the size it set.
void layerConfigure(void* data, zwlr_layer_surface_v1*, quint32 serial, quint32, quint32)
{
    static_cast<LayerShellWindow*>(data)->configured(serial);
}

void layerClosed(void* data, zwlr_layer_surface_v1*)
{
    static_cast<LayerShellWindow*>(data)->closed();
}

// Listeners live for the whole program, as the proxies they are attached to keep pointing at them.
const zwlr_layer_surface_v1_listener layerListener{layerConfigure, layerClosed};

void surfaceEnter(void*, wl_surface*, wl_output*) {}
void surfaceLeave(void*, wl_surface*, wl_output*) {}
// Each event a surface can send gets a handler, even one that does nothing.
const wl_surface_listener surfaceListener = [] {
    wl_surface_listener l{};
    l.enter = surfaceEnter;
    l.leave = surfaceLeave;
    return l;
}();
} // namespace

LayerShellWindow::LayerShellWindow(WaylandConnection& connection, const QImage& canvas,
                                   DisplayPointer& pointer)
    : m_connection(connection)
    , m_canvas(canvas)
    , m_gesture(pointer)
{
    // One empty region serves every surface made later: as input region it lets clicks through to
    // what lies below. The destructor frees it.
    m_emptyRegion = wl_compositor_create_region(connection.compositor());
    connect(&connection, &WaylandConnection::outputsChanged, this,
            &LayerShellWindow::outputsChanged);
    connect(&connection, &WaylandConnection::pointerEntered, this,
            &LayerShellWindow::pointerEntered);
    connect(&connection, &WaylandConnection::pointerMoved, this, &LayerShellWindow::pointerMoved);
    connect(&connection, &WaylandConnection::buttonChanged, this, &LayerShellWindow::buttonChanged);
    connect(&connection, &WaylandConnection::escapePressed, this, &LayerShellWindow::escapePressed);
}

LayerShellWindow::~LayerShellWindow()
{
    destroySurface();
    wl_region_destroy(m_emptyRegion);
    // Flushed so the destroy requests reach the compositor before this object goes.
    m_connection.flush();
}

quintptr LayerShellWindow::windowId()
{
    // 0 while no surface exists; the id changes each time the surface is made anew.
    return m_surface ? wl_proxy_get_id(reinterpret_cast<wl_proxy*>(m_surface)) : 0;
}

void LayerShellWindow::startMove()
{
    if (!m_surface)
        return;
    // Armed before setInput, which reads armed() to take the whole surface and the keyboard.
    m_gesture.arm();
    setInput();
    wl_surface_commit(m_surface);
    m_connection.flush();
}

void LayerShellWindow::showOnTop(const QRect& geometry)
{
    m_position = geometry.topLeft();
    m_shown = true;
    // The same size keeps the surface and only moves it.
    if (geometry.size() != m_size) {
        m_size = geometry.size();
        // A layer surface changes its size through a new configure; a new surface is simpler
        // and as quick.
        destroySurface();
    }
    if (!m_surface)
        createSurface();
    else
        place();
}

void LayerShellWindow::hideWindow()
{
    m_shown = false;
    destroySurface();
    m_connection.flush();
}

void LayerShellWindow::createSurface()
{
    const QList<QRect> areas = m_connection.outputAreas();
    QList<int> refused;
    for (int i = 0; i < areas.size(); ++i) {
        // Refusals are kept by output name; outputFor takes indices, so they are turned into
        // indices here.
        if (m_refused.contains(m_connection.outputName(i)))
            refused.append(i);
    }
    const int output = LayerPlacement::outputFor(m_position, areas, refused);
    // No output left: the next one announced gets the display.
    if (output < 0 || m_size.isEmpty())
        return;
    m_outputName = m_connection.outputName(output);
    m_surface = wl_compositor_create_surface(m_connection.compositor());
    wl_surface_add_listener(m_surface, &surfaceListener, this);
    // Buffers and buffer scale are set before the first commit, so the first picture already has
    // the output's scale.
    useScale(m_connection.bufferScale(output));
    m_layerSurface = zwlr_layer_shell_v1_get_layer_surface(m_connection.layerShell(), m_surface,
                                                           m_connection.output(output),
                                                           OverlayLayer, "glintora-display");
    zwlr_layer_surface_v1_add_listener(m_layerSurface, &layerListener, this);
    zwlr_layer_surface_v1_set_size(m_layerSurface, quint32(m_size.width()),
                                   quint32(m_size.height()));
    zwlr_layer_surface_v1_set_anchor(m_layerSurface, TopLeft);
    zwlr_layer_surface_v1_set_exclusive_zone(m_layerSurface, IgnoreOtherZones);
    const QRect area = areas[output];
    const QPoint margins = LayerPlacement::margins(m_position, m_size, area);
    // Arguments go top, right, bottom, left; with the top-left anchor only top and left count.
    zwlr_layer_surface_v1_set_margin(m_layerSurface, margins.y(), 0, 0, margins.x());
    // Where the surface's (0, 0) lies on the desktop; place() and desktopPoint() work from it.
    m_surfaceOrigin = area.topLeft() + margins;
    setInput();
    // The first commit carries no picture: the compositor answers it with a configure.
    wl_surface_commit(m_surface);
    m_connection.flush();
}

void LayerShellWindow::destroySurface()
{
    if (m_layerSurface)
        zwlr_layer_surface_v1_destroy(m_layerSurface);
    if (m_surface)
        wl_surface_destroy(m_surface);
    m_layerSurface = nullptr;
    m_surface = nullptr;
    // present() draws nothing until the new surface is configured.
    m_configured = false;
    m_outputName = 0;
    // Damage kept for the old buffers means nothing to a new surface; configured() draws
    // everything anyway.
    m_pendingDamage = QRect();
}

void LayerShellWindow::configured(quint32 serial)
{
    // Each configure is acknowledged, then the whole picture drawn, as a surface just configured
    // may show nothing yet.
    zwlr_layer_surface_v1_ack_configure(m_layerSurface, serial);
    m_configured = true;
    present(QRect(QPoint(0, 0), m_size));
}

void LayerShellWindow::closed()
{
    // Its output went, or the compositor wanted the space: on another output, never gone.
    m_refused.append(m_outputName);
    // With this output refused, createSurface picks another; with none left it makes no surface.
    destroySurface();
    if (m_shown)
        createSurface();
}

void LayerShellWindow::outputsChanged()
{
    // Our output is found by name, since indices shift when an output goes.
    const QList<QRect> areas = m_connection.outputAreas();
    int ours = -1;
    QList<quint32> announced;
    for (int i = 0; i < areas.size(); ++i) {
        announced.append(m_connection.outputName(i));
        if (m_connection.outputName(i) == m_outputName)
            ours = i;
    }
    // A refusal lasts as long as the output that refused.
    m_refused.removeIf([&](quint32 name) { return !announced.contains(name); });
    // Our output is gone, so the surface goes; it is made anew below when the display is shown.
    if (m_surface && ours < 0)
        destroySurface();
    // The output it is on took another scale: sharp again at once.
    if (m_surface && m_connection.bufferScale(ours) != m_picture.scale()) {
        useScale(m_connection.bufferScale(ours));
        present(QRect(QPoint(0, 0), m_size));
    }
    if (!m_shown)
        return;
    if (!m_surface)
        createSurface();
    else
        place();
}

void LayerShellWindow::place()
{
    if (!m_surface)
        return;
    const QList<QRect> areas = m_connection.outputAreas();
    // Refusals are not passed here: when the nearest output is a refused one, the surface stays
    // where it is.
    const int output = LayerPlacement::outputFor(m_position, areas);
    // Another output: a layer surface stays on the one it was made for.
    if (output >= 0 && m_connection.outputName(output) != m_outputName &&
        !m_refused.contains(m_connection.outputName(output))) {
        destroySurface();
        createSurface();
        return;
    }
    // Our output is found by name to get its current area.
    for (int i = 0; i < areas.size(); ++i) {
        if (m_connection.outputName(i) != m_outputName)
            continue;
        const QPoint margins = LayerPlacement::margins(m_position, m_size, areas[i]);
        // An unchanged origin needs no commit.
        if (areas[i].topLeft() + margins == m_surfaceOrigin)
            return;
        zwlr_layer_surface_v1_set_margin(m_layerSurface, margins.y(), 0, 0, margins.x());
        m_surfaceOrigin = areas[i].topLeft() + margins;
        wl_surface_commit(m_surface);
        m_connection.flush();
        return;
    }
}

void LayerShellWindow::moveTo(const QPoint& topLeft)
{
    m_position = topLeft;
    place();
}

void LayerShellWindow::setInput()
{
    if (!m_surface)
        return;
    // While a move is armed the whole surface takes pointer and keyboard; otherwise the empty
    // region lets every click through.
    const bool moving = m_gesture.armed();
    // Null: the whole surface.
    wl_surface_set_input_region(m_surface, moving ? nullptr : m_emptyRegion);
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_layerSurface,
                                                     moving ? WholeKeyboard : NoKeyboard);
}

void LayerShellWindow::setOpacity(int alpha)
{
    // The same alpha needs no new picture.
    if (alpha == m_picture.opacity())
        return;
    m_picture.setOpacity(alpha);
    present(QRect(QPoint(0, 0), m_size));
}

void LayerShellWindow::cutAway(const QRegion& visible)
{
    m_picture.setShape(visible);
    present(QRect(QPoint(0, 0), m_size));
}

void LayerShellWindow::removeShape()
{
    m_picture.setShape(std::nullopt);
    present(QRect(QPoint(0, 0), m_size));
}

void LayerShellWindow::setMovePointer(bool)
{
    // The compositor keeps its own pointer over the surface: no cursor theme is loaded for a
    // drag of a second.
}

void LayerShellWindow::showChanged(const QRect& area)
{
    present(area);
}

void LayerShellWindow::useScale(int scale)
{
    const QSize pixels = m_size * scale;
    // Both buffers are remade when the scale or the size differ; otherwise kept. Example: a 100x20
    // display at scale 2 needs 200x40 buffers.
    if (scale != m_picture.scale() || !m_buffers[0] || m_buffers[0]->image().size() != pixels) {
        m_picture.setScale(scale);
        for (auto& b : m_buffers) {
            // A change that came while both were on screen goes out with the first back.
            b = ShmBuffer::make(m_connection.shm(), pixels, [this] {
                if (!m_pendingDamage.isEmpty())
                    present(m_pendingDamage);
            });
        }
    }
    // Surfaces older than version 3 know only buffers of scale 1.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_surface)) >= 3)
        wl_surface_set_buffer_scale(m_surface, scale);
}

ShmBuffer* LayerShellWindow::freeBuffer()
{
    // The first buffer the compositor does not hold; null when both are held.
    for (auto& b : m_buffers) {
        if (b && !b->busy())
            return b.get();
    }
    return nullptr;
}

void LayerShellWindow::present(const QRect& area)
{
    // Damage is in surface coordinates, clipped to the surface, whatever the buffer scale.
    const QRect damage = LayerPicture::damage(area, m_size);
    // Nothing may be attached before the first configure; changes made earlier are covered by the
    // full picture configured() draws.
    if (!m_surface || !m_configured || damage.isEmpty())
        return;
    ShmBuffer* buffer = freeBuffer();
    if (!buffer) {
        // Both are on screen still: this picture goes with the next change.
        m_pendingDamage |= damage;
        return;
    }
    // The whole canvas is painted, but only the union is reported. Example: pending (0,0 10x10)
    // and new (20,0 5x5) report (0,0 25x10).
    const QRect all = damage.united(m_pendingDamage);
    m_pendingDamage = QRect();
    m_picture.paint(m_canvas, buffer->image());
    wl_surface_attach(m_surface, buffer->buffer(), 0, 0);
    wl_surface_damage(m_surface, all.x(), all.y(), all.width(), all.height());
    // The buffer counts as busy until the compositor releases it.
    buffer->attached();
    wl_surface_commit(m_surface);
    m_connection.flush();
}

QSize LayerShellWindow::screenSize() const
{
    const QList<QRect> areas = m_connection.outputAreas();
    // Off every output the nearest one answers; an empty size when there is none.
    const int output = LayerPlacement::outputFor(m_position, areas);
    return output >= 0 ? areas[output].size() : QSize();
}

QList<QRect> LayerShellWindow::screenAreas() const
{
    // No output is primary on Wayland: the first announced stands for it.
    QList<QRect> areas = m_connection.outputAreas();
    // Outputs with no area yet are dropped.
    areas.removeAll(QRect());
    return areas;
}

QPoint LayerShellWindow::desktopPoint(QPointF surfaceAt) const
{
    // Surface coordinates are logical pixels, so adding the origin gives the desktop point.
    return m_surfaceOrigin + surfaceAt.toPoint();
}

void LayerShellWindow::pointerEntered(quintptr surface, QPointF at)
{
    // Entering any other surface sets inside to false, so its buttons and motion are ignored here.
    m_pointerInside = m_surface && surface == quintptr(m_surface);
    // Kept even outside our surface; a press uses the last position seen.
    m_pointerAt = at;
}

void LayerShellWindow::pointerMoved(QPointF at)
{
    m_pointerAt = at;
    if (m_pointerInside)
        m_gesture.moved(desktopPoint(at));
}

void LayerShellWindow::buttonChanged(Qt::MouseButton button, bool pressed)
{
    // Buttons pressed over other surfaces are no concern of this window.
    if (!m_pointerInside)
        return;
    if (pressed)
        m_gesture.pressed(button, desktopPoint(m_pointerAt));
    else
        m_gesture.released(button);
    // A press or release may end the move; input then goes back to letting clicks through.
    endMoveIfOver();
}

void LayerShellWindow::escapePressed()
{
    m_gesture.escape();
    endMoveIfOver();
}

void LayerShellWindow::endMoveIfOver()
{
    // While the move goes on, the surface keeps taking all input.
    if (m_gesture.armed() || !m_surface)
        return;
    setInput();
    wl_surface_commit(m_surface);
    m_connection.flush();
}
