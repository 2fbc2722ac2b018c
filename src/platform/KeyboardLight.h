// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The keyboard's Scroll Lock light.
class KeyboardLight {
public:
    virtual ~KeyboardLight() = default;

    // False when this system offers no light the program may drive.
    virtual bool available() const = 0;
    // What drives the light, or why there is none: for the error log.
    virtual QString description() const = 0;
    // The state as last known. Kept current from the system's own notices where it sends
    // them, so asking costs no round trip to a display server.
    virtual bool lit() const = 0;
    // Asks for a state and returns what the light is known to show then: read back where the
    // system answers at once; where its answers come later, the state asked for until an answer
    // says otherwise, and lit() follows those answers. Either way, a state the system refused
    // is not returned as taken.
    virtual bool setLit(bool on) = 0;
};

// No light to drive: no display with keyboard indicators, no writable keyboard LED.
class NoKeyboardLight final : public KeyboardLight {
public:
    explicit NoKeyboardLight(QString reason)
        : m_reason(std::move(reason))
    {
    }
    bool available() const override { return false; }
    QString description() const override { return m_reason; }
    bool lit() const override { return false; }
    bool setLit(bool) override { return false; }

private:
    QString m_reason;
};
