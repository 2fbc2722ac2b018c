#include "platform/x11/X11ForegroundWindows.h"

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
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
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
    std::array<std::uint32_t*, names.size()> atoms{
        &m_activeWindow,         &m_frameExtents,       &m_allowedActions, &m_minimize,
        &m_maximizeHorizontally, &m_maximizeVertically, &m_close};
    for (size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        *atoms[i] = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
    }
}

ForegroundWindow X11ForegroundWindows::desktop() const
{
    return ForegroundWindow{m_screen, 0, 0};
}

ForegroundWindow X11ForegroundWindows::foreground(quintptr self)
{
    xcb_connection_t* c = m_connection;
    const Reply<xcb_get_property_reply_t> activeReply(xcb_get_property_reply(
        c, askProperty(c, m_root, m_activeWindow, XCB_ATOM_WINDOW, 1), nullptr));
    xcb_window_t active = XCB_WINDOW_NONE;
    eachItem(activeReply.get(), [&](int, std::uint32_t w) { active = w; });
    if (active == XCB_WINDOW_NONE || active == self)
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
    // A window that closed in the meantime leaves the desktop.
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
