// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>

// Turns what a tray reports into the icon's events: every press is a button-down, and a
// release follows for all but a double-click. Trays that speak StatusNotifierItem report
// single activations only; there, a second activation within the desktop's double-click
// interval is the double-click. The X11 tray reports double-clicks itself, after which
// the count starts afresh, so the rule holds on both.
class TrayClicks {
public:
    enum class Activation { Primary, Middle, Context, DoubleClick };
    struct Events {
        bool buttonDown = false;
        int mouseUp = 0; // a TrayIcon::Button, 0 for none
        bool doubleClick = false;
    };

    // `nowMs` is a monotonic clock, `intervalMs` the desktop's double-click interval, read
    // afresh each time since the user may change it.
    TrayClicks(std::function<qint64()> nowMs, std::function<int()> intervalMs);

    Events take(Activation activation);

private:
    std::function<qint64()> m_nowMs;
    std::function<int()> m_intervalMs;
    qint64 m_lastPrimaryMs = 0;
    bool m_primaryPending = false;
};
