// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "RunTool.h"
#include "SwaySession.h"
#include "WaitUntil.h"

#include "platform/DisplayWindow.h"
#include "platform/wayland/LayerShellWindow.h"
#include "platform/wayland/WaylandConnection.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>
#include <memory>

#include <unistd.h>

namespace {
// The rig's output: 1024x768 on a plain background, waybar's tray along its top.
constexpr QRgb Background = 0xFF303030;
const QSize OutputSize(1024, 768);
constexpr QRgb Red = 0xFFE00000;
constexpr QRgb Green = 0xFF00C000;
constexpr QRgb Grey = 0xFFC0C0C0;

// A pointer device on the compositor's seat, for as long as it lives: a headless seat has
// none, and without one no client is given pointer events.
class SeatPointer {
public:
    ~SeatPointer()
    {
        if (m_display)
            wl_display_disconnect(m_display);
    }

    bool add()
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display)
            return false;
        wl_registry* registry = wl_display_get_registry(m_display);
        static const wl_registry_listener listener = [] {
            wl_registry_listener l{};
            l.global = [](void* data, wl_registry* r, uint32_t name, const char* interface,
                          uint32_t) {
                if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
                    *static_cast<void**>(data) =
                        wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
            };
            l.global_remove = [](void*, wl_registry*, uint32_t) {};
            return l;
        }();
        void* manager = nullptr;
        wl_registry_add_listener(registry, &listener, &manager);
        wl_display_roundtrip(m_display);
        if (!manager)
            return false;
        m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
            static_cast<zwlr_virtual_pointer_manager_v1*>(manager), nullptr);
        return wl_display_roundtrip(m_display) >= 0;
    }

    // A relative motion, as a mouse's.
    void move(int dx, int dy)
    {
        zwlr_virtual_pointer_v1_motion(m_pointer, 0, wl_fixed_from_int(dx), wl_fixed_from_int(dy));
        zwlr_virtual_pointer_v1_frame(m_pointer);
        wl_display_roundtrip(m_display);
    }

private:
    wl_display* m_display = nullptr;
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
};

// The display's picture as the program paints it: LEDs in blocks of `zoom` pixels on grey,
// two drives with a gap between them.
QImage ledPicture(int zoom)
{
    QImage image(2 * 16 * zoom + 5, 16 * zoom, QImage::Format_RGB32);
    image.fill(Grey);
    QPainter p(&image);
    const auto block = [&](int x, int y, int w, int h, QRgb c) {
        p.fillRect(QRect(x * zoom, y * zoom, w * zoom, h * zoom), QColor::fromRgb(c));
    };
    block(2, 2, 5, 5, Red);
    block(9, 2, 5, 5, Green);
    block(18, 9, 5, 5, Red);
    return image;
}

// Pixels of `shot` at `at` equal to `picture`: the number that differ.
int differing(const QImage& shot, QPoint at, const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!shot.rect().contains(p) || shot.pixel(p) != picture.pixel(x, y))
                ++count;
        }
    }
    return count;
}

// The display's pointer rules in short: a press starts a drag, moves follow, and a release
// ends it; the last drop is written down.
class DraggingPointer final : public DisplayPointer {
public:
    DisplayWindow* window = nullptr;
    QStringList heard;
    void pressed(Qt::MouseButton button, bool, QPoint at) override
    {
        heard << (button == Qt::RightButton ? QStringLiteral("right") : QStringLiteral("press"));
        m_start = at;
        m_windowStart = window->frameGeometry().topLeft();
    }
    void moved(bool, QPoint at) override { window->moveTo(m_windowStart + at - m_start); }
    void released(bool) override { heard << QStringLiteral("release"); }

private:
    QPoint m_start;
    QPoint m_windowStart;
};

// A plain window of another program below the display: it counts the presses it gets in a file.
int runClickTarget(int argc, char** argv, const QString& countFile)
{
    qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication app(argc, argv);
    class Target final : public QWidget {
    public:
        explicit Target(QString file)
            : m_file(std::move(file))
        {
        }

    protected:
        void mousePressEvent(QMouseEvent*) override
        {
            QFile f(m_file);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray::number(++m_count));
        }

    private:
        QString m_file;
        int m_count = 0;
    } target(countFile);
    target.setWindowTitle(QStringLiteral("click-target"));
    target.show();
    return app.exec();
}
} // namespace

