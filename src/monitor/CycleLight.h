// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the sampling cycle asks of the keyboard light at the end of every cycle it runs.
class CycleLight {
public:
    virtual ~CycleLight() = default;
    // Lit after a cycle in which some drive read or wrote, dark after a quiet one.
    virtual void SetScrollLockLed(bool wanted) = 0;
};
