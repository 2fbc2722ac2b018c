// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "VirtualDesktop.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <csignal>

// The real program's preferences: the version in its title, what it keeps at exit, what it
// keeps when it is killed or loses its terminal, and the start-with-session entry, which the
// desktop's own autostart switch may turn off.
class TestE2EPrefs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void dialogTitleShowsTheVersionItPrints();
    void exitKeepsTheSettingsAndFollowsAutoStart();
    void changeInTheDialogSurvivesAKill();
    void hangupEndsInOrder();

private:
    void storePreference(const QString& key, const QString& text);
    QString autostartEntry() const;
    QString settingsText() const;
    void tickScrollInTheDialog();
    void endProgram(int signalNumber);

    std::unique_ptr<VirtualDesktop> m_desktop;
};

void TestE2EPrefs::init()
{
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
    // Nothing watched, so no drive of this machine matters.
    storePreference(QStringLiteral("Drives"), QString());
}

void TestE2EPrefs::storePreference(const QString& key, const QString& text)
{
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Preferences/") + key, text);
    settings.sync();
}

QString TestE2EPrefs::autostartEntry() const
{
    return m_desktop->home() + QStringLiteral("/config/autostart/" GLINTORA_APP_ID ".desktop");
}

QString TestE2EPrefs::settingsText() const
{
    QFile file(m_desktop->settingsPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "Scroll Drive's Label" on the Options tab of the dialog, ticked with the keyboard as a user
// would: the tab chosen puts the focus on its page, whose order starts with "Reset to Default
// Settings", "Start With Session", "Scroll Drive's Label".
void TestE2EPrefs::tickScrollInTheDialog()
{
    QTRY_VERIFY_WITH_TIMEOUT(
        m_desktop->visibleWindowTitles().filter(QStringLiteral("Glintora")).size() == 1, 15000);
    QVERIFY(m_desktop->xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QStringLiteral("^Glintora"),
                                QStringLiteral("windowfocus"), QStringLiteral("--sync")}));
    QTest::qWait(300);
    QVERIFY(m_desktop->xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Tab")}));
    QTest::qWait(300);
    QVERIFY(m_desktop->xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                                QStringLiteral("Tab"), QStringLiteral("space")}));
}

void TestE2EPrefs::endProgram(int signalNumber)
{
    QVERIFY(::kill(pid_t(m_desktop->program().processId()), signalNumber) == 0);
}

void TestE2EPrefs::changeInTheDialogSurvivesAKill()
{
    storePreference(QStringLiteral("Scroll"), QStringLiteral("0"));
    QVERIFY(m_desktop->launch({}));
    tickScrollInTheDialog();
    if (QTest::currentTestFailed())
        return;
    // Within a second of the change, the file holds it: nothing is left for an ending to do.
    QTest::qWait(1500);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("prefs-scroll-ticked.png"))));
    endProgram(SIGKILL);
    QCOMPARE(m_desktop->waitForExit(15000), -1);
    const QString text = settingsText();
    QVERIFY2(text.contains(QStringLiteral("\nScroll=1\n")), qPrintable(text));
}

void TestE2EPrefs::hangupEndsInOrder()
{
    storePreference(QStringLiteral("Scroll"), QStringLiteral("0"));
    QVERIFY(m_desktop->launch({}));
    tickScrollInTheDialog();
    if (QTest::currentTestFailed())
        return;
    // The keys reach the program through the X server, the signal straight: the change is
    // waited for first, so that the signal cannot overtake it.
    QTRY_VERIFY_WITH_TIMEOUT(settingsText().contains(QStringLiteral("\nScroll=1\n")), 5000);
    // The terminal it was started from goes away: an ending in order, which only a handled
    // signal gives (the default action ends the process with status 129).
    endProgram(SIGHUP);
    QCOMPARE(m_desktop->waitForExit(15000), 0);
    const QString text = settingsText();
    QVERIFY2(text.contains(QStringLiteral("\nScroll=1\n")), qPrintable(text));
}

void TestE2EPrefs::dialogTitleShowsTheVersionItPrints()
{
    QProcess version;
    version.start(QStringLiteral(GLINTORA_EXE), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(10000));
    const QString printed = QString::fromUtf8(version.readAllStandardOutput()).trimmed();
    QVERIFY2(QRegularExpression(QStringLiteral("^Glintora \\d+\\.\\d+\\.\\d+\\.\\d+$"))
                 .match(printed)
                 .hasMatch(),
             qPrintable(printed));

    QVERIFY(m_desktop->launch({}));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->visibleWindowTitles().contains(printed), 15000);
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(15000), 0);
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    QCOMPARE(QStringLiteral("Glintora ") +
                 settings.value(QStringLiteral("RegInfo/Version")).toString(),
             printed);
}

void TestE2EPrefs::exitKeepsTheSettingsAndFollowsAutoStart()
{
    storePreference(QStringLiteral("RefreshSpeed"), QStringLiteral("60"));
    storePreference(QStringLiteral("FontName"), QStringLiteral("Dot, Matrix"));
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY(m_desktop->waitForTrayIcons(1, 15000));
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(15000), 0);
    {
        QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Preferences/RefreshSpeed")).toString(),
                 QStringLiteral("60"));
        QCOMPARE(settings.value(QStringLiteral("Preferences/FontName")).toString(),
                 QStringLiteral("Dot, Matrix"));
        // The entry alone tells whether the program starts with the session.
        QVERIFY(!settings.contains(QStringLiteral("Preferences/AutoStart")));
    }
    QFile entry(autostartEntry());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString exe = QStringLiteral(GLINTORA_EXE);
    const QString execLine = QStringLiteral("\nExec=") + exe + QStringLiteral(" /min\n");
    if (exe.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9/._+-]"))))
        QSKIP("the build folder's path needs quoting; the unit tests cover that");
    QVERIFY(QString::fromUtf8(entry.readAll()).contains(execLine));
    entry.close();

    // The desktop's autostart switch turns it off: the program leaves it off.
    QVERIFY(entry.open(QIODevice::Append));
    entry.write("Hidden=true\n");
    entry.close();
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY(m_desktop->waitForTrayIcons(1, 15000));
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(15000), 0);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().endsWith("\nHidden=true\n"));
    entry.close();

    // Or takes it away: it stays away.
    QVERIFY(entry.remove());
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY(m_desktop->waitForTrayIcons(1, 15000));
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(15000), 0);
    QVERIFY(!QFile::exists(autostartEntry()));
}

QTEST_GUILESS_MAIN(TestE2EPrefs)
#include "test_e2e_prefs.moc"
