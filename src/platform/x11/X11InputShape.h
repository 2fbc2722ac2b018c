// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InputShape.h"

struct _XDisplay;
struct xcb_connection_t;

// The X input shape (SHAPE extension, ShapeInput): an empty one lets the X server itself
// deliver every pointer event to the window below.
class X11InputShape final : public InputShape {
public:
    // `connection` is the one under `display`.
    X11InputShape(_XDisplay* display, xcb_connection_t* connection);
    void setPassThrough(quintptr window, bool passThrough) override;
    void sendPending() override;

private:
    _XDisplay* m_display;
    xcb_connection_t* m_connection;
    bool m_hasShape = false;
};
