// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <Qt>

class DisplayPointer;

// Moving the display where no program sees ALT held for another: the tray menu arms the
// display, which then takes the pointer until the next left-button release. A drag moves it,
// a right click brings up the dialog, Esc puts it back where it was. The display's pointer
// rules hear it all as if ALT were held, so they save the position as on X11.
// The display stays put until the drop: while a button is held, compositors differ in which
// place of a moving surface they count the pointer's coordinates from (wlroots keeps the place
// of the press), and only a surface that has not moved reads the same in all of them.
class MoveGesture {
public:
    explicit MoveGesture(DisplayPointer& pointer);

    void arm();
    // Whether the display takes the pointer and the keyboard now.
    bool armed() const { return m_state != State::Off; }

    // Positions in desktop pixels.
    void pressed(Qt::MouseButton button, QPoint at);
    void moved(QPoint at);
    void released(Qt::MouseButton button);
    void escape();

private:
    enum class State { Off, Armed, Dragging };

    DisplayPointer& m_pointer;
    State m_state = State::Off;
    QPoint m_droppedAt;
};