class TestE2eLayerShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pictureAtPosition_data();
    void pictureAtPosition();
    void shapeCutsToTransparent();
    void clicksPassThrough();
    void moveModeDragsAndGivesClicksBack();
    void sharpOnAScaledOutput();
    void onTheOutputItsPositionFallsOn();
    void programMovesItsDisplayFromTheTrayMenu();
    void lostWhenCompositorDies();

private:
    bool showAt(QPoint at, int zoom);
    bool shownAt(QPoint at, const QString& shotName, const QString& output = QString(),
                 QPoint outputOrigin = QPoint());
    int clicksOnTarget() const;
    void click(QPoint at) const;
    bool swaymsg(const QString& command) const;
    // Where the program's display shows on the first output: the bounds of what differs from
    // the background below the bar; empty when nothing does.
    QRect displayShown(const QString& shotName, QImage* shot) const;
    // The ContextMenu call of the program's first tray item, as a tray host makes it.
    bool requestTrayMenu() const;
    QImage screenshot(const QString& name, const QString& output = QString()) const;

    SwaySession m_sway;
    SeatPointer m_seatPointer;
    std::unique_ptr<WaylandConnection> m_connection;
    QImage m_canvas;
    DraggingPointer m_pointer;
    std::unique_ptr<LayerShellWindow> m_window;
    QTemporaryDir m_dir;
};

void TestE2eLayerShell::initTestCase()
{
    if (geteuid() != 0)
        QSKIP("sway runs as another user: needs root");
    QVERIFY2(m_sway.start(), qPrintable(m_sway.errorText()));
    // The test itself is a client of the session, as root through the user's sockets.
    const QProcessEnvironment session = m_sway.programEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "SWAYSOCK"})
        qputenv(name, session.value(QString::fromLatin1(name)).toLocal8Bit());
    QVERIFY2(m_seatPointer.add(), "sway gave no virtual pointer");
    QString why;
    m_connection = WaylandConnection::open(&why);
    QVERIFY2(m_connection, qPrintable(why));
    QVERIFY(waitUntil([&] { return !m_connection->outputAreas().value(0).isEmpty(); }, 5000));
}

void TestE2eLayerShell::init()
{
    m_window = std::make_unique<LayerShellWindow>(*m_connection, m_canvas, m_pointer);
    m_pointer.window = m_window.get();
    m_pointer.heard.clear();
}

void TestE2eLayerShell::cleanup()
{
    m_window.reset();
}

bool TestE2eLayerShell::showAt(QPoint at, int zoom)
{
    m_canvas = ledPicture(zoom);
    m_window->showOnTop(QRect(at, m_canvas.size()));
    m_window->showChanged(m_canvas.rect());
    return m_window->windowId() != 0;
}

bool TestE2eLayerShell::swaymsg(const QString& command) const
{
    return !m_sway.swaymsg({command}).isNull();
}

QImage TestE2eLayerShell::screenshot(const QString& name, const QString& output) const
{
    return m_sway.screenshot(artefact(name), output).convertToFormat(QImage::Format_RGB32);
}

bool TestE2eLayerShell::shownAt(QPoint at, const QString& shotName, const QString& output,
                                QPoint outputOrigin)
{
    int left = -1;
    // The compositor draws its pointer into the picture: out of the way first.
    swaymsg(QStringLiteral("seat - cursor set 5 %1").arg(OutputSize.height() - 5));
    // The compositor draws its next frame on its own time.
    waitUntil(
        [&] {
            const QImage shot = screenshot(shotName, output);
            left = differing(shot, at - outputOrigin, m_canvas);
            return left == 0;
        },
        5000);
    if (left != 0)
        qWarning() << left << "pixels differ in" << shotName;
    return left == 0;
}

void TestE2eLayerShell::pictureAtPosition_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("zoom 1") << 1 << QPoint(200, 100);
    QTest::newRow("zoom 4") << 4 << QPoint(333, 211);
}

void TestE2eLayerShell::pictureAtPosition()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, at);
    QVERIFY(showAt(at, zoom));
    QVERIFY(shownAt(at, QStringLiteral("layershell-zoom%1.png").arg(zoom)));
    QCOMPARE(m_window->frameGeometry(), QRect(at, m_canvas.size()));
    QCOMPARE(m_window->screenSize(), OutputSize);
    // A picture changed in one place reaches the screen.
    QPainter(&m_canvas).fillRect(QRect(0, 0, 4, 4), QColor::fromRgb(Green));
    m_window->showChanged(QRect(0, 0, 4, 4));
    QVERIFY(shownAt(at, QStringLiteral("layershell-zoom%1-changed.png").arg(zoom)));
}

