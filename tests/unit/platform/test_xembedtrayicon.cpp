// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnProcess.h"
#include "platform/fake/FakeClock.h"
#include "platform/x11/XEmbedPicture.h"
#include "platform/x11/XEmbedTrayIcon.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {
// The tray host main starts, so a test can stop it and start it again; null until main sets it.
OwnProcess* trayHost = nullptr;

// xcb replies are allocated with malloc and must be released with free; this deleter lets
// unique_ptr do that on every return path.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* connection()
{
    // Uses the Qt application's own X connection, which exists only under the xcb platform.
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t parentOf(xcb_window_t window)
{
    // A failed query, for a window already destroyed for example, gives a null reply and so
    // XCB_WINDOW_NONE.
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection(), xcb_query_tree(connection(), window), nullptr));
    return tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t root()
{
    // The root window of the connection's first screen.
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// Docked means the icon has a window, the host has reparented it away from the root, and it is
// mapped and viewable.
bool docked(const XEmbedTrayIcon& icon)
{
    if (!icon.window())
        return false;
    const xcb_window_t parent = parentOf(icon.window());
    if (parent == XCB_WINDOW_NONE || parent == root())
        return false;
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), icon.window()), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Captures a window's pixels; with place, also its position on the root and its size. An empty
// image when geometry or image can't be fetched.
QImage windowImage(xcb_window_t window, QRect* place = nullptr)
{
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window), nullptr));
    if (!geometry)
        return {};
    if (place) {
        const Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            connection(), xcb_translate_coordinates(connection(), window, root(), 0, 0), nullptr));
        *place = QRect(at ? QPoint(at->dst_x, at->dst_y) : QPoint(),
                       QSize(geometry->width, geometry->height));
    }
    // A plane mask of ~0u asks for every bit plane.
    const Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection(),
                            xcb_get_image(connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          geometry->width, geometry->height, ~0u),
                            nullptr));
    if (!image)
        return {};
    // The QImage only wraps the reply's buffer, so copy() is needed before the reply is freed at
    // the end of the scope.
    return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height,
                  QImage::Format_RGB32)
        .copy();
}

// Two 5 by 5 squares on a clear picture: red at x 2 to 6 and green at x 9 to 13, both at y 9 to
// 13.
QImage leds()
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int x = 2; x < 7; ++x)
        for (int y = 9; y < 14; ++y) {
            picture.setPixel(x, y, qRgb(255, 0, 0));
            picture.setPixel(x + 7, y, qRgb(0, 200, 40));
        }
    return picture;
}

bool xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // Waits up to 10 s; a timeout or nonzero exit counts as failure.
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}
} // namespace

// The program's own XEmbed tray icon in a real tray host: where it docks, what it shows, what
// its clicks give, and that it follows the host away and back.
class TestXEmbedTrayIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void docksWithThePictureOverThePanel();
    void clicksGiveTheirSignals_data();
    void clicksGiveTheirSignals();
    void aHostThatComesBackGetsTheIconAgain();
    void leavingTheTrayTakesTheWindowAway();

private:
    std::unique_ptr<XEmbedTrayIcon> dockedIcon();

    // Passed to every icon; the test advances it by hand.
    FakeClock m_clock;
};

void TestXEmbedTrayIcon::initTestCase()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QSKIP("needs Xvfb and trayer");
}

std::unique_ptr<XEmbedTrayIcon> TestXEmbedTrayIcon::dockedIcon()
{
    // Screen 0 of the application's connection.
    auto icon = std::make_unique<XEmbedTrayIcon>(connection(), 0, m_clock);
    icon->setInTray(true);
    // QTRY_VERIFY returns void on failure, which a function returning a pointer can't do; inside
    // the lambda a failure is recorded and the icon is still returned.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(docked(*icon), 10000); }();
    return icon;
}

void TestXEmbedTrayIcon::docksWithThePictureOverThePanel()
{
    const auto icon = dockedIcon();
    QVERIFY(icon);
    m_clock.advanceMs(1000);
    icon->setIcon(leds());
    QRect place;
    // The slot the host gives, the panel filling its margin and the LEDs' pixels exactly.
    QTRY_COMPARE(windowImage(icon->window(), &place).pixel(6, 13), qRgb(0xff, 0, 0));
    QCOMPARE(place.size(), QSize(22, 22));
    const QImage shown = windowImage(icon->window());
    // The host's panel is one plain colour; its corner lies outside the icon's slot.
    xcb_window_t panel = icon->window();
    // Climbs to the host's top-level window, the child of the root.
    while (parentOf(panel) != root())
        panel = parentOf(panel);
    QRect panelPlace;
    const QRgb panelColour = windowImage(panel, &panelPlace).pixel(0, 0);
    // The panel's corner pixel must not be covered by the icon, or it wouldn't give the panel
    // colour.
    QVERIFY(!place.contains(panelPlace.topLeft()));
    QImage under(place.size(), QImage::Format_RGB32);
    under.fill(panelColour);
    // Every captured pixel must equal the picture composed over a plain panel of that colour.
    QCOMPARE(shown, xembedPixels(leds(), place.size(), under));
}

