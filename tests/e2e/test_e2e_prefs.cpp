#include "VirtualDesktop.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

// The real program's preferences: the version in its title, what it keeps at exit and the
// start-with-session entry that follows AutoStart.
class TestE2EPrefs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void dialogTitleShowsTheVersionItPrints();
    void exitKeepsTheSettingsAndFollowsAutoStart();

private:
    void storePreference(const QString& key, const QString& text);
    QString autostartEntry() const;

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
        QCOMPARE(settings.value(QStringLiteral("Preferences/AutoStart")).toString(),
                 QStringLiteral("1"));
    }
    QFile entry(autostartEntry());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString exe = QStringLiteral(GLINTORA_EXE);
    const QString execLine = QStringLiteral("\nExec=") + exe + QStringLiteral(" /min\n");
    if (exe.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9/._+-]"))))
        QSKIP("the build folder's path needs quoting; the unit tests cover that");
    QVERIFY(QString::fromUtf8(entry.readAll()).contains(execLine));
    entry.close();

    storePreference(QStringLiteral("AutoStart"), QStringLiteral("0"));
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY(m_desktop->waitForTrayIcons(1, 15000));
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(15000), 0);
    QVERIFY(!QFile::exists(autostartEntry()));
}

QTEST_GUILESS_MAIN(TestE2EPrefs)
#include "test_e2e_prefs.moc"
