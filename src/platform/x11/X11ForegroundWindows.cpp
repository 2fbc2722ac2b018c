// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11ForegroundWindows.h"

#include <QCoreApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_get_property_cookie_t askProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                      xcb_atom_t type, std::uint32_t longs)
{
    return xcb_get_property(c, 0, w, property, type, 0, longs);
}

// The 32-bit items of a property reply; none when the window lacks the property.
template <typename Visit> void eachItem(const xcb_get_property_reply_t* reply, Visit visit)
{
    if (!reply || reply->format != 32)
        return;
    const auto* items = static_cast<const std::uint32_t*>(
        xcb_get_property_value(const_cast<xcb_get_property_reply_t*>(reply)));
    const int count =
        xcb_get_property_value_length(const_cast<xcb_get_property_reply_t*>(reply)) / 4;
    for (int i = 0; i < count; ++i)
        visit(i, items[i]);
}
} // namespace

X11ForegroundWindows::X11ForegroundWindows(Display* display, xcb_connection_t* connection)
    : m_connection(connection)
    , m_root(std::uint32_t(DefaultRootWindow(display)))
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    m_ownBase = setup->resource_id_base;
    m_ownMask = setup->resource_id_mask;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (xcb_screen_iterator_t it = screens; it.rem; xcb_screen_next(&it)) {
        if (it.data->root == m_root)
            m_screen = QRect(0, 0, it.data->width_in_pixels, it.data->height_in_pixels);
    }
    // All names asked at once: one round trip.
    constexpr std::array<std::string_view, 7> names{
        "_NET_ACTIVE_WINDOW",      "_NET_FRAME_EXTENTS",           "_NET_WM_ALLOWED_ACTIONS",
        "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
        "_NET_WM_ACTION_CLOSE"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (size_t i = 0; i < names.size(); ++i)
        cookies[i] =
            xcb_intern_atom(connection, 0, std::uint16_t(names[i].size()), names[i].data());
    // The toolkit selected notices on the root already: a change of the active window is
    // added to them, not put in their place (one selection per client and window).
    const auto rootCookie = xcb_get_window_attributes(connection, m_root);
    std::array<std::uint32_t*, names.size()> atoms{
        &m_activeWindow,         &m_frameExtents,       &m_allowedActions, &m_minimize,
        &m_maximizeHorizontally, &m_maximizeVertically, &m_close};
    for (size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        *atoms[i] = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
    }
    const Reply<xcb_get_window_attributes_reply_t> root(
        xcb_get_window_attributes_reply(connection, rootCookie, nullptr));
    const std::uint32_t rootEvents = root ? root->your_event_mask : 0;
    if (!(rootEvents & XCB_EVENT_MASK_PROPERTY_CHANGE))
        select(m_root, rootEvents | XCB_EVENT_MASK_PROPERTY_CHANGE);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ForegroundWindows::~X11ForegroundWindows()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

ForegroundWindow X11ForegroundWindows::desktop() const
{
    return ForegroundWindow{m_screen, 0, 0};
}

ForegroundWindow X11ForegroundWindows::foreground(quintptr self)
{
    if (m_stale)
        m_known = ask();
    if (m_active == XCB_WINDOW_NONE || m_active == self)
        return desktop();
    return m_known;
}

bool X11ForegroundWindows::isOwn(std::uint32_t window) const
{
    return (window & ~m_ownMask) == m_ownBase;
}

void X11ForegroundWindows::select(std::uint32_t window, std::uint32_t events)
{
    // The window may be gone already: its error is dropped here instead of reaching the
    // toolkit's error output.
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &events);
    xcb_discard_reply(m_connection, cookie.sequence);
}

