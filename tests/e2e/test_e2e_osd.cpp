// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "DiskWriter.h"
#include "ExpectedIcons.h"
#include "LoopDrive.h"
#include "RunTool.h"
#include "VirtualDesktop.h"
#include "WaitUntil.h"
#include "WatchedDrives.h"
#include "XProbe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <cmath>
#include <functional>

namespace {
constexpr int Zoom = 4;
constexpr int Icon = 16 * Zoom;
// The middle of the read LED, in the display's own pixels: drawn whatever the drive's letter.
// The display is cut to its drawn pixels for the pointer as well, and which pixels of the
// label band are drawn depends on the letter the drive got.
const QPoint ReadLed(3 * Zoom + Zoom / 2, 12 * Zoom + Zoom / 2);
const QRgb Grey = qRgb(0x80, 0x80, 0x80);

// The opacity property's value for `alpha` of 255, as the X server holds it.
int alphaOf(std::optional<quint32> property)
{
    return property ? int(std::lround(*property * 255.0 / 0xFFFFFFFFu)) : 255;
}

// The kernel's I/O counters of the block devices `names`: unchanged means quiet.
QString ioCounters(const QStringList& names)
{
    QFile stats(QStringLiteral("/proc/diskstats"));
    if (!stats.open(QIODevice::ReadOnly))
        return {};
    QString lines;
    for (const QString& line : QString::fromLatin1(stats.readAll()).split('\n')) {
        const QStringList fields = line.simplified().split(' ');
        if (fields.size() > 3 && names.contains(fields[2]))
            lines += line + '\n';
    }
    return lines;
}

// What process `pid` writes to its UNIX sockets from the moment strace watches it until `done`
// holds, `limitMs` at most: with no session bus, the X connection is the only one. -1 when
// strace cannot watch it.
int socketWrites(qint64 pid, const std::function<bool()>& done, int limitMs)
{
    const QString trace = QDir::temp().filePath(QStringLiteral("glintora-osd-%1.strace").arg(pid));
    QProcess strace;
    strace.start(QStringLiteral("strace"),
                 {QStringLiteral("-f"), QStringLiteral("-yy"), QStringLiteral("-e"),
                  QStringLiteral("trace=write,writev,sendmsg,sendto"), QStringLiteral("-p"),
                  QString::number(pid), QStringLiteral("-o"), trace});
    // What happens before strace holds the main thread is not seen: the span starts there.
    const QByteArray attached = QStringLiteral("Process %1 attached").arg(pid).toLatin1();
    QByteArray said;
    const bool watching = waitUntil(
        [&] {
            said += strace.readAllStandardError();
            return said.contains(attached) || strace.state() == QProcess::NotRunning;
        },
        30000);
    if (watching && strace.state() != QProcess::NotRunning)
        waitUntil(done, limitMs);
    stopProcess(strace);
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const int writes = int(QString::fromLatin1(file.readAll()).count(QStringLiteral("UNIX")));
    file.remove();
    return said.contains(attached) ? writes : -1;
}

// The display as it must look: each icon enlarged at its slot, grey separators, and the
// background (transparent in `expected`) cut away.
struct ExpectedDisplay {
    QImage image;
    void place(const QImage& icon, int left)
    {
        const QImage big = icon.convertToFormat(QImage::Format_ARGB32)
                               .scaled(Icon, Icon, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        for (int y = 0; y < Icon; ++y) {
            for (int x = 0; x < Icon && left + x < image.width(); ++x)
                image.setPixel(left + x, y, big.pixel(x, y));
        }
    }
    void separator(int x, int length)
    {
        for (int y = 0; y < length; ++y)
            image.setPixel(x, y, Grey);
    }
    // Where the screen differs: drawn pixels exactly, cut-away ones show what was below.
    QString differs(const QImage& shown, const QImage& below) const
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb want = ExpectedIcons::transparent(image.pixel(x, y)) ? below.pixel(x, y)
                                                                                : image.pixel(x, y);
                if ((shown.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF))
                    return QStringLiteral("pixel %1, %2 is %3, not %4")
                        .arg(x)
                        .arg(y)
                        .arg(shown.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                        .arg(want & 0xFFFFFF, 6, 16, QLatin1Char('0'));
            }
        }
        return {};
    }
};
} // namespace

