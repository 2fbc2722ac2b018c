// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandConnection.h"

#include "platform/wayland/LayerShellProtocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>

#include <unistd.h>

namespace {
// The versions whose events are all handled below: a newer one would send events that have
// no handler here.
constexpr quint32 CompositorVersion = 3;
constexpr quint32 ShmVersion = 1;
constexpr quint32 LayerShellVersion = 1;
constexpr quint32 SeatVersion = 1;
constexpr quint32 OutputVersion = 2;
constexpr quint32 XdgOutputVersion = 1;
// evdev codes, as wl_pointer and wl_keyboard send them.
constexpr quint32 ButtonLeft = 0x110;
constexpr quint32 ButtonRight = 0x111;
constexpr quint32 ButtonMiddle = 0x112;
constexpr quint32 KeyEscape = 1;

// Only these three evdev codes become Qt buttons. Any other code gives NoButton, and pointerButton
// drops those presses.
Qt::MouseButton qtButton(quint32 button)
{
    switch (button) {
    case ButtonLeft:
        return Qt::LeftButton;
    case ButtonRight:
        return Qt::RightButton;
    case ButtonMiddle:
        return Qt::MiddleButton;
    default:
        return Qt::NoButton;
    }
}
} // namespace

// One for each wl_output global. The global's name is kept so that globalRemove can find the
// output again.
struct WaylandConnection::Output {
    WaylandConnection* connection = nullptr;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    quint32 name = 0;
    // wlroots leaves wl_output's position at 0, 0: the place on the desktop is xdg-output's.
    QPoint position;
    QSize size;
    // Physical pixels per desktop pixel, as the output last announced it.
    int scale = 1;
    // The scale event lands here, and outputDone copies it into scale only when the two differ. If
    // 2 is announced while scale is 1, done copies 2 and emits; a later done that still says 2
    // emits nothing.
    int announcedScale = 1;
    // Announced with every detail at least once.
    bool done = false;

    // Empty until the first xdg-output done. An output that is not yet announced still takes its
    // place in outputAreas, so index i there stays index i of output(), bufferScale() and
    // outputName().
    QRect area() const { return done ? QRect(position, size) : QRect(); }
    void watchPlace(zxdg_output_manager_v1* manager);
    // The xdg-output was made from the wl_output, so it goes first.
    void destroy()
    {
        if (xdgOutput)
            zxdg_output_v1_destroy(xdgOutput);
        wl_output_destroy(output);
    }
};

