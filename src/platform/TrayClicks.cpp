// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrayClicks.h"

#include "platform/TrayIcon.h"

TrayClicks::TrayClicks(std::function<qint64()> nowMs, std::function<int()> intervalMs)
    : m_nowMs(std::move(nowMs))
    , m_intervalMs(std::move(intervalMs))
{
}

// Every activation reports a button-down; only a lone primary click also reports the left-button
// release, and every other activation clears a pending first click.
TrayClicks::Events TrayClicks::take(Activation activation)
{
    Events events;
    events.buttonDown = true;
    switch (activation) {
    case Activation::Primary: {
        const qint64 now = m_nowMs();
        // With a 400 ms interval, clicks at 1000 and 1350 ms make a double-click; a third click at
        // 1500 ms starts a new pair, because the second click cleared the pending state.
        if (m_primaryPending && now - m_lastPrimaryMs <= m_intervalMs()) {
            // The second click of a pair: no release, so no drive tip follows the double-click.
            m_primaryPending = false;
            events.doubleClick = true;
            return events;
        }
        m_primaryPending = true;
        m_lastPrimaryMs = now;
        events.mouseUp = TrayIcon::LeftButton;
        return events;
    }
    case Activation::DoubleClick:
        // The tray's own double-click also resets the count, so the next primary click counts as a
        // first click again.
        m_primaryPending = false;
        events.doubleClick = true;
        return events;
    case Activation::Middle:
        m_primaryPending = false;
        events.mouseUp = TrayIcon::MiddleButton;
        return events;
    case Activation::Context:
        m_primaryPending = false;
        events.mouseUp = TrayIcon::RightButton;
        return events;
    }
    return events;
}