// The real program's on-screen display under Xvfb + trayer, watching loop drives.
class TestE2EOsd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsTheDrivesEnlargedAndFollowsWrites();
    void clicksGoThroughUnlessAltIsHeld();
    void staysOnTopAndOnTheScreen();
    void stickyRidesOnTheTitleBar();

private:
    // Loop drives and the virtual desktop; the program watches every drive with the display
    // on at zoom 4 and OSDTransparency 80. Returns the drives' letters in ascending order.
    QStringList prepare(int drives, bool sticky);
    // The display's window once it is mapped with `size`; 0 when it never shows so. Start-up
    // adds the watched drives one by one, and each addition makes the display anew.
    unsigned long waitForDisplay(XProbe& x, QSize size) const;
    bool screenshot(const QString& name) const { return m_desktop->screenshot(artefact(name)); }
    void saveEnlarged(const QRect& area, const QString& name) const
    {
        const QImage shown = m_desktop->grab(area);
        QVERIFY(shown.scaled(shown.size() * 4).save(artefact(name)));
    }
    void setPreference(const QString& key, const QString& value) const
    {
        QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }
    bool startHelper(QProcess& process, const QString& program, const QStringList& arguments);
    // What the program writes to the X server over 3 s of quiet drives; -1 when no such span
    // came (or strace cannot watch it).
    int quietXWrites() const;

    QList<std::shared_ptr<LoopDrive>> m_drives;
    QHash<QString, QString> m_mountPointOf; // by letter
    std::unique_ptr<VirtualDesktop> m_desktop;
    ExpectedIcons m_expected;
};

void TestE2EOsd::init()
{
    if (!LoopDrive::canCreate())
        QSKIP("needs root and the loop-device tools");
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
}

void TestE2EOsd::cleanup()
{
    m_desktop.reset();
    m_drives.clear();
    m_mountPointOf.clear();
}

QStringList TestE2EOsd::prepare(int count, bool sticky)
{
    for (int i = 1; i <= count; ++i) {
        m_drives.append(std::make_shared<LoopDrive>(QStringLiteral("GLOSD%1").arg(i)));
        if (!m_drives.last()->isMounted())
            return {};
    }
    const QHash<QString, QString> byMount = m_desktop->lettersByMountPoint();
    QStringList letters;
    for (const auto& drive : m_drives) {
        letters.append(byMount.value(drive->mountPoint()));
        m_mountPointOf.insert(letters.last(), drive->mountPoint());
    }
    if (letters.contains(QString()))
        return {};
    watchDrives(*m_desktop, letters, false);
    setPreference(QStringLiteral("Preferences/OSD"), QStringLiteral("1"));
    setPreference(QStringLiteral("Preferences/OSDSize"), QString::number(Zoom));
    setPreference(QStringLiteral("Preferences/OSDTransparency"), QStringLiteral("80"));
    setPreference(QStringLiteral("Preferences/OSDSticky"), sticky ? "1" : "0");
    letters.sort();
    return letters;
}

unsigned long TestE2EOsd::waitForDisplay(XProbe& x, QSize size) const
{
    unsigned long window = 0;
    const bool shown = waitUntil(
        [&] {
            window = x.programWindow(QStringLiteral("OSD"));
            return window && x.isMapped(window) && x.geometry(window).size() == size;
        },
        30000);
    return shown ? window : 0;
}

bool TestE2EOsd::startHelper(QProcess& process, const QString& program,
                             const QStringList& arguments)
{
    process.setProcessEnvironment(m_desktop->programEnvironment());
    process.start(program, arguments);
    return process.waitForStarted(10000);
}

