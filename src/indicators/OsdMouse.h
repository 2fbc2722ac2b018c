#pragma once

#include <QPoint>
#include <Qt>

struct AppContext;
class OnScreenDisplay;

// The display's mouse rules. Outside sticky mode the pointer passes through it to the window
// below unless ALT is held, so these handlers see the mouse only with ALT held or in sticky
// mode. ALT with the right button brings up the main dialog; ALT with any other button drags
// the display, semi-transparent while it moves, and saves where it is dropped.
class OsdMouse {
public:
    OsdMouse(AppContext& ctx, OnScreenDisplay& osd);

    // Pointer positions are in screen pixels: the window moves under the pointer while it is
    // dragged, so its own coordinates would chase themselves.
    void Form_MouseDown(Qt::MouseButton button, bool alt, QPoint at);
    void Form_MouseMove(bool alt, QPoint at);
    void Form_MouseUp(bool alt);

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
