#include "platform/DesktopSession.h"

#include <QTest>

Q_DECLARE_METATYPE(DesktopSession::LightRoute)

namespace {
QProcessEnvironment environment(const QStringList& variables)
{
    QProcessEnvironment env;
    for (const QString& v : variables)
        env.insert(v.section('=', 0, 0), v.section('=', 1));
    return env;
}
} // namespace

class TestDesktopSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void xwaylandWhenItIsThereAndNobodyChose_data();
    void xwaylandWhenItIsThereAndNobodyChose();
    void lightRouteFollowsTheSession_data();
    void lightRouteFollowsTheSession();
};

void TestDesktopSession::xwaylandWhenItIsThereAndNobodyChose_data()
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

void TestDesktopSession::xwaylandWhenItIsThereAndNobodyChose()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, xwayland);
    QCOMPARE(DesktopSession::shouldUseXWayland(environment(variables)), xwayland);
}

void TestDesktopSession::lightRouteFollowsTheSession_data()
{
    using Route = DesktopSession::LightRoute;
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<Route>("route");
    QTest::newRow("x11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"}
                                 << Route::XkbIndicator;
    QTest::newRow("x display, no session type") << QStringList{"DISPLAY=:0"} << Route::XkbIndicator;
    // XWayland's indicator is its own: the keyboard never sees it.
    QTest::newRow("wayland, program on xwayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-1", "DISPLAY=:0"} << Route::Logind;
    QTest::newRow("wayland by session type, on xwayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << Route::Logind;
    QTest::newRow("wayland natively") << QStringList{"WAYLAND_DISPLAY=wayland-1"} << Route::Logind;
    QTest::newRow("console") << QStringList{"XDG_SESSION_TYPE=tty"} << Route::Logind;
}

void TestDesktopSession::lightRouteFollowsTheSession()
{
    QFETCH(QStringList, variables);
    QFETCH(DesktopSession::LightRoute, route);
    QCOMPARE(DesktopSession::lightRoute(environment(variables)), route);
}

QTEST_GUILESS_MAIN(TestDesktopSession)
#include "test_desktopsession.moc"
