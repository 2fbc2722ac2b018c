#pragma once

#include "platform/ForegroundWindows.h"

#include <cstdint>

struct _XDisplay;
struct xcb_connection_t;

// The active window of an EWMH window manager (_NET_ACTIVE_WINDOW), its frame from
// _NET_FRAME_EXTENTS and its caption buttons from _NET_WM_ALLOWED_ACTIONS, read on the
// program's own X connection.
class X11ForegroundWindows final : public ForegroundWindows {
public:
    X11ForegroundWindows(_XDisplay* display, xcb_connection_t* connection);
    ForegroundWindow foreground(quintptr self) override;

private:
    ForegroundWindow desktop() const;

    xcb_connection_t* m_connection;
    std::uint32_t m_root;
    QRect m_screen;
    std::uint32_t m_activeWindow = 0;
    std::uint32_t m_frameExtents = 0;
    std::uint32_t m_allowedActions = 0;
    std::uint32_t m_minimize = 0;
    std::uint32_t m_maximizeHorizontally = 0;
    std::uint32_t m_maximizeVertically = 0;
    std::uint32_t m_close = 0;
};
