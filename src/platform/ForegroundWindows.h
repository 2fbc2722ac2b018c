// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QtGlobal>

// The window the user works in, as the desktop describes it.
struct ForegroundWindow {
    // Its outer rectangle on the screen, frame and title bar included.
    QRect frame;
    // Height of the frame above the window's contents: the title bar, 0 for the desktop.
    int titleBarHeight = 0;
    // Buttons at the right end of the title bar: minimize and maximize count 2, close 1.
    int captionButtons = 0;

    friend bool operator==(const ForegroundWindow&, const ForegroundWindow&) = default;
};

class ForegroundWindows {
public:
    virtual ~ForegroundWindows() = default;
    // The active window; the whole desktop when no window is active or `self` is.
    virtual ForegroundWindow foreground(quintptr self) = 0;
};
