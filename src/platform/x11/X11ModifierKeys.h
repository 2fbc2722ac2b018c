// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ModifierKeys.h"

#include <QAbstractNativeEventFilter>

struct _XDisplay;

// ALT from the XKB state notices on the program's own X connection: the server tells of every
// change of the modifier state, whichever window has the focus, so nothing is polled.
class X11ModifierKeys final : public ModifierKeys, private QAbstractNativeEventFilter {
public:
    explicit X11ModifierKeys(_XDisplay* display);
    ~X11ModifierKeys() override;
    bool altHeld() const override { return m_alt; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    int m_xkbEventBase = -1;
    bool m_alt = false;
};
