// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "VirtualDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

// The real program under Xvfb + trayer with no drive watched: what the tray shows, how it
// ends and how a second start behaves.
class TestE2EShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void hiddenStartDocksTheApplicationIconAndExitsFromItsMenu();
    void sigtermEndsInOrder();
    void secondStartBringsTheDialogBackAndQuits();
    void sigtermInsideAStartUpReportEndsAndSavesNothing();
    void lockThatCannotBeTakenIsReportedWithStatus1();

private:
    bool startWithoutDrives(const QStringList& arguments);
    QByteArray errorLog() const;

    std::unique_ptr<VirtualDesktop> m_desktop;
};

void TestE2EShell::init()
{
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
}

bool TestE2EShell::startWithoutDrives(const QStringList& arguments)
{
    // An empty list of watched drives, as a user who unticked everything leaves it.
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Preferences/Drives"), QString());
    settings.sync();
    return m_desktop->launch(arguments);
}

QByteArray TestE2EShell::errorLog() const
{
    QFile log(m_desktop->appFolder() + QStringLiteral("/errorLog.txt"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

void TestE2EShell::hiddenStartDocksTheApplicationIconAndExitsFromItsMenu()
{
    QVERIFY(startWithoutDrives({QStringLiteral("/min"), QStringLiteral("/log=both")}));
    QVERIFY2(m_desktop->waitForTrayIcons(1, 15000), "the application icon never docked");
    QTest::qWait(500);
    QCOMPARE(m_desktop->trayIcons().size(), 1);
    // The dialog stays hidden; only the hint that tells how to bring it back shows.
    QCOMPARE(m_desktop->visibleWindowTitles(), QStringList{QStringLiteral("Glintora Tips")});
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("shell-tray.png"))));

    // The application icon is drawn: not just the tray host's grey.
    const QRect icon = m_desktop->trayIcons().first();
    const QImage screen = m_desktop->grab();
    const QColor host = screen.pixelColor(icon.left() - 2, icon.center().y());
    int drawn = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x)
            drawn += screen.pixelColor(x, y) != host;
    QVERIFY2(drawn > icon.width() * icon.height() / 8, "the tray icon shows no picture");

    const QString x = QString::number(icon.center().x());
    const QString y = QString::number(icon.center().y());
    QVERIFY(m_desktop->xdotool(
        {QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("3")}));
    QTest::qWait(700);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("shell-menu.png"))));
    // "Exit" is the menu's last item.
    QVERIFY(m_desktop->xdotool(
        {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
    QCOMPARE(m_desktop->waitForExit(15000), 0);
    QVERIFY2(errorLog().endsWith("\tMSG: \r\n"), errorLog().constData());
}

void TestE2EShell::sigtermEndsInOrder()
{
    QVERIFY(startWithoutDrives({QStringLiteral("/min"), QStringLiteral("/log=both")}));
    QVERIFY(m_desktop->waitForTrayIcons(1, 15000));
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(15000), 0);
    QVERIFY2(errorLog().endsWith("\tMSG: \r\n"), errorLog().constData());
}

void TestE2EShell::secondStartBringsTheDialogBackAndQuits()
{
    QVERIFY(startWithoutDrives({QStringLiteral("/min")}));
    QVERIFY(m_desktop->waitForTrayIcons(1, 15000));
    const auto dialogShown = [this] {
        const QStringList titles = m_desktop->visibleWindowTitles();
        return std::any_of(titles.begin(), titles.end(), [](const QString& title) {
            return title.startsWith(QStringLiteral("Glintora ")) &&
                   title != QStringLiteral("Glintora Tips");
        });
    };
    QVERIFY(!dialogShown());
    QCOMPARE(m_desktop->runToEnd({QStringLiteral("/min")}, 10000), 0);
    // No drive is watched, so no tick runs: the first instance still answers, and at once.
    QTRY_VERIFY_WITH_TIMEOUT(dialogShown(), 5000);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("shell-second-start.png"))));
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    QVERIFY(!settings.contains(QStringLiteral("Preferences/SafeSL")));
    QCOMPARE(m_desktop->program().state(), QProcess::Running);
}

void TestE2EShell::sigtermInsideAStartUpReportEndsAndSavesNothing()
{
    QMap<QString, QString> before;
    {
        QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Preferences"));
        settings.setValue(QStringLiteral("RefreshSpeed"), QStringLiteral("word"));
        settings.setValue(QStringLiteral("FontName"), QStringLiteral("Dot Matrix"));
        settings.setValue(QStringLiteral("FlashScrollLock"), QStringLiteral("0"));
        settings.setValue(QStringLiteral("MergeIcons"), QStringLiteral("1"));
        settings.setValue(QStringLiteral("Drives"), QStringLiteral("\\\\PC>C>1|"));
        settings.setValue(QStringLiteral("Computers"), QStringLiteral("\\\\PC|\\\\SERVER|"));
        for (const QString& key : settings.childKeys())
            before.insert(key, settings.value(key).toString());
    }
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    // The report of the bad value is up, with the program's caption.
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->visibleWindowTitles().contains(QStringLiteral("Glintora")),
                             15000);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("shell-startup-report.png"))));
    QElapsedTimer clock;
    clock.start();
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(10000), 0);
    qInfo("ended %lld ms after SIGTERM", clock.elapsed());

    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Preferences"));
    QMap<QString, QString> after;
    for (const QString& key : settings.childKeys())
        after.insert(key, settings.value(key).toString());
    QCOMPARE(after, before);
}

void TestE2EShell::lockThatCannotBeTakenIsReportedWithStatus1()
{
    // No runtime folder from the session, and the private folder in the temporary folder made
    // beforehand, open to everyone: anyone could hold the lock there.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.filePath(QStringLiteral("glintora-%1").arg(getuid()));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    QProcessEnvironment env = m_desktop->programEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(GLINTORA_EXE), {QStringLiteral("/min")});
    QVERIFY(program.waitForStarted(5000));

    // The report comes up in a box of its own, before any dialog.
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->visibleWindowTitles().contains(QStringLiteral("Glintora")),
                             15000);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("shell-lock-refused.png"))));
    QVERIFY(m_desktop->xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY(program.waitForFinished(15000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(
        said.contains(folder + QStringLiteral(" for the instance lock is open to other users")),
        qPrintable(said));
    // Not taken for a running instance: no request for its dialog was left.
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    QVERIFY(!settings.contains(QStringLiteral("Preferences/SafeSL")));
}

QTEST_GUILESS_MAIN(TestE2EShell)
#include "test_e2e_shell.moc"
