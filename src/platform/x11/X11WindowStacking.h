// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowStacking.h"

#include <cstdint>
#include <memory>

class QSocketNotifier;
struct _XDisplay;
struct xcb_connection_t;

// The root window's notices of its children being mapped and restacked, on a connection of
// its own: the toolkit's connection takes no notices it did not ask for, and nothing is sent
// to the server while no window changes.
class X11WindowStacking final : public WindowStacking {
public:
    // Opens the X display that `display` is connected to.
    explicit X11WindowStacking(_XDisplay* display);
    ~X11WindowStacking() override;
    void watch(quintptr window) override { m_watched = std::uint32_t(window); }
    void raise(quintptr window) override;

private:
    void readNotices();

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::uint32_t m_watched = 0;
};
