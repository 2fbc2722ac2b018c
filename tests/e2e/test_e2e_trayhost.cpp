// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "VirtualDesktop.h"

#include <QDir>
#include <QSettings>
#include <QSysInfo>
#include <QTest>

// A desktop where nothing shows tray icons (a bare window manager), as a new user meets it:
// a hidden start must leave a way back, and a tray host that comes later takes over.
class TestE2ETrayHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void hiddenStartWithoutATrayStaysReachableUntilOneComes();

private:
    QString dialogTitle() const;

    std::unique_ptr<VirtualDesktop> m_desktop;
};

void TestE2ETrayHost::init()
{
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start(false) || !m_desktop->startWindowManager())
        QFAIL(qPrintable(m_desktop->errorText()));
}

QString TestE2ETrayHost::dialogTitle() const
{
    for (const QString& title : m_desktop->managedWindows().keys())
        if (title.startsWith(QStringLiteral("Glintora ")) &&
            title != QStringLiteral("Glintora Tips"))
            return title;
    return {};
}

void TestE2ETrayHost::hiddenStartWithoutATrayStaysReachableUntilOneComes()
{
    {
        // The root drive watched: the monitor's tick answers a second start.
        QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Preferences/Drives"), QStringLiteral("\\\\") +
                                                                    QSysInfo::machineHostName() +
                                                                    QStringLiteral(">C>0|"));
    }
    QVERIFY(m_desktop->launch({QStringLiteral("/min"), QStringLiteral("/log=both")}));

    // The dialog is minimized, not hidden, and the hint tells how to get it back.
    QTRY_VERIFY_WITH_TIMEOUT(!dialogTitle().isEmpty(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->managedWindows().value(dialogTitle()), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->managedWindows().contains(QStringLiteral("Glintora Tips")),
                             5000);
    QVERIFY(!m_desktop->managedWindows().value(QStringLiteral("Glintora Tips")));
    QVERIFY(m_desktop->trayIcons().isEmpty());
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("trayhost-none.png"))));

    // Starting Glintora again, one of the ways back the hint names, brings the dialog up.
    QCOMPARE(m_desktop->runToEnd({}, 15000), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop->managedWindows().value(dialogTitle(), true), 5000);

    // A tray host that comes later gets the drive's icon, with no restart.
    QVERIFY(m_desktop->startTrayHost());
    QVERIFY2(m_desktop->waitForTrayIcons(1, 15000), "no icon docked in the late tray host");
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("trayhost-late.png"))));

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(15000), 0);
}

QTEST_GUILESS_MAIN(TestE2ETrayHost)
#include "test_e2e_trayhost.moc"