struct WaylandConnection::Listeners {
    // Each singleton is bound once, from the first offer, at the lower of the offered and the
    // wanted version: a wl_compositor offered at version 6 is bound at 3. Every wl_output offer is
    // bound, each as its own Output.
    static void global(void* data, wl_registry* registry, quint32 name, const char* interface,
                       quint32 version)
    {
        auto* c = static_cast<WaylandConnection*>(data);
        const auto bind = [&](const wl_interface* kind, quint32 wanted) {
            return wl_registry_bind(registry, name, kind, qMin(version, wanted));
        };
        if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !c->m_compositor) {
            c->m_compositor =
                static_cast<wl_compositor*>(bind(&wl_compositor_interface, CompositorVersion));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !c->m_shm) {
            c->m_shm = static_cast<wl_shm*>(bind(&wl_shm_interface, ShmVersion));
            wl_shm_add_listener(c->m_shm, &shmListener, c);
        } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 &&
                   !c->m_layerShell) {
            c->m_layerShell = static_cast<zwlr_layer_shell_v1*>(
                bind(&zwlr_layer_shell_v1_interface, LayerShellVersion));
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !c->m_seat) {
            c->m_seat = static_cast<wl_seat*>(bind(&wl_seat_interface, SeatVersion));
            wl_seat_add_listener(c->m_seat, &seatListener, c);
        } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
            c->addOutput(name, version);
        } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 &&
                   !c->m_xdgOutputs) {
            // The manager can be announced after some outputs. Outputs already listed get their
            // xdg-output here, and later ones get it in addOutput.
            c->m_xdgOutputs = static_cast<zxdg_output_manager_v1*>(
                bind(&zxdg_output_manager_v1_interface, XdgOutputVersion));
            for (const auto& o : std::as_const(c->m_outputs))
                o->watchPlace(c->m_xdgOutputs);
        }
    }
    static void globalRemove(void* data, wl_registry*, quint32 name)
    {
        static_cast<WaylandConnection*>(data)->removeGlobal(name);
    }

    static void shmFormat(void*, wl_shm*, quint32) {}

    static void seatCapabilities(void* data, wl_seat*, quint32 capabilities)
    {
        static_cast<WaylandConnection*>(data)->seatCapabilities(capabilities);
    }
    static void seatName(void*, wl_seat*, const char*) {}

    static void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                               const char*, const char*, int32_t)
    {
    }
    static void outputMode(void*, wl_output*, quint32, int32_t, int32_t, int32_t) {}
    // Emits outputsChanged only on a change of scale. Position and size changes are reported by
    // xdgDone.
    static void outputDone(void* data, wl_output*)
    {
        auto* o = static_cast<Output*>(data);
        if (o->announcedScale == o->scale)
            return;
        o->scale = o->announcedScale;
        Q_EMIT o->connection->outputsChanged();
    }
    static void outputScale(void* data, wl_output*, int32_t factor)
    {
        static_cast<Output*>(data)->announcedScale = qMax(1, factor);
    }

    static void xdgPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
    {
        static_cast<Output*>(data)->position = QPoint(x, y);
    }
    static void xdgSize(void* data, zxdg_output_v1*, int32_t width, int32_t height)
    {
        static_cast<Output*>(data)->size = QSize(width, height);
    }
    // Emits on every xdg-output done, whether or not the position or size changed.
    static void xdgDone(void* data, zxdg_output_v1*)
    {
        auto* o = static_cast<Output*>(data);
        o->done = true;
        Q_EMIT o->connection->outputsChanged();
    }

    // The surface goes out as an integer, so a receiver can compare it with its own wl_surface
    // pointer. The coordinates are relative to that surface.
    static void pointerEnter(void* data, wl_pointer*, quint32, wl_surface* surface, wl_fixed_t x,
                             wl_fixed_t y)
    {
        Q_EMIT static_cast<WaylandConnection*>(data)->pointerEntered(
            quintptr(surface), QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)));
    }
    static void pointerLeave(void*, wl_pointer*, quint32, wl_surface*) {}
    static void pointerMotion(void* data, wl_pointer*, quint32, wl_fixed_t x, wl_fixed_t y)
    {
        Q_EMIT static_cast<WaylandConnection*>(data)->pointerMoved(
            QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)));
    }
    static void pointerButton(void* data, wl_pointer*, quint32, quint32, quint32 button,
                              quint32 state)
    {
        const Qt::MouseButton b = qtButton(button);
        if (b != Qt::NoButton)
            Q_EMIT static_cast<WaylandConnection*>(data)->buttonChanged(
                b, state == WL_POINTER_BUTTON_STATE_PRESSED);
    }
    static void pointerAxis(void*, wl_pointer*, quint32, quint32, wl_fixed_t) {}

    static void keyboardKeymap(void*, wl_keyboard*, quint32, int32_t fd, quint32)
    {
        // Only Esc matters, by its code: the keymap is not read.
        ::close(fd);
    }
    static void keyboardEnter(void*, wl_keyboard*, quint32, wl_surface*, wl_array*) {}
    static void keyboardLeave(void*, wl_keyboard*, quint32, wl_surface*) {}
    // Escape presses are the only keys reported. Releases and every other key are dropped.
    static void keyboardKey(void* data, wl_keyboard*, quint32, quint32, quint32 key, quint32 state)
    {
        if (key == KeyEscape && state == WL_KEYBOARD_KEY_STATE_PRESSED)
            Q_EMIT static_cast<WaylandConnection*>(data)->escapePressed();
    }
    static void keyboardModifiers(void*, wl_keyboard*, quint32, quint32, quint32, quint32, quint32)
    {
    }

    static const wl_registry_listener registryListener;
    static const wl_shm_listener shmListener;
    static const wl_seat_listener seatListener;
    static const wl_output_listener outputListener;
    static const wl_pointer_listener pointerListener;
    static const wl_keyboard_listener keyboardListener;
    static const zxdg_output_v1_listener xdgOutputListener;
};

