// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ScreenSaver.h"

// Reports the screen saver running exactly when a test sets on.
class FakeScreenSaver final : public ScreenSaver {
public:
    bool running() const override { return on; }
    bool on = false;
};
