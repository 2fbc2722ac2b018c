// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyboardLight.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>

#include <memory>

// The keyboard LEDs set through the login manager: the session's own SetBrightness("leds",
// name, value) on the system bus, which needs neither root nor a udev rule and works on X11,
// Wayland and the console alike. Every keyboard with a Scroll Lock LED under the LED folder
// follows, a keyboard plugged in later too; each LED is left as it was found when the light
// goes (the program's exit). The requests go out without waiting for the answers, so a slow
// login manager never holds up the program: one at a time per LED, the latest wanted state
// sent when the one before is answered.
class LogindKeyboardLight final : public QObject, public KeyboardLight {
    Q_OBJECT
public:
    // The session `sessionId` names, or the caller's own one when it is empty. Null, with the
    // reason in `whyNot`, when the bus knows no such session or no Scroll Lock LED is under
    // `ledsFolder` (a keyboard's "inputN::scrolllock").
    static std::unique_ptr<LogindKeyboardLight> open(const QDBusConnection& bus,
                                                     const QString& sessionId,
                                                     const QString& ledsFolder, QString* whyNot);
    ~LogindKeyboardLight() override;

    bool available() const override { return true; }
    QString description() const override;
    bool lit() const override { return m_lit; }
    // The state asked for, unless the session refused the last request of some LED: then the
    // state that LED is known to show.
    bool setLit(bool on) override;

private:
    struct Led {
        QString name;
        uint found = 0;
        uint maximum = 1;
        uint shown = 0; // as the session last took it
        bool waiting = false;
        bool refused = false;
    };
    LogindKeyboardLight(QDBusConnection bus, QString sessionPath, QString ledsFolder);
    // The LEDs there now.
    void refresh();
    void rescan();
    // Sends what `led` should show unless a request of it is still out or it asked that last.
    void send(Led& led);
    void answered(const QString& name, uint value, bool taken);
    void settle();
    QDBusMessage brightnessCall(const QString& name, uint value) const;
    QList<Led> scan() const;

    QDBusConnection m_bus;
    QString m_sessionPath;
    QString m_ledsFolder;
    QFileSystemWatcher m_watcher;
    QElapsedTimer m_sinceScan;
    QList<Led> m_leds;
    bool m_wanted = false;
    bool m_lit = false;
};
