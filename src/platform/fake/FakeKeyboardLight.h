// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyboardLight.h"

// A light that remembers its state and counts what was asked of it. A stuck light ignores
// every request, as one whose keymap allows no explicit change.
class FakeKeyboardLight final : public KeyboardLight {
public:
    bool available() const override { return present; }
    QString description() const override { return QStringLiteral("the fake light"); }
    bool lit() const override { return state; }
    bool setLit(bool on) override
    {
        ++requests;
        if (!stuck)
            state = on;
        return state;
    }

    bool present = true;
    bool state = false;
    bool stuck = false;
    int requests = 0;
};