std::uint32_t X11ForegroundWindows::topLevelOf(std::uint32_t window)
{
    // A reparenting window manager puts the window into frames of its own; the frame that
    // is a child of the root is what moves. Bounded: no window manager nests that deep.
    for (int depth = 0; depth < 16; ++depth) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == m_root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

void X11ForegroundWindows::watch(std::uint32_t active)
{
    if (m_active != XCB_WINDOW_NONE && !isOwn(m_active))
        select(m_active, 0);
    if (m_topLevel != XCB_WINDOW_NONE && m_topLevel != m_active && !isOwn(m_topLevel))
        select(m_topLevel, 0);
    m_active = active;
    m_topLevel = XCB_WINDOW_NONE;
    m_rewatch = false;
    if (active == XCB_WINDOW_NONE)
        return;
    // Selected before its state is asked: a change after the answer comes as a notice.
    if (!isOwn(active))
        select(active, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_topLevel = topLevelOf(active);
    if (m_topLevel != XCB_WINDOW_NONE && m_topLevel != active && !isOwn(m_topLevel))
        select(m_topLevel, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void X11ForegroundWindows::forget(std::uint32_t window)
{
    // Gone windows take their selections with them.
    if (window == m_active)
        m_active = XCB_WINDOW_NONE;
    if (window == m_topLevel)
        m_topLevel = XCB_WINDOW_NONE;
}

bool X11ForegroundWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto watched = [&](std::uint32_t window) {
        return window != XCB_WINDOW_NONE && (window == m_active || window == m_topLevel);
    };
    // Synthetic notices (a window manager's ConfigureNotify after a move) count as well.
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if ((e->window == m_root && e->atom == m_activeWindow) ||
            (e->window == m_active && (e->atom == m_frameExtents || e->atom == m_allowedActions)))
            m_stale = true;
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (e->window == m_root && e->event == m_root) {
            m_screen = QRect(0, 0, e->width, e->height);
            m_stale = true;
        }
        if (watched(e->window))
            m_stale = true;
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (watched(e->window)) {
            m_stale = true;
            m_rewatch = true;
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (watched(e->window)) {
            forget(e->window);
            m_stale = true;
            m_rewatch = true;
        }
        break;
    }
    default:
        break;
    }
    // The toolkit handles the same notices for its own windows.
    return false;
}

ForegroundWindow X11ForegroundWindows::ask()
{
    // Notices that come in from here on are about what changed after this answer.
    m_stale = false;
    xcb_connection_t* c = m_connection;
    const Reply<xcb_get_property_reply_t> activeReply(xcb_get_property_reply(
        c, askProperty(c, m_root, m_activeWindow, XCB_ATOM_WINDOW, 1), nullptr));
    xcb_window_t active = XCB_WINDOW_NONE;
    eachItem(activeReply.get(), [&](int, std::uint32_t w) { active = w; });
    if (active != m_active || m_rewatch)
        watch(active);
    if (active == XCB_WINDOW_NONE)
        return desktop();

    // Everything else about the window in one round trip.
    const auto geometryCookie = xcb_get_geometry(c, active);
    const auto originCookie = xcb_translate_coordinates(c, active, m_root, 0, 0);
    const auto extentsCookie = askProperty(c, active, m_frameExtents, XCB_ATOM_CARDINAL, 4);
    const auto actionsCookie = askProperty(c, active, m_allowedActions, XCB_ATOM_ATOM, 64);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, geometryCookie, nullptr));
    const Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, originCookie, nullptr));
    const Reply<xcb_get_property_reply_t> extents(
        xcb_get_property_reply(c, extentsCookie, nullptr));
    const Reply<xcb_get_property_reply_t> actions(
        xcb_get_property_reply(c, actionsCookie, nullptr));
    // A window that closed in the meantime leaves the desktop until the window manager names
    // the next one.
    if (!geometry || !origin)
        return desktop();

    std::array<int, 4> frame{}; // left, right, top, bottom
    eachItem(extents.get(), [&](int i, std::uint32_t v) {
        if (i < 4)
            frame[size_t(i)] = int(v);
    });
    bool resizable = false;
    bool closable = false;
    eachItem(actions.get(), [&](int, std::uint32_t a) {
        resizable = resizable || a == m_minimize || a == m_maximizeHorizontally ||
                    a == m_maximizeVertically;
        closable = closable || a == m_close;
    });
    ForegroundWindow w;
    w.frame = QRect(origin->dst_x - frame[0], origin->dst_y - frame[2],
                    geometry->width + frame[0] + frame[1], geometry->height + frame[2] + frame[3]);
    w.titleBarHeight = frame[2];
    w.captionButtons = (resizable ? 2 : 0) + (closable ? 1 : 0);
    return w;
}