int TestE2EOsd::quietXWrites() const
{
    // The drives' own housekeeping may write now and then: such a span does not count.
    QStringList devices;
    for (const auto& drive : m_drives)
        devices.append(drive->device().section('/', -1));
    // A mount elsewhere on this machine makes the program rebuild its table five seconds
    // later: such a span does not count either.
    const auto mounts = [] {
        QFile file(QStringLiteral("/proc/self/mountinfo"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    int writes = -1;
    for (int attempt = 0; attempt < 8 && writes != 0; ++attempt) {
        const QByteArray mountsBefore = mounts();
        QTest::qWait(6000);
        const QString before = ioCounters(devices);
        writes = socketWrites(
            m_desktop->program().processId(), [] { return false; }, 3000);
        if (ioCounters(devices) != before || mounts() != mountsBefore)
            writes = -1;
    }
    return writes;
}

void TestE2EOsd::showsTheDrivesEnlargedAndFollowsWrites()
{
    const QStringList letters = prepare(3, false);
    QCOMPARE(letters.size(), 3);
    XProbe x(m_desktop->display());
    QVERIFY(x.isOpen());
    // Three drives at zoom 4: slots at 0, 73 and 146, the window one column short of the last.
    const QRect area(0, 0, 209, 64);
    // A white window of the test's own below it, so that black letters show on the screenshots.
    x.createRecorder(area.adjusted(0, 0, 40, 40), QStringLiteral("Below"));
    const QImage below = m_desktop->grab(area);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    const unsigned long osd = waitForDisplay(x, area.size());
    QVERIFY(screenshot(QStringLiteral("osd-start.png")));
    QVERIFY2(osd, "the display never showed with three drives");
    QCOMPARE(x.geometry(osd), area);
    QCOMPARE(alphaOf(x.cardinal(osd, "_NET_WM_WINDOW_OPACITY")), 175);
    // Clicks pass through while ALT is up.
    QCOMPARE(x.inputShapeRectangles(osd), 0);

    // Local drives left to right in ascending letter order, all quiet, shaped to the LEDs.
    const auto display = [&](int writingSlot) {
        ExpectedDisplay expected{QImage(area.size(), QImage::Format_ARGB32)};
        expected.image.fill(toRgb(PainterRig::Background) | 0xFF000000u);
        for (int slot = 0; slot < 3; ++slot)
            expected.place(m_expected.perDrive(letters[slot], false, slot == writingSlot),
                           73 * slot);
        expected.separator(68, 36);
        expected.separator(141, 36);
        return expected;
    };
    const ExpectedDisplay quiet = display(-1);
    QString difference;
    const bool shown = waitUntil(
        [&] { return (difference = quiet.differs(m_desktop->grab(area), below)).isEmpty(); },
        20000);
    QVERIFY(screenshot(QStringLiteral("osd-quiet.png")));
    saveEnlarged(area.adjusted(0, 0, 8, 8), QStringLiteral("osd-quiet-enlarged.png"));
    QVERIFY2(shown, qPrintable(difference));

    // A quiet cycle repaints nothing and sends nothing to the X server.
    QCOMPARE(quietXWrites(), 0);

    // Writing to the middle drive lights its write LED on the display, and only that.
    const ExpectedDisplay writing = display(1);
    DiskWriter dd;
    // The same count sees the repaints of a busy drive: it does see what goes to the server.
    // It runs from before the writer starts until the lit LED is on the screen, which the
    // program can only have put there through the server.
    QImage lit;
    bool lights = false;
    const int busyWrites = socketWrites(
        m_desktop->program().processId(),
        [&] {
            // Started once the count runs; one that ended before the display showed it starts
            // again.
            if (!dd.isRunning())
                dd.start(m_mountPointOf.value(letters[1]));
            lit = m_desktop->grab(area);
            lights = writing.differs(lit, below).isEmpty();
            return lights;
        },
        20000);
    QVERIFY(lit.scaled(lit.size() * 4).save(artefact(QStringLiteral("osd-writing.png"))));
    dd.stop();
    QVERIFY2(lights, qPrintable(writing.differs(lit, below)));
    QVERIFY2(busyWrites > 0, qPrintable(QString::number(busyWrites)));
    QVERIFY(
        waitUntil([&] { return quiet.differs(m_desktop->grab(area), below).isEmpty(); }, 20000));

    // With a compositor the display is seen at its opacity: the bright read glint of the
    // leftmost drive, icon pixel (1, 10), is mixed with what lies below.
    QProcess compositor;
    QVERIFY(startHelper(compositor, QStringLiteral("xcompmgr"), {}));
    // The compositor paints the root its own way: what lies below is seen between the slots,
    // where the display is cut away.
    const QPoint glint(1 * Zoom + 1, 10 * Zoom + 1);
    const QPoint between(66, 50);
    int green = -1;
    int mixed = -1;
    const bool blended = waitUntil(
        [&] {
            const QImage shown = m_desktop->grab(area);
            green = qGreen(shown.pixel(glint));
            mixed = int(std::lround(175 / 255.0 * 255 + 80 / 255.0 * qGreen(shown.pixel(between))));
            return std::abs(green - mixed) <= 3;
        },
        10000);
    QVERIFY(screenshot(QStringLiteral("osd-compositor.png")));
    saveEnlarged(area.adjusted(0, 0, 8, 8), QStringLiteral("osd-compositor-enlarged.png"));
    stopProcess(compositor);
    QVERIFY2(blended, qPrintable(QStringLiteral("green %1, not about %2").arg(green).arg(mixed)));

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

void TestE2EOsd::clicksGoThroughUnlessAltIsHeld()
{
    QCOMPARE(prepare(1, false).size(), 1);
    setPreference(QStringLiteral("OSDWin/1024|768"), QStringLiteral("300|200"));
    XProbe x(m_desktop->display());
    QVERIFY(x.isOpen());
    // A window of the test's own under where the display will float.
    const QRect belowArea(200, 150, 400, 300);
    const unsigned long below = x.createRecorder(belowArea, QStringLiteral("Below"));
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    const unsigned long osd = waitForDisplay(x, QSize(63, 64));
    QVERIFY2(osd, "the display never showed");
    QCOMPARE(x.geometry(osd), QRect(300, 200, 63, 64));
    QVERIFY(x.isAbove(osd, below));

    // Without ALT every button goes to the window below, at the same screen position in its
    // own coordinates, the middle one too; the display stays where it is.
    const auto xdotool = [&](const QStringList& arguments) {
        return m_desktop->xdotool(arguments);
    };
    const QPoint inside = QPoint(300, 200) + ReadLed;
    for (const char* button : {"1", "2", "3"}) {
        QVERIFY(xdotool({"mousemove", QString::number(inside.x()), QString::number(inside.y()),
                         "click", button}));
    }
    QList<XProbe::Press> presses;
    QVERIFY(waitUntil(
        [&] {
            presses += x.presses(below);
            return presses.size() >= 3;
        },
        10000));
    QCOMPARE(presses.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(presses[i].button, i + 1);
        QCOMPARE(presses[i].at, inside - belowArea.topLeft());
    }
    QCOMPARE(x.geometry(osd).topLeft(), QPoint(300, 200));

    // ALT held: the display takes the pointer; a left drag by (50, 40) moves it by as much,
    // at opacity 220 while it moves.
    QVERIFY(xdotool({"keydown", "alt"}));
    QVERIFY2(waitUntil([&] { return x.inputShapeRectangles(osd) > 0; }, 5000),
             "ALT does not make the display take the pointer");
    const auto at = [](QPoint p) {
        return QStringList{QString::number(p.x()), QString::number(p.y())};
    };
    QVERIFY(xdotool(QStringList{"mousemove"} + at(inside) + QStringList{"mousedown", "1"}));
    QVERIFY(
        waitUntil([&] { return alphaOf(x.cardinal(osd, "_NET_WM_WINDOW_OPACITY")) == 220; }, 5000));
    QVERIFY(xdotool(QStringList{"mousemove"} + at(inside + QPoint(25, 20))));
    QVERIFY(xdotool(QStringList{"mousemove"} + at(inside + QPoint(50, 40))));
    QVERIFY(waitUntil([&] { return x.geometry(osd).topLeft() == QPoint(350, 240); }, 5000));
    QCOMPARE(alphaOf(x.cardinal(osd, "_NET_WM_WINDOW_OPACITY")), 220);
    QVERIFY(screenshot(QStringLiteral("osd-dragging.png")));
    QVERIFY(xdotool({"mouseup", "1"}));
    QVERIFY(
        waitUntil([&] { return alphaOf(x.cardinal(osd, "_NET_WM_WINDOW_OPACITY")) == 175; }, 5000));
    QVERIFY(xdotool({"keyup", "alt"}));
    QVERIFY2(waitUntil([&] { return x.inputShapeRectangles(osd) == 0; }, 5000),
             "the display keeps the pointer after ALT");
    QVERIFY(x.presses(below).isEmpty());
    QCOMPARE(x.geometry(osd), QRect(350, 240, 63, 64));

    // ALT and a right click bring the main dialog up.
    QVERIFY(!m_desktop->visibleWindowTitles().join(',').contains(QStringLiteral("Glintora")));
    QVERIFY(xdotool({"keydown", "alt"}));
    QVERIFY(waitUntil([&] { return x.inputShapeRectangles(osd) > 0; }, 5000));
    QVERIFY(xdotool(QStringList{"mousemove"} + at(QPoint(350, 240) + ReadLed) +
                    QStringList{"click", "3"}));
    QVERIFY(xdotool({"keyup", "alt"}));
    QVERIFY2(waitUntil(
                 [&] {
                     return m_desktop->visibleWindowTitles().join(',').contains(
                         QStringLiteral("Glintora"));
                 },
                 10000),
             "no main dialog");
    QVERIFY(screenshot(QStringLiteral("osd-dialog.png")));
    QVERIFY(x.presses(below).isEmpty());

    // The new position is saved on the way out.
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("OSDWin/1024|768")).toString(),
             QStringLiteral("350|240"));
}

void TestE2EOsd::staysOnTopAndOnTheScreen()
{
    const QStringList letters = prepare(1, false);
    QCOMPARE(letters.size(), 1);
    // Saved on a larger screen, beyond this one's corner; the slowest refresh speed, at which
    // the first cycle comes after the shaping timer.
    setPreference(QStringLiteral("OSDWin/1024|768"), QStringLiteral("5000|5000"));
    setPreference(QStringLiteral("Preferences/RefreshSpeed"), QStringLiteral("200"));
    XProbe x(m_desktop->display());
    QVERIFY(x.isOpen());
    const QRect area(1024 - 63, 768 - 64, 63, 64);
    // White windows of the test's own around it, so that black letters show.
    const QRect around = area.adjusted(-40, -40, 0, 0);
    const unsigned long below = x.createRecorder(around, QStringLiteral("Below"));
    const QImage white = m_desktop->grab(area);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    const unsigned long osd = waitForDisplay(x, area.size());
    QVERIFY2(osd, "the display never showed");
    QCOMPARE(x.geometry(osd), area);

    ExpectedDisplay quiet{QImage(area.size(), QImage::Format_ARGB32)};
    quiet.image.fill(toRgb(PainterRig::Background) | 0xFF000000u);
    quiet.place(m_expected.perDrive(letters[0], false, false), 0);
    // Shaped to the LEDs and letters, over whatever lies below.
    // A mount elsewhere on this shared machine makes the program rebuild its drive table,
    // which makes the display anew: the window is looked up each time.
    const auto displayWindow = [&] { return x.programWindow(QStringLiteral("OSD")); };
    const auto showsOnTop = [&](unsigned long other, const QString& name) {
        QString failure;
        const bool shown = waitUntil(
            [&] {
                failure = x.isAbove(displayWindow(), other)
                              ? quiet.differs(m_desktop->grab(area), white)
                              : QStringLiteral("under the other window");
                return failure.isEmpty();
            },
            20000);
        saveEnlarged(around, name);
        return shown ? QString() : failure;
    };
    QString failure = showsOnTop(below, QStringLiteral("osd-on-top-start.png"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(x.boundingShapeRectangles(displayWindow()) > 1);

    // A window that comes up over it, and one raised over it later: it goes back on top.
    const unsigned long cover = x.createRecorder(around, QStringLiteral("Cover"));
    failure = showsOnTop(cover, QStringLiteral("osd-on-top-new-window.png"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    x.raiseWindow(below);
    QVERIFY(x.isAbove(below, cover));
    failure = showsOnTop(below, QStringLiteral("osd-on-top-raised-window.png"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(screenshot(QStringLiteral("osd-on-top.png")));

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

void TestE2EOsd::stickyRidesOnTheTitleBar()
{
    QCOMPARE(prepare(2, true).size(), 2);
    XProbe x(m_desktop->display());
    QVERIFY(x.isOpen());
    QProcess windowManager;
    QVERIFY(
        startHelper(windowManager, QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}));
    const auto cleanup = qScopeGuard([&] { stopProcess(windowManager); });
    QVERIFY2(
        waitUntil([&] { return x.rootCardinal("_NET_SUPPORTING_WM_CHECK").has_value(); }, 10000),
        "openbox did not come up");
    const unsigned long target =
        x.createRecorder(QRect(200, 150, 400, 300), QStringLiteral("Target"));
    QVERIFY2(waitUntil([&] { return x.rootCardinal("_NET_ACTIVE_WINDOW") == target; }, 10000),
             "openbox did not make the test's window active");

    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    const unsigned long osd = waitForDisplay(x, QSize(40, 16));
    QVERIFY2(osd, "the display never showed");
    // Where the display belongs on `window`: right edge 3.5 caption buttons (minimize,
    // maximize, close) left of the frame's right edge, centred in the title bar's height.
    const auto expectedOn = [&](unsigned long window) {
        const QRect client = x.geometry(window);
        const int left = int(x.cardinal(window, "_NET_FRAME_EXTENTS", 0).value_or(0));
        const int right = int(x.cardinal(window, "_NET_FRAME_EXTENTS", 1).value_or(0));
        const int top = int(x.cardinal(window, "_NET_FRAME_EXTENTS", 2).value_or(0));
        const QRect frame = client.adjusted(-left, -top, right, 0);
        const int offset = top > 16 ? int(std::nearbyint((top - 16) / 2.0)) : 0;
        return QRect(frame.x() + frame.width() - 84 - 40, frame.y() + offset, 40, 16);
    };
    // A mount elsewhere on this shared machine makes the program rebuild its drive table,
    // which makes the display anew: the window is looked up each time.
    const auto displayAt = [&] { return x.geometry(x.programWindow(QStringLiteral("OSD"))); };
    QRect shown;
    const auto where = [&] {
        return QStringLiteral("at %1, %2 %3x%4")
            .arg(shown.x())
            .arg(shown.y())
            .arg(shown.width())
            .arg(shown.height());
    };
    QVERIFY2(waitUntil([&] { return (shown = displayAt()) == expectedOn(target); }, 10000),
             qPrintable(where()));
    QVERIFY(x.cardinal(target, "_NET_FRAME_EXTENTS", 2).value_or(0) >= 16);
    // Opaque, and it takes its own clicks.
    QCOMPARE(alphaOf(x.cardinal(osd, "_NET_WM_WINDOW_OPACITY")), 255);
    QVERIFY(x.inputShapeRectangles(osd) > 0);
    // Shaped to its LEDs and letters on the title bar as well.
    QVERIFY(waitUntil([&] { return x.boundingShapeRectangles(osd) > 1; }, 5000));
    QVERIFY(screenshot(QStringLiteral("osd-sticky.png")));

    // Riding along costs the X server nothing while neither the drives nor the window move:
    // the program learns of the active window's changes from the server's notices.
    QCOMPARE(quietXWrites(), 0);

    // The window moves; the display rides along.
    x.moveWindow(target, QPoint(100, 350));
    QVERIFY(waitUntil([&] { return x.geometry(target).topLeft() != QPoint(200, 150); }, 5000));
    QVERIFY2(waitUntil([&] { return (shown = displayAt()) == expectedOn(target); }, 10000),
             qPrintable(where()));
    QVERIFY(screenshot(QStringLiteral("osd-sticky-moved.png")));

    // Another window becomes active; the display goes over to it, and follows it alone.
    const unsigned long other = x.createRecorder(QRect(450, 80, 300, 200), QStringLiteral("Other"));
    QVERIFY2(waitUntil([&] { return x.rootCardinal("_NET_ACTIVE_WINDOW") == other; }, 10000),
             "openbox did not make the second window active");
    QVERIFY2(waitUntil([&] { return (shown = displayAt()) == expectedOn(other); }, 10000),
             qPrintable(where()));
    x.moveWindow(other, QPoint(500, 120));
    QVERIFY2(waitUntil([&] { return (shown = displayAt()) == expectedOn(other); }, 10000),
             qPrintable(where()));
    QVERIFY(screenshot(QStringLiteral("osd-sticky-other.png")));
    const QPoint targetWas = x.geometry(target).topLeft();
    x.moveWindow(target, QPoint(40, 40));
    QVERIFY(waitUntil([&] { return x.geometry(target).topLeft() != targetWas; }, 5000));
    // Time for many cycles: the display stays where the active window is.
    QTest::qWait(500);
    QCOMPARE(displayAt(), expectedOn(other));

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

QTEST_GUILESS_MAIN(TestE2EOsd)
#include "test_e2e_osd.moc"