void TestE2eLayerShell::shapeCutsToTransparent()
{
    const QPoint at(400, 300);
    QVERIFY(showAt(at, 4));
    QVERIFY(shownAt(at, QStringLiteral("layershell-unshaped.png")));
    const QRegion led(QRect(2 * 4, 2 * 4, 5 * 4, 5 * 4));
    m_window->cutAway(led);
    QImage shot;
    const bool cut = waitUntil(
        [&] {
            shot = screenshot(QStringLiteral("layershell-shaped.png"));
            return shot.pixel(at + QPoint(1, 1)) == Background;
        },
        5000);
    QVERIFY2(cut, qPrintable(QString::number(shot.pixel(at + QPoint(1, 1)), 16)));
    QCOMPARE(shot.pixel(at + QPoint(10, 10)), Red);
    m_window->removeShape();
    QVERIFY(shownAt(at, QStringLiteral("layershell-unshaped-again.png")));
}

int TestE2eLayerShell::clicksOnTarget() const
{
    QFile f(m_dir.filePath(QStringLiteral("clicks")));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toInt() : 0;
}

void TestE2eLayerShell::click(QPoint at) const
{
    QVERIFY(swaymsg(QStringLiteral("seat - cursor set %1 %2").arg(at.x()).arg(at.y())));
    QVERIFY(swaymsg(QStringLiteral("seat - cursor press button1")));
    QVERIFY(swaymsg(QStringLiteral("seat - cursor release button1")));
}

void TestE2eLayerShell::clicksPassThrough()
{
    QProcess target;
    target.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--click-target"), m_dir.filePath(QStringLiteral("clicks"))});
    auto stop = qScopeGuard([&] { stopProcess(target); });
    // Tiled over the whole output, below the display.
    QVERIFY(waitUntil(
        [&] {
            return m_sway.swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")})
                .toJson()
                .contains("click-target");
        },
        10000));
    const QPoint at(300, 200);
    QVERIFY(showAt(at, 4));
    QVERIFY(shownAt(at, QStringLiteral("layershell-over-target.png")));
    click(at + QPoint(10, 10));
    QVERIFY2(waitUntil([&] { return clicksOnTarget() == 1; }, 5000),
             qPrintable(QString::number(clicksOnTarget())));
    QVERIFY(m_pointer.heard.isEmpty());
    // Taken for a move, the display gets the next click itself.
    m_window->startMove();
    QTest::qWait(200);
    click(at + QPoint(10, 10));
    QVERIFY(waitUntil([&] { return m_pointer.heard.size() == 2; }, 5000));
    QCOMPARE(m_pointer.heard, (QStringList{"press", "release"}));
    // A click without motion leaves it in place.
    QCOMPARE(m_window->frameGeometry().topLeft(), at);
    QCOMPARE(clicksOnTarget(), 1);
    // The move ended with that release: clicks go through again.
    QTest::qWait(200);
    click(at + QPoint(10, 10));
    QVERIFY(waitUntil([&] { return clicksOnTarget() == 2; }, 5000));
    QCOMPARE(m_pointer.heard.size(), 2);
}

void TestE2eLayerShell::moveModeDragsAndGivesClicksBack()
{
    const QPoint at(100, 100);
    QVERIFY(showAt(at, 4));
    QVERIFY(shownAt(at, QStringLiteral("layershell-before-move.png")));
    m_window->startMove();
    QTest::qWait(200);
    QVERIFY(swaymsg(QStringLiteral("seat - cursor set 110 110")));
    QVERIFY(swaymsg(QStringLiteral("seat - cursor press button1")));
    // swaymsg's cursor commands move the pointer silently while a button is held.
    for (int step = 1; step <= 5; ++step) {
        m_seatPointer.move(40, 20);
        QTest::qWait(50);
    }
    QVERIFY(swaymsg(QStringLiteral("seat - cursor release button1")));
    QVERIFY(waitUntil([&] { return m_pointer.heard.contains(QStringLiteral("release")); }, 5000));
    QCOMPARE(m_window->frameGeometry().topLeft(), QPoint(300, 200));
    QVERIFY(shownAt(QPoint(300, 200), QStringLiteral("layershell-after-move.png")));
}

