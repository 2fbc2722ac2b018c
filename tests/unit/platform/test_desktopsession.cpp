// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopSession.h"

#include <QTest>

// Lets LightRoute be carried through a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(DesktopSession::LightRoute)

namespace {
// The name is the text before the first '=' and the value is everything after it. So DISPLAY=
// gives DISPLAY set to an empty value rather than unset.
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
    void platformFollowsSessionAndLayerShell_data();
    void platformFollowsSessionAndLayerShell();
    void lightRouteFollowsTheSession_data();
    void lightRouteFollowsTheSession();
};

void TestDesktopSession::platformFollowsSessionAndLayerShell_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<bool>("layerShell");
    QTest::addColumn<QByteArray>("platform"); // empty: Qt's own choice
    // These are Qt platform fallback lists: native tries Wayland first and then xcb, and xwayland
    // tries them the other way round.
    const QByteArray native = "wayland;xcb";
    const QByteArray xwayland = "xcb;wayland";
    // With layer shell on a Wayland session, the native order is chosen, whether or not an X
    // display is also present.
    QTest::newRow("layer shell: native")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << true << native;
    QTest::newRow("layer shell, no xwayland: native")
        << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true << native;
    QTest::newRow("layer shell by session type")
        << QStringList{"XDG_SESSION_TYPE=wayland"} << true << native;
    // Without layer shell, the program is steered onto XWayland when an X display exists. Wayland
    // may be known from WAYLAND_DISPLAY or from XDG_SESSION_TYPE.
    QTest::newRow("no layer shell: xwayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << false << xwayland;
    QTest::newRow("no layer shell, session type only")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"} << false << xwayland;
    // With no layer shell and no usable X display, nothing is forced; the next row shows that an
    // empty DISPLAY counts as none.
    QTest::newRow("neither") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false << QByteArray();
    QTest::newRow("empty display")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY="} << false << QByteArray();
    // A QT_QPA_PLATFORM set by the user wins: the result is empty whatever layerShell says,
    // leaving that setting in force.
    QTest::newRow("user chose wayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"}
        << false << QByteArray();
    QTest::newRow("user chose xcb")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=xcb"} << true
        << QByteArray();
    // An X11 session gets no forced platform, even with layer shell.
    QTest::newRow("x11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << true
                                 << QByteArray();
    QTest::newRow("console") << QStringList{} << false << QByteArray();
}

void TestDesktopSession::platformFollowsSessionAndLayerShell()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, layerShell);
    QFETCH(QByteArray, platform);
    // The caller passes layerShell in rather than it being probed, so the same environment can be
    // checked both ways.
    QCOMPARE(DesktopSession::qtPlatform(environment(variables), layerShell), platform);
}

void TestDesktopSession::lightRouteFollowsTheSession_data()
{
    using Route = DesktopSession::LightRoute;
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<Route>("route");
    QTest::newRow("x11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"}
                                 << Route::XkbIndicator;
    // A bare DISPLAY with no session type counts as X11.
    QTest::newRow("x display, no session type") << QStringList{"DISPLAY=:0"} << Route::XkbIndicator;
    // XWayland's indicator is its own: the keyboard never sees it.
    QTest::newRow("wayland, program on xwayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-1", "DISPLAY=:0"} << Route::Logind;
    QTest::newRow("wayland by session type, on xwayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << Route::Logind;
    QTest::newRow("wayland natively") << QStringList{"WAYLAND_DISPLAY=wayland-1"} << Route::Logind;
    // With neither X11 nor Wayland, as on a tty, the route is Logind as well.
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
