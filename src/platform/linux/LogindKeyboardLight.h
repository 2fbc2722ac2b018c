#pragma once

#include "platform/KeyboardLight.h"

#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>

#include <memory>

// The keyboard LEDs set through the login manager: the session's own SetBrightness("leds",
// name, value) on the system bus, which needs neither root nor a udev rule and works on X11,
// Wayland and the console alike. Every keyboard with a Scroll Lock LED under the LED folder
// follows, a keyboard plugged in later too; each LED is left as it was found when the light
// goes (the program's exit).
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
    // True only when the session took the state for every LED.
    bool setLit(bool on) override;

private:
    struct Led {
        QString name;
        uint found = 0;
        uint maximum = 1;
    };
    LogindKeyboardLight(QDBusConnection bus, QString sessionPath, QString ledsFolder);
    // The LEDs there now; returns the ones new since the last look.
    QList<Led> refresh();
    // A new LED is given the state the others show.
    void rescan();
    bool setBrightness(const QString& name, uint value);
    QList<Led> scan() const;

    QDBusConnection m_bus;
    QString m_sessionPath;
    QString m_ledsFolder;
    QFileSystemWatcher m_watcher;
    QList<Led> m_leds;
    bool m_lit = false;
};