// Only the three events handled here are set. Any other field stays null.
const zxdg_output_v1_listener WaylandConnection::Listeners::xdgOutputListener = [] {
    zxdg_output_v1_listener l{};
    l.logical_position = xdgPosition;
    l.logical_size = xdgSize;
    l.done = xdgDone;
    return l;
}();

// Filled by name: libwayland's newer headers add events that the versions bound here never
// send, and those stay null.
const wl_registry_listener WaylandConnection::Listeners::registryListener = [] {
    wl_registry_listener l{};
    l.global = global;
    l.global_remove = globalRemove;
    return l;
}();
const wl_shm_listener WaylandConnection::Listeners::shmListener = [] {
    wl_shm_listener l{};
    l.format = shmFormat;
    return l;
}();
const wl_seat_listener WaylandConnection::Listeners::seatListener = [] {
    wl_seat_listener l{};
    l.capabilities = seatCapabilities;
    l.name = seatName;
    return l;
}();
const wl_output_listener WaylandConnection::Listeners::outputListener = [] {
    wl_output_listener l{};
    l.geometry = outputGeometry;
    l.mode = outputMode;
    l.done = outputDone;
    l.scale = outputScale;
    return l;
}();
const wl_pointer_listener WaylandConnection::Listeners::pointerListener = [] {
    wl_pointer_listener l{};
    l.enter = pointerEnter;
    l.leave = pointerLeave;
    l.motion = pointerMotion;
    l.button = pointerButton;
    l.axis = pointerAxis;
    return l;
}();
const wl_keyboard_listener WaylandConnection::Listeners::keyboardListener = [] {
    wl_keyboard_listener l{};
    l.keymap = keyboardKeymap;
    l.enter = keyboardEnter;
    l.leave = keyboardLeave;
    l.key = keyboardKey;
    l.modifiers = keyboardModifiers;
    return l;
}();

// Does nothing when the output already has its xdg-output, or when no manager has been bound yet.
void WaylandConnection::Output::watchPlace(zxdg_output_manager_v1* manager)
{
    if (xdgOutput || !manager)
        return;
    xdgOutput = zxdg_output_manager_v1_get_xdg_output(manager, output);
    zxdg_output_v1_add_listener(xdgOutput, &Listeners::xdgOutputListener, this);
}

// Each failure path writes into *whyNot, so callers pass a valid pointer. When the result is null,
// the unique_ptr destroys the partial connection, and with it the display.
std::unique_ptr<WaylandConnection> WaylandConnection::open(QString* whyNot)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        *whyNot = QStringLiteral("no Wayland compositor answers");
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> c(new WaylandConnection(display));
    // The globals, then what the outputs and the seat say about themselves.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        *whyNot = QStringLiteral("the Wayland compositor broke the connection");
        return nullptr;
    }
    // The seat is not required here: without one, the pointer and the keyboard are simply never
    // created.
    if (!c->m_layerShell || !c->m_compositor || !c->m_shm || !c->m_xdgOutputs) {
        *whyNot =
            QStringLiteral("the Wayland compositor offers no layer shell "
                           "(zwlr_layer_shell_v1) or no output places (zxdg_output_manager_v1)");
        return nullptr;
    }
    // Each time the display's socket becomes readable, dispatch runs in the Qt event loop.
    c->m_notifier =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    connect(c->m_notifier.get(), &QSocketNotifier::activated, c.get(),
            &WaylandConnection::dispatch);
    return c;
}

WaylandConnection::WaylandConnection(wl_display* display)
    : m_display(display)
{
    m_registry = wl_display_get_registry(display);
    wl_registry_add_listener(m_registry, &Listeners::registryListener, this);
}

WaylandConnection::~WaylandConnection()
{
    // Goes first, so that no dispatch can run while the objects below are being destroyed.
    m_notifier.reset();
    // Disconnecting frees what the compositor held for us; the proxies go with the display.
    for (const auto& o : std::as_const(m_outputs))
        o->destroy();
    if (m_xdgOutputs)
        zxdg_output_manager_v1_destroy(m_xdgOutputs);
    if (m_pointer)
        wl_pointer_destroy(m_pointer);
    if (m_keyboard)
        wl_keyboard_destroy(m_keyboard);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_layerShell)
        zwlr_layer_shell_v1_destroy(m_layerShell);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

