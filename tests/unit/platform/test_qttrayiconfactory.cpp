// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnProcess.h"
#include "platform/fake/FakeClock.h"
#include "platform/qt/QtTrayIcon.h"
#include "platform/qt/StatusNotifierHost.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Qt's tray icons where a StatusNotifierItem host is on the session bus (a host mocked on a bus
// of the test's own): the factory follows the host away and back, and opens no connections to
// the bus while it waits for that.
class TestQtTrayIconFactory : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // Called for each NameOwnerChanged on the bus; records connections that appear while it is
    // hooked up.
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void followsTheHostWithoutOpeningConnections();

private:
    bool startHost();
    void stopHost();

    // The dbusmock process that owns the watcher's name and plays the host.
    QProcess m_host;
    // Unique names of connections seen opening during the quiet span.
    QStringList m_opened;
    FakeClock m_clock;
};

void TestQtTrayIconFactory::initTestCase()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
        !QDBusConnection::sessionBus().isConnected())
        QSKIP("needs Xvfb and dbus-daemon");
    if (!startHost())
        QSKIP("needs python3-dbusmock");
}

void TestQtTrayIconFactory::cleanupTestCase()
{
    stopHost();
}

bool TestQtTrayIconFactory::startHost()
{
    // Starts dbusmock on the session bus, owning the watcher name at /StatusNotifierWatcher with
    // an interface of the same name.
    m_host.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                  StatusNotifierWatcherName, QStringLiteral("/StatusNotifierWatcher"),
                  StatusNotifierWatcherName});
    if (!m_host.waitForStarted())
        return false;
    auto* bus = QDBusConnection::sessionBus().interface();
    // Waits up to 150 × 100 ms = 15 s for the name; if it never appears, the call below gets an
    // error instead of a reply and startHost returns false.
    for (int i = 0; i < 150 && !bus->isServiceRegistered(StatusNotifierWatcherName); ++i)
        QTest::qWait(100);
    QDBusMessage add = QDBusMessage::createMethodCall(
        StatusNotifierWatcherName, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddProperty"));
    // Makes the mocked watcher report IsStatusNotifierHostRegistered as true, which is what the
    // factory checks for a host.
    add.setArguments({StatusNotifierWatcherName, QStringLiteral("IsStatusNotifierHostRegistered"),
                      QVariant::fromValue(QDBusVariant(true))});
    return QDBusConnection::sessionBus().call(add).type() == QDBusMessage::ReplyMessage;
}

void TestQtTrayIconFactory::stopHost()
{
    // A host that never started or is already stopped needs no stopping; stopHost runs both in the
    // test and in cleanupTestCase.
    if (m_host.state() == QProcess::NotRunning)
        return;
    m_host.terminate();
    // terminate asks the host to exit; if it is still running after 5 s, it is killed and waited
    // for.
    if (!m_host.waitForFinished(5000)) {
        m_host.kill();
        m_host.waitForFinished();
    }
}

void TestQtTrayIconFactory::nameOwnerChanged(const QString& name, const QString& oldOwner,
                                             const QString& newOwner)
{
    // A connection's unique name starts with ':', and when it first appears its old owner is empty
    // and its new owner is not.
    if (name.startsWith(QLatin1Char(':')) && oldOwner.isEmpty() && !newOwner.isEmpty())
        m_opened << name;
}

void TestQtTrayIconFactory::followsTheHostWithoutOpeningConnections()
{
    // The host is already up here, so the factory must see a tray from the start.
    QtTrayIconFactory factory(m_clock);
    QVERIFY(factory.trayAvailable());
    QSignalSpy changes(&factory, &TrayIconFactory::trayAvailabilityChanged);

    // Asking Qt again would open connections of its own every time; a span longer than the
    // pace such questions would come at sees none.
    QVERIFY(QDBusConnection::sessionBus().connect(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
        SLOT(nameOwnerChanged(QString, QString, QString))));
    QTest::qWait(2500);
    QCOMPARE(m_opened, QStringList());

    // Stopping the host frees the watcher name; the factory must then emit one change to false
    // within 10 s.
    stopHost();
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 10000);
    QCOMPARE(changes.at(0).at(0).toBool(), false);
    QVERIFY(!factory.trayAvailable());

    // Starting the host again must bring a second change, this time to true.
    QVERIFY(startHost());
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 10000);
    QCOMPARE(changes.at(1).at(0).toBool(), true);
    QVERIFY(factory.trayAvailable());
}

int main(int argc, char** argv)
{
    // Both helpers are declared before the application, so the QApplication is destroyed before
    // the X server and the bus go away.
    OwnProcess server;
    OwnProcess bus;
    const QByteArray display = server.startXServer();
    // A bus is started only once there is a display, so an empty address means either one is
    // missing.
    const QByteArray address = display.isEmpty() ? QByteArray() : bus.startSessionBus();
    if (!address.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    } else {
        // Never the display or the bus of whoever runs the tests.
        qunsetenv("DISPLAY");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // Made after the environment is set, so Qt picks up the xcb platform and the test's own bus.
    QApplication app(argc, argv);
    TestQtTrayIconFactory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_qttrayiconfactory.moc"
