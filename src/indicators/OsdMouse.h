// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DisplayWindow.h"

#include <QPoint>
#include <Qt>

struct AppContext;
class OnScreenDisplay;

// The display's mouse rules. Outside sticky mode the pointer passes through it to the window
// below unless ALT is held, so these handlers see the mouse only with ALT held or in sticky
// mode. ALT with the right button brings up the main dialog; ALT with any other button drags
// the display, semi-transparent while it moves, and saves where it is dropped.
class OsdMouse final : public DisplayPointer {
public:
    OsdMouse(AppContext& ctx, OnScreenDisplay& osd);

    void pressed(Qt::MouseButton button, bool alt, QPoint at) override;
    void moved(bool alt, QPoint at) override;
    void released(bool alt) override;

    // Whether pointer input goes to the window below.
    bool passesThrough(bool altHeld) const;
    bool dragging() const { return m_dragging; }

private:
    AppContext& m_ctx;
    OnScreenDisplay& m_osd;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_windowStart;
};
