/*
 * Data-driven Qt tests of WaylandSession. One table feeds environments to shouldUseXWayland and
 * expects true only for a Wayland session with a non-empty DISPLAY and no QT_QPA_PLATFORM. The
 * other table expects unavailableFeatures to return text only for the two wayland platforms, and
 * that text must name each lost feature.
 */
#include "shell/WaylandSession.h"

#include <QTest>

class TestWaylandSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void xwaylandWhenItIsThereAndNobodyChose_data();
    void xwaylandWhenItIsThereAndNobodyChose();
    void waylandPluginNamesWhatIsMissing_data();
    void waylandPluginNamesWhatIsMissing();
};

void TestWaylandSession::xwaylandWhenItIsThereAndNobodyChose_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<bool>("xwayland");
    QTest::newRow("wayland with xwayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << true;
    QTest::newRow("session type only")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"} << true;
    QTest::newRow("no xwayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false;
    QTest::newRow("empty display") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY="} << false;
    QTest::newRow("user chose wayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"}
        << false;
    QTest::newRow("user chose xcb")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=xcb"} << false;
    QTest::newRow("x11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << false;
    QTest::newRow("console") << QStringList{} << false;
}

void TestWaylandSession::xwaylandWhenItIsThereAndNobodyChose()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, xwayland);
    // Starts empty rather than from the process environment, so the test machine's own variables
    // cannot change the results.
    QProcessEnvironment env;
    for (const QString& v : variables)
        env.insert(v.section('=', 0, 0), v.section('=', 1));
    QCOMPARE(WaylandSession::shouldUseXWayland(env), xwayland);
}

void TestWaylandSession::waylandPluginNamesWhatIsMissing_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("missing");
    QTest::newRow("wayland") << "wayland" << true;
    QTest::newRow("wayland-egl") << "wayland-egl" << true;
    QTest::newRow("xcb") << "xcb" << false;
    QTest::newRow("offscreen") << "offscreen" << false;
}

void TestWaylandSession::waylandPluginNamesWhatIsMissing()
{
    QFETCH(QString, platform);
    QFETCH(bool, missing);
    const QString text = WaylandSession::unavailableFeatures(platform);
    // A non-empty text counts as "missing"; xcb and offscreen must give an empty string.
    QCOMPARE(!text.isEmpty(), missing);
    if (!missing)
        return;
    // QVERIFY2 reports the absent phrase as its failure message.
    for (const char* feature : {"on-screen display", "Scroll Lock light", "StatusNotifierItem",
                                "DISPLAY", "QT_QPA_PLATFORM"})
        QVERIFY2(text.contains(QLatin1String(feature)), feature);
}

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestWaylandSession)
#include "test_waylandsession.moc"
