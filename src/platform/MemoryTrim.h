// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program runs all day, mostly hidden. Start-up, the dialog and the menus touch far more
// code and heap than the running sampler reads again; what they left mapped stays counted
// against the program until something hands it back.
class MemoryTrim {
public:
    virtual ~MemoryTrim() = default;
    // Gives back what can be read again at no loss: pages of files that were only read, and
    // heap that was freed. Whatever the program touches next comes back on its own.
    virtual void trim() = 0;
};
