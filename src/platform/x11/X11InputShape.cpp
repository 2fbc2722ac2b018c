// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11InputShape.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>

X11InputShape::X11InputShape(Display* display, xcb_connection_t* connection)
    : m_display(display)
    , m_connection(connection)
{
    int eventBase = 0;
    int errorBase = 0;
    m_hasShape = XShapeQueryExtension(display, &eventBase, &errorBase) != 0;
}

void X11InputShape::setPassThrough(quintptr window, bool passThrough)
{
    if (!m_hasShape || window == 0)
        return;
    const Window w = Window(window);
    if (passThrough)
        XShapeCombineRectangles(m_display, w, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    else // no input shape of its own: input wherever the window is drawn
        XShapeCombineMask(m_display, w, ShapeInput, 0, 0, None, ShapeSet);
    // Before the next click arrives, not at the next round of Qt's event loop.
    XFlush(m_display);
}

void X11InputShape::sendPending()
{
    // The toolkit's requests wait in the connection's buffer; Xlib's own flush does nothing
    // while Xlib itself has nothing to send.
    xcb_flush(m_connection);
}
