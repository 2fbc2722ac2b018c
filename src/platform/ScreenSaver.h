// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the desktop's screen saver is running.
class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    // Kept current from the desktop's notices: asking sends nothing anywhere.
    virtual bool running() const = 0;
};

// Nothing tells of a screen saver: it is taken as never running.
class NoScreenSaver final : public ScreenSaver {
public:
    bool running() const override { return false; }
};