void TestXEmbedTrayIcon::clicksGiveTheirSignals_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("expected");
    // xdotool's buttons are 1 left, 2 middle and 3 right; the expected releases carry TrayIcon's
    // values, so middle shows as "up 4".
    QTest::newRow("left") << QStringList{QStringLiteral("1")}
                          << QStringList{QStringLiteral("down"), QStringLiteral("up 1")};
    QTest::newRow("right") << QStringList{QStringLiteral("3")}
                           << QStringList{QStringLiteral("down"), QStringLiteral("up 2")};
    QTest::newRow("middle") << QStringList{QStringLiteral("2")}
                            << QStringList{QStringLiteral("down"), QStringLiteral("up 4")};
    // The second press of a double-click brings no release of its own.
    QTest::newRow("double") << QStringList{QStringLiteral("--repeat"), QStringLiteral("2"),
                                           QStringLiteral("--delay"), QStringLiteral("80"),
                                           QStringLiteral("1")}
                            << QStringList{QStringLiteral("down"), QStringLiteral("up 1"),
                                           QStringLiteral("down"), QStringLiteral("double")};
}

void TestXEmbedTrayIcon::clicksGiveTheirSignals()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, expected);
    const auto icon = dockedIcon();
    QVERIFY(icon);
    QStringList seen;
    connect(icon.get(), &TrayIcon::buttonDown, this, [&] { seen << QStringLiteral("down"); });
    connect(icon.get(), &TrayIcon::mouseUp, this,
            [&](int button) { seen << QStringLiteral("up %1").arg(button); });
    connect(icon.get(), &TrayIcon::doubleClick, this, [&] { seen << QStringLiteral("double"); });
    QRect place;
    // Called only for the icon's place on the root, to aim the click.
    windowImage(icon->window(), &place);
    QStringList arguments{QStringLiteral("mousemove"), QString::number(place.center().x()),
                          QString::number(place.center().y()), QStringLiteral("click")};
    QVERIFY(xdotool(arguments + clicks));
    QTRY_COMPARE(seen, expected);
    // Waiting and comparing again shows no late events arrive.
    QTest::qWait(200);
    QCOMPARE(seen, expected);
    // Moves the pointer off the icon before the next test.
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("200")}));
}

void TestXEmbedTrayIcon::aHostThatComesBackGetsTheIconAgain()
{
    const auto icon = dockedIcon();
    QVERIFY(icon);
    trayHost->stop();
    // No stray window of the icon is left on the desktop meanwhile.
    QTRY_COMPARE(icon->window(), 0u);
    trayHost->startTrayHost();
    // The restarted host must get the same icon docked again, without the test asking for it.
    QTRY_VERIFY_WITH_TIMEOUT(docked(*icon), 10000);
}

void TestXEmbedTrayIcon::leavingTheTrayTakesTheWindowAway()
{
    const auto icon = dockedIcon();
    QVERIFY(icon);
    const xcb_window_t window = icon->window();
    // Leaving the tray takes effect at once: no wait before the window is gone.
    icon->setInTray(false);
    QVERIFY(!icon->inTray());
    QCOMPARE(icon->window(), 0u);
    // The destroyed window can't be queried, so parentOf gives none.
    QCOMPARE(parentOf(window), xcb_window_t(XCB_WINDOW_NONE));
}

int main(int argc, char** argv)
{
    OwnProcess server;
    OwnProcess host;
    trayHost = &host;
    // An empty display means no X server started; then DISPLAY is removed so the skip in
    // initTestCase applies.
    const QByteArray display = server.startXServer();
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        // No StatusNotifierItem host may take part.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        host.startTrayHost();
        // Until the host owns the tray there is nothing to dock to.
        Display* d = XOpenDisplay(display.constData());
        // The tray host owns the selection for screen 0; polled up to 100 times at 100 ms, so at
        // most about 10 s.
        const Atom selection = d ? XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False) : None;
        for (int i = 0; d && i < 100 && XGetSelectionOwner(d, selection) == None; ++i)
            usleep(100000);
        if (d)
            XCloseDisplay(d);
    } else {
        // Never the display of whoever runs the tests.
        qunsetenv("DISPLAY");
    }
    // Built after the environment is set, so it connects to the started server with the xcb
    // platform.
    QApplication app(argc, argv);
    TestXEmbedTrayIcon test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_xembedtrayicon.moc"
