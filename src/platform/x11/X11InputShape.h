#pragma once

#include "platform/InputShape.h"

struct _XDisplay;

// The X input shape (SHAPE extension, ShapeInput): an empty one lets the X server itself
// deliver every pointer event to the window below.
class X11InputShape final : public InputShape {
public:
    explicit X11InputShape(_XDisplay* display);
    void setPassThrough(quintptr window, bool passThrough) override;

private:
    _XDisplay* m_display;
    bool m_hasShape = false;
};
