// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ForegroundWindows.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>

struct _XDisplay;
struct xcb_connection_t;

// The active window of an EWMH window manager (_NET_ACTIVE_WINDOW), its frame from
// _NET_FRAME_EXTENTS and its caption buttons from _NET_WM_ALLOWED_ACTIONS, read on the
// program's own X connection. The answer is kept: the server's notices of a change of the
// active window, of its geometry, frame, allowed actions or of its window manager frame make
// it stale, so that asking while nothing changed sends nothing to the server.
class X11ForegroundWindows final : public ForegroundWindows, private QAbstractNativeEventFilter {
public:
    X11ForegroundWindows(_XDisplay* display, xcb_connection_t* connection);
    ~X11ForegroundWindows() override;
    ForegroundWindow foreground(quintptr self) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    ForegroundWindow desktop() const;
    // Asks the server: the active window and everything about it.
    ForegroundWindow ask();
    // Notices of the active window and its top-level ancestor, and none of the last ones.
    void watch(std::uint32_t active);
    void select(std::uint32_t window, std::uint32_t events);
    std::uint32_t topLevelOf(std::uint32_t window);
    // Windows of this program get their notices from the toolkit's own selection already.
    bool isOwn(std::uint32_t window) const;
    void forget(std::uint32_t window);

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
    std::uint32_t m_ownBase = 0;
    std::uint32_t m_ownMask = 0;

    // What the server said last, and whether it may have changed since.
    bool m_stale = true;
    // The watched windows must be found again (reparented or gone).
    bool m_rewatch = false;
    std::uint32_t m_active = 0;
    std::uint32_t m_topLevel = 0;
    ForegroundWindow m_known;
};
