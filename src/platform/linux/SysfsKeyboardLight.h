// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyboardLight.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

// The kernel's keyboard LEDs, <leds>/*::scrolllock/brightness, where this user may write them
// (root, or a system that lets the user): the last way when neither the X server nor the login
// manager sets the light. Every such LED is driven (one per keyboard); the first one tells the
// state. Writing 0 detaches an LED from the key's own trigger, as the kernel does for any LED
// written by hand, so each LED gets back the state and the trigger it was found with when the
// light goes (the program's exit).
class SysfsKeyboardLight final : public KeyboardLight {
public:
    // Null when no Scroll Lock LED under `ledsFolder` can be written.
    static std::unique_ptr<SysfsKeyboardLight> open(const QString& ledsFolder);
    ~SysfsKeyboardLight() override;

    bool available() const override { return true; }
    QString description() const override;
    // One read of a sysfs file: no display server involved.
    bool lit() const override;
    bool setLit(bool on) override;

private:
    struct Found {
        QByteArray brightness;
        QByteArray trigger; // empty when none was chosen
    };
    SysfsKeyboardLight(std::vector<int> fds, QStringList paths, QList<Found> found);

    std::vector<int> m_fds;
    QStringList m_paths; // the brightness files
    QList<Found> m_found;
};
