// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11WindowStacking.h"

#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// Whether `notice` tells of another window that may have come over `watched`. Raising the
// watched window again costs one request and no answer; finding out whether it is covered
// would cost a question about the whole stacking order.
bool covers(const xcb_generic_event_t* notice, std::uint32_t watched)
{
    // Synthetic notices (a window manager's ConfigureNotify after a move) count as well.
    switch (notice->response_type & 0x7f) {
    case XCB_MAP_NOTIFY: {
        // A window comes up above every sibling unless it was lowered before.
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(notice);
        return e->window != watched;
    }
    case XCB_CONFIGURE_NOTIFY: {
        // Moved, resized or restacked. The sibling it now lies on tells nothing when windows
        // that are not mapped lie between it and the watched one.
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(notice);
        return e->window != watched;
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(notice);
        return e->window != watched && e->place == XCB_PLACE_ON_TOP;
    }
    default:
        return false;
    }
}
} // namespace

X11WindowStacking::X11WindowStacking(Display* display)
{
    int screenNumber = 0;
    m_connection = xcb_connect(DisplayString(display), &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, screens.data->root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(m_connection);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                   QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11WindowStacking::readNotices);
}

X11WindowStacking::~X11WindowStacking()
{
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

void X11WindowStacking::raise(quintptr window)
{
    if (!m_notifier || window == 0)
        return;
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_connection, std::uint32_t(window), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // Now, not whenever the toolkit next sends what it has gathered.
    xcb_flush(m_connection);
}

void X11WindowStacking::readNotices()
{
    bool covered = false;
    while (xcb_generic_event_t* notice = xcb_poll_for_event(m_connection)) {
        covered = covered || (m_watched != 0 && covers(notice, m_watched));
        std::free(notice);
    }
    // A server that went away sends nothing more.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
    if (covered)
        Q_EMIT this->covered();
}