// prepare_read fails while events are already queued. Those events are then only dispatched, and
// the socket is read on the next activation.
void WaylandConnection::dispatch()
{
    if (m_lost)
        return;
    // One reader on this connection, on this thread: nothing can come between the two.
    if (wl_display_prepare_read(m_display) == 0)
        wl_display_read_events(m_display);
    // Any dispatch failure or protocol error ends the connection for good. m_lost stops later
    // dispatch and flush calls, and the disabled notifier stops further activations.
    if (wl_display_dispatch_pending(m_display) < 0 || wl_display_get_error(m_display) != 0) {
        m_lost = true;
        m_notifier->setEnabled(false);
        Q_EMIT lost();
        return;
    }
    // Sends whatever requests the event handlers just queued.
    flush();
}

void WaylandConnection::flush()
{
    if (!m_lost)
        wl_display_flush(m_display);
}

// The listener gets the raw Output pointer. It stays valid while the shared_ptr is held in
// m_outputs, and that lasts until removeGlobal or the destructor.
void WaylandConnection::addOutput(quint32 name, quint32 version)
{
    auto o = std::make_shared<Output>();
    o->connection = this;
    o->name = name;
    o->output = static_cast<wl_output*>(
        wl_registry_bind(m_registry, name, &wl_output_interface, qMin(version, OutputVersion)));
    wl_output_add_listener(o->output, &Listeners::outputListener, o.get());
    // Does nothing until the xdg-output manager is bound; the global handler catches this output
    // up later.
    o->watchPlace(m_xdgOutputs);
    m_outputs.append(o);
}

// Only outputs are searched. The removal of any other global (the seat, the shm, the compositor)
// is ignored here.
void WaylandConnection::removeGlobal(quint32 name)
{
    for (int i = 0; i < m_outputs.size(); ++i) {
        if (m_outputs[i]->name != name)
            continue;
        m_outputs[i]->destroy();
        m_outputs.removeAt(i);
        Q_EMIT outputsChanged();
        return;
    }
}

// Creates or destroys the pointer and the keyboard as the seat gains or loses each capability.
// When both are already in step, nothing is done.
void WaylandConnection::seatCapabilities(quint32 capabilities)
{
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (pointer && !m_pointer) {
        m_pointer = wl_seat_get_pointer(m_seat);
        wl_pointer_add_listener(m_pointer, &Listeners::pointerListener, this);
    } else if (!pointer && m_pointer) {
        wl_pointer_destroy(m_pointer);
        m_pointer = nullptr;
    }
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (keyboard && !m_keyboard) {
        m_keyboard = wl_seat_get_keyboard(m_seat);
        wl_keyboard_add_listener(m_keyboard, &Listeners::keyboardListener, this);
    } else if (!keyboard && m_keyboard) {
        wl_keyboard_destroy(m_keyboard);
        m_keyboard = nullptr;
    }
}

// Keeps the order of m_outputs, which is the order in which the outputs were announced, minus any
// that were removed.
QList<QRect> WaylandConnection::outputAreas() const
{
    QList<QRect> areas;
    for (const auto& o : m_outputs)
        areas.append(o->area());
    return areas;
}

wl_output* WaylandConnection::output(int index) const
{
    // Null for an index out of range.
    return index >= 0 && index < m_outputs.size() ? m_outputs[index]->output : nullptr;
}

// A buffer scale needs wl_compositor version 3 or later. Because binding takes the lower of the
// offered version and 3, a compositor that offers only 2 gets 1 for every output.
int WaylandConnection::bufferScale(int index) const
{
    // Older compositors take every buffer at one pixel per desktop pixel.
    if (!m_compositor || wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_compositor)) < 3)
        return 1;
    // Falls back to 1 for an index out of range.
    return index >= 0 && index < m_outputs.size() ? m_outputs[index]->scale : 1;
}

// Returns 0 for an index out of range.
quint32 WaylandConnection::outputName(int index) const
{
    return index >= 0 && index < m_outputs.size() ? m_outputs[index]->name : 0;
}
