// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogindCallLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

// A private bus with the login manager mocked on it (dbusmock's logind template) and one
// session, "c7", whose SetBrightness calls are recorded. Both processes end with it.
class MockedLogin {
public:
    // Passed to AddSession when the session is made; sessionPath() builds the session's object
    // path from it.
    static constexpr const char* SessionId = "c7";

    // False when dbus-daemon or python3-dbusmock is missing, or either did not come up.
    // `setBrightnessCode`, Python, runs in the mock for each SetBrightness call.
    bool start(bool withSetBrightness = true, const QString& setBrightnessCode = QString())
    {
        // The temporary folder holds both the bus socket and the call log, so start() stops at
        // once if the folder could not be made.
        if (!m_dir.isValid() || QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            return false;
        // A socket inside the temporary folder; the daemon listens on it, and the mock uses it as
        // its system bus.
        m_address = QStringLiteral("unix:path=") + m_dir.path() + QStringLiteral("/bus");
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--address=") + m_address});
        // The socket file appears only once the daemon listens, so waiting for it (up to 15 s)
        // keeps the connection below from coming too early.
        if (!m_daemon.waitForStarted() ||
            !waitFor([&] { return QFileInfo::exists(m_dir.path() + QStringLiteral("/bus")); }))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With --system, dbusmock connects to the bus in DBUS_SYSTEM_BUS_ADDRESS, so the mock
        // joins this private bus and not the machine's system bus.
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_mock.setProcessEnvironment(env);
        // -l makes dbusmock write each call it receives to calls.log, which brightnessCalls()
        // parses.
        m_mock.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                      QStringLiteral("--template"), QStringLiteral("logind"), QStringLiteral("-l"),
                      callLog()});
        if (!m_mock.waitForStarted())
            return false;
        // A named connection; the destructor disconnects it by the same name.
        m_bus = QDBusConnection::connectToBus(m_address, QStringLiteral("mocked-login"));
        // Retried every 50 ms because the mock needs time after starting to claim
        // org.freedesktop.login1; a call fails until it has. Arguments: session id, seat, uid
        // 1000, user name, active.
        const bool sessionAdded = waitFor([&] {
            return call(QStringLiteral("/org/freedesktop/login1"),
                        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddSession"),
                        {QString::fromLatin1(SessionId), QStringLiteral("seat0"), 1000u,
                         QStringLiteral("someone"), true});
        });
        if (!sessionAdded)
            return false;
        // In-signature "ssu", no out-signature and the Python body; the call log then lists the
        // two strings and the number, which brightnessCallsIn's pattern expects.
        return !withSetBrightness ||
               call(sessionPath(), QStringLiteral("org.freedesktop.DBus.Mock"),
                    QStringLiteral("AddMethod"),
                    {QStringLiteral("org.freedesktop.login1.Session"),
                     QStringLiteral("SetBrightness"), QStringLiteral("ssu"), QString(),
                     setBrightnessCode});
    }

    ~MockedLogin()
    {
        // Dropped first, so the connection does not outlive the daemon behind it.
        QDBusConnection::disconnectFromBus(QStringLiteral("mocked-login"));
        // The mock goes before its bus; each gets 5 s to end after SIGTERM before it is killed.
        for (QProcess* p : {&m_mock, &m_daemon}) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    QDBusConnection bus() const { return m_bus; }
    static QString sessionPath()
    {
        return QStringLiteral("/org/freedesktop/login1/session/") + SessionId;
    }
    QList<QPair<QString, uint>> brightnessCalls() const { return brightnessCallsIn(callLog()); }

private:
    QString callLog() const { return m_dir.path() + QStringLiteral("/calls.log"); }
    bool call(const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                        path, interface, method);
        m.setArguments(arguments);
        // A blocking call; an error reply or a timeout counts as failure.
        return m_bus.call(m).type() == QDBusMessage::ReplyMessage;
    }
    static bool waitFor(const std::function<bool()>& condition)
    {
        // Polls for at most 15 s, sleeping 50 ms between tries; no events are processed while it
        // waits.
        QDeadlineTimer deadline(15000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_address;
    QProcess m_daemon;
    QProcess m_mock;
    // Unconnected until start() connects it, so bus() before start() returns a connection that
    // cannot send.
    QDBusConnection m_bus{QString()};
};
