#pragma once

#include "platform/KeyboardLight.h"

#include <QStringList>

#include <memory>
#include <vector>

// The kernel's keyboard LEDs, <leds>/*::scrolllock/brightness: for a console, or a Wayland
// session where a udev rule lets the user write them. Every such LED is driven (one per
// keyboard); the first one tells the state. Writing 0 detaches an LED from the key's own
// trigger, as the kernel does for any LED written by hand.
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
    SysfsKeyboardLight(std::vector<int> fds, QStringList paths);

    std::vector<int> m_fds;
    QStringList m_paths;
};
