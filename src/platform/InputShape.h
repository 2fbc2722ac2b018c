// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Where a top-level window takes pointer input.
class InputShape {
public:
    virtual ~InputShape() = default;
    // Passing through, every click, wheel turn and hover goes to the window below, in that
    // window's own coordinates, as if this one were not there; otherwise the window takes
    // input wherever it is drawn.
    virtual void setPassThrough(quintptr window, bool passThrough) = 0;
    // Sends the window system what the toolkit gathered for it: a new shape of a window that
    // is not repainted would otherwise wait for the next paint.
    virtual void sendPending() = 0;
};