void TestE2eLayerShell::sharpOnAScaledOutput()
{
    const QPoint at(100, 60);
    QVERIFY(showAt(at, 1));
    QVERIFY(swaymsg(QStringLiteral("output HEADLESS-1 scale 2")));
    const auto unscale = qScopeGuard([&] {
        swaymsg(QStringLiteral("output HEADLESS-1 scale 1"));
        waitUntil([&] { return m_connection->outputAreas().value(0).size() == OutputSize; }, 5000);
    });
    QVERIFY(waitUntil([&] { return m_connection->outputAreas().value(0).size() == OutputSize / 2; },
                      5000));
    // Every pixel of the picture a block of two by two on the screen, none blurred into the
    // next: the output's own pixels are twice the desktop's.
    const QImage sharp =
        m_canvas.scaled(m_canvas.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    swaymsg(QStringLiteral("seat - cursor set 5 %1").arg(OutputSize.height() / 2 - 5));
    int left = -1;
    waitUntil(
        [&] {
            const QImage shot =
                screenshot(QStringLiteral("layershell-scale2.png"), QStringLiteral("HEADLESS-1"));
            left = differing(shot, at * 2, sharp);
            return left == 0;
        },
        5000);
    QCOMPARE(left, 0);
}

void TestE2eLayerShell::onTheOutputItsPositionFallsOn()
{
    QVERIFY(swaymsg(QStringLiteral("create_output")));
    QVERIFY(waitUntil([&] { return m_connection->outputAreas().size() == 2; }, 5000));
    // sway puts the new output to the right of the first.
    const QRect second = m_connection->outputAreas().at(1);
    QCOMPARE(second.topLeft(), QPoint(OutputSize.width(), 0));
    const QPoint at = second.topLeft() + QPoint(250, 140);
    QVERIFY(showAt(at, 4));
    QVERIFY(shownAt(at, QStringLiteral("layershell-second-output.png"),
                    QStringLiteral("HEADLESS-2"), second.topLeft()));
    QCOMPARE(m_window->screenSize(), second.size());
    // Dragged back onto the first output, it follows there.
    m_window->moveTo(QPoint(90, 80));
    QVERIFY(shownAt(QPoint(90, 80), QStringLiteral("layershell-back-on-first.png"),
                    QStringLiteral("HEADLESS-1")));
}

QRect TestE2eLayerShell::displayShown(const QString& shotName, QImage* shot) const
{
    swaymsg(QStringLiteral("seat - cursor set 1 %1").arg(OutputSize.height() - 1));
    *shot = screenshot(shotName, QStringLiteral("HEADLESS-1"));
    QRect found;
    // Below waybar, and clear of the pointer in the bottom left corner.
    for (int y = 40; y < shot->height() - 30; ++y) {
        for (int x = 0; x < shot->width(); ++x) {
            if (shot->pixel(x, y) != Background)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

bool TestE2eLayerShell::requestTrayMenu() const
{
    const QStringList items = m_sway.trayItems();
    if (items.isEmpty())
        return false;
    const QString item = items.first();
    const int slash = item.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    return !m_sway
                .runToEnd(QStringLiteral("dbus-send"),
                          {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=") + item.left(slash), item.mid(slash),
                           QStringLiteral("org.kde.StatusNotifierItem.ContextMenu"),
                           QStringLiteral("int32:%1").arg(OutputSize.width() - 14),
                           QStringLiteral("int32:16")})
                .isEmpty();
}

void TestE2eLayerShell::programMovesItsDisplayFromTheTrayMenu()
{
    const QPoint saved(120, 300);
    const QString savedKey =
        QStringLiteral("OSDWin/%1|%2").arg(OutputSize.width()).arg(OutputSize.height());
    {
        QSettings settings(m_sway.settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Preferences/OSD"), QStringLiteral("1"));
        settings.setValue(QStringLiteral("Preferences/OSDTransparency"), QStringLiteral("0"));
        settings.setValue(QStringLiteral("Preferences/FlashScrollLock"), QStringLiteral("0"));
        settings.setValue(QStringLiteral("TipsSystem/glintora_RestoringtheGlintoradialog"),
                          QStringLiteral("1"));
        settings.setValue(savedKey, QStringLiteral("%1|%2").arg(saved.x()).arg(saved.y()));
    }
    QVERIFY(m_sway.handHomeToUser());
    QVERIFY(m_sway.launch(QStringLiteral(GLINTORA_EXE), {QStringLiteral("/min")}));
    // The display shows its picture first and is cut to its LEDs and letter a moment later:
    // it has settled when two screenshots agree and the desktop shows through its window's
    // top left corner, which the cut takes away. Two screenshots can both come before the cut.
    // Its window's top left is the saved place; the letter starts a little below it.
    QImage before;
    QRect shown;
    QRect previous;
    waitUntil(
        [&] {
            previous = shown;
            shown = displayShown(QStringLiteral("program-display-saved.png"), &before);
            return shown == previous && !shown.isEmpty() && before.pixel(saved) == Background;
        },
        15000);
    QCOMPARE(before.pixel(saved), Background);
    QCOMPARE(shown.left(), saved.x());
    QVERIFY2(shown.top() >= saved.y() && shown.top() < saved.y() + 16,
             qPrintable(QString::number(shown.top())));
    QVERIFY(waitUntil([&] { return !m_sway.trayItems().isEmpty(); }, 10000));
    // waybar answers a right click with the item's D-Bus menu, which Qt leaves empty, so the
    // test asks for the program's own menu as a host without menus does.
    QVERIFY(requestTrayMenu());
    // The menu has no window to hang from: sway tiles it over the output, entries in order
    // from its top left corner.
    const QPoint moveEntry(100, 159);
    QImage menu;
    QVERIFY(waitUntil(
        [&] {
            menu =
                screenshot(QStringLiteral("program-tray-menu.png"), QStringLiteral("HEADLESS-1"));
            return menu.pixel(moveEntry) != Background;
        },
        10000));
    QVERIFY(
        swaymsg(QStringLiteral("seat - cursor set %1 %2").arg(moveEntry.x()).arg(moveEntry.y())));
    QVERIFY(swaymsg(QStringLiteral("seat - cursor press button1")));
    QVERIFY(swaymsg(QStringLiteral("seat - cursor release button1")));
    // The menu gone, the display still in place takes the next drag itself.
    QImage menuClosed;
    QRect waiting;
    waitUntil(
        [&] {
            waiting = displayShown(QStringLiteral("program-menu-closed.png"), &menuClosed);
            return waiting == shown;
        },
        10000);
    QCOMPARE(waiting, shown);
    const QPoint grip = shown.center();
    QVERIFY(swaymsg(QStringLiteral("seat - cursor set %1 %2").arg(grip.x()).arg(grip.y())));
    QVERIFY(swaymsg(QStringLiteral("seat - cursor press button1")));
    for (int step = 1; step <= 5; ++step) {
        m_seatPointer.move(50, 30);
        QTest::qWait(50);
    }
    QVERIFY(swaymsg(QStringLiteral("seat - cursor release button1")));
    const QPoint moved = saved + QPoint(250, 150);
    QString stored;
    QVERIFY2(waitUntil(
                 [&] {
                     stored = QSettings(m_sway.settingsPath(), QSettings::IniFormat)
                                  .value(savedKey)
                                  .toString();
                     return stored == QStringLiteral("%1|%2").arg(moved.x()).arg(moved.y());
                 },
                 10000),
             qPrintable(stored));
    QImage after;
    QCOMPARE(displayShown(QStringLiteral("program-display-moved.png"), &after),
             shown.translated(moved - saved));
    // The drive letter, above the LEDs the drive's activity lights, is the display's own.
    const QRect letter(shown.topLeft(), QSize(shown.width(), shown.height() / 2));
    QCOMPARE(after.copy(letter.translated(moved - saved)), before.copy(letter));
    // Started again, the display comes back where it was dropped.
    QVERIFY(m_sway.launch(QStringLiteral(GLINTORA_EXE), {QStringLiteral("/min")}));
    QImage again;
    QRect restarted;
    QVERIFY2(waitUntil(
                 [&] {
                     restarted =
                         displayShown(QStringLiteral("program-display-restarted.png"), &again);
                     return restarted == shown.translated(moved - saved);
                 },
                 15000),
             qPrintable(QStringLiteral("display at %1,%2").arg(restarted.x()).arg(restarted.y())));
    QCOMPARE(again.copy(letter.translated(moved - saved)), before.copy(letter));
}

void TestE2eLayerShell::lostWhenCompositorDies()
{
    QVERIFY(showAt(QPoint(10, 10), 1));
    QSignalSpy lost(m_connection.get(), &WaylandConnection::lost);
    m_sway.killCompositor();
    QVERIFY(lost.wait(5000));
    // Nothing more is sent on a dead connection, and nothing breaks.
    m_window->moveTo(QPoint(50, 50));
    m_window->showChanged(m_canvas.rect());
}

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--click-target")
        return runClickTarget(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestE2eLayerShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_layershell.moc"
