// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What counter binding, the sampling cycle and the LED painter ask of the on-screen display.
class CycleDisplay {
public:
    virtual ~CycleDisplay() = default;
    // Shows or hides the display and sizes it to the drives that can be reached.
    virtual void ArrangeOSD() = 0;
    // Copies the icon just painted for drive `index` (1-based) into its slot, `iconSize`
    // pixels square.
    virtual void DrawDriveOnOSD(int index, int iconSize) = 0;
    virtual void DrawMergedOnOSD(int iconSize) = 0;
    // Sticky mode: onto the title bar of the window in the foreground.
    virtual void AttachToForegroundWindow() = 0;
    // Rectangular again now, shaped to the LEDs a moment later.
    virtual void UnShape() = 0;
};
