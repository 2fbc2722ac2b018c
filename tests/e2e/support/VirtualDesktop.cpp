// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualDesktop.h"

#include "RunTool.h"
#include "XProbe.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QTest>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>

// Runs a throwaway X session for end-to-end tests. start() launches Xvfb, reads the display number
// it picked and opens one Xlib connection, held in X; it then starts trayer, unless told not to,
// and treats trayer as ready once it owns the tray selection. openbox can be added with
// startWindowManager(). The program and its helper runs get an environment that points X and the
// XDG folders into the temporary home and away from any session bus. Every query walks the live
// window tree through that one connection, so start() must have succeeded first. The destructor
// ends the program, closes the connection, then stops trayer, openbox and Xvfb.
struct VirtualDesktop::X {
    Display* display = nullptr;
    ~X()
    {
        if (display)
            XCloseDisplay(display);
    }
};

namespace {
// Does nothing for a part that was never created, so the destructor can call it for every part.
void stop(std::unique_ptr<QProcess>& process)
{
    if (process)
        stopProcess(*process);
}

// Polls every 50 ms and blocks the thread, so no Qt events are handled meanwhile. A condition that
// already holds returns true at once, even with a zero timeout.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Gives the instance name (res_name), not the class name, and frees both strings Xlib allocated.
// Empty when the window has no WM_CLASS or is already gone.
QString windowClass(Display* d, Window w)
{
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint))
        return {};
    const QString name = QString::fromLocal8Bit(hint.res_name);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

// Direct children in stacking order, bottom first. Empty when the query fails, as for a window
// destroyed meanwhile.
QList<Window> children(Display* d, Window w)
{
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned int n = 0;
    QList<Window> out;
    if (!XQueryTree(d, w, &root, &parent, &list, &n))
        return out;
    for (unsigned int i = 0; i < n; ++i)
        out.append(list[i]);
    if (list)
        XFree(list);
    return out;
}

// A window that went away between two requests must fail that request only: Xlib's own
// handler would end the test process and leave everything it started behind.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The windows a window manager manages; none without one.
QList<Window> clientWindows(Display* d)
{
    const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QList<Window> clients;
    // Reads at most 1024 windows. Without a window manager the property is absent and the list
    // stays empty.
    if (XGetWindowProperty(d, DefaultRootWindow(d), clientList, 0, 1024, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) != Success ||
        !data)
        return clients;
    const auto* list = reinterpret_cast<const Window*>(data);
    for (unsigned long i = 0; i < count; ++i)
        clients.append(list[i]);
    XFree(data);
    return clients;
}

// Depth-first walk: `visit` sees `w` before every window below it.
void collect(Display* d, Window w, const std::function<void(Window)>& visit)
{
    visit(w);
    for (Window c : children(d, w))
        collect(d, c, visit);
}
} // namespace

VirtualDesktop::VirtualDesktop() = default;

// The Xlib connection is closed while Xvfb still runs; each helper is stopped only if it was
// started.
VirtualDesktop::~VirtualDesktop()
{
    stop(m_program);
    m_x.reset();
    stop(m_trayHost);
    stop(m_windowManager);
    stop(m_xvfb);
}

bool VirtualDesktop::start(bool withTrayHost)
{
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_xvfb = std::make_unique<QProcess>();
    // Kept separate so the display number Xvfb prints on standard output is not mixed with its
    // error output.
    m_xvfb->setProcessChannelMode(QProcess::SeparateChannels);
    // With -displayfd 1, Xvfb picks a free display number itself and writes it to file descriptor
    // 1, so no fixed number is needed.
    m_xvfb->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    if (!m_xvfb->waitForStarted(5000)) {
        m_error = QStringLiteral("Xvfb does not start: ") + m_xvfb->errorString();
        return false;
    }
    // Waits up to 10 s for that line. An empty read means nothing came in time, and Xvfb's error
    // output goes into the message.
    QDeadlineTimer deadline(10000);
    while (!m_xvfb->canReadLine() && !deadline.hasExpired())
        m_xvfb->waitForReadyRead(200);
    const QString number = QString::fromLatin1(m_xvfb->readLine()).trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb gave no display number: ") +
                  QString::fromLocal8Bit(m_xvfb->readAllStandardError());
        return false;
    }
    // For example "5" becomes ":5".
    m_display = QLatin1Char(':') + number;

    // The handler is process-wide and is set before the connection opens, so it also covers any
    // other connection this process makes.
    XSetErrorHandler(ignoreError);
    m_x = std::make_unique<X>();
    m_x->display = XOpenDisplay(m_display.toLatin1().constData());
    if (!m_x->display) {
        m_error = QStringLiteral("cannot open ") + m_display;
        return false;
    }
    // Without a tray host, start() succeeds as soon as the connection is open.
    return !withTrayHost || startTrayHost();
}

bool VirtualDesktop::startTrayHost()
{
    m_trayHost = std::make_unique<QProcess>();
    // A panel at the top right, 24 px high, sized to its icons, opaque with a fixed grey tint.
    m_trayHost->setProcessEnvironment(displayEnvironment());
    m_trayHost->start(QStringLiteral("trayer"),
                      {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"),
                       QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24"),
                       QStringLiteral("--transparent"), QStringLiteral("false"),
                       QStringLiteral("--tint"), QStringLiteral("0xc0c0c0")});
    if (!m_trayHost->waitForStarted(5000)) {
        m_error = QStringLiteral("trayer does not start: ") + m_trayHost->errorString();
        return false;
    }
    Display* d = m_x->display;
    // trayer counts as up once something owns the tray selection of screen 0, which is what
    // docking icons look for. It has up to 10 s.
    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    if (!waitFor([&] { return XGetSelectionOwner(d, selection) != None; }, 10000)) {
        m_error = QStringLiteral("the tray host did not take the tray selection");
        return false;
    }
    return true;
}

bool VirtualDesktop::startWindowManager()
{
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(displayEnvironment());
    m_windowManager->start(QStringLiteral("openbox"), {});
    if (!m_windowManager->waitForStarted(5000)) {
        m_error = QStringLiteral("openbox does not start: ") + m_windowManager->errorString();
        return false;
    }
    Display* d = m_x->display;
    // openbox counts as up once the root's _NET_SUPPORTING_WM_CHECK holds exactly one window. Any
    // data Xlib returned is freed either way.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const auto announced = [&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found =
            XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            count == 1;
        if (data)
            XFree(data);
        return found;
    };
    if (!waitFor(announced, 10000)) {
        m_error = QStringLiteral("openbox did not announce itself");
        return false;
    }
    return true;
}

QString VirtualDesktop::settingsPath() const
{
    return home() + QStringLiteral("/config/glintora/glintora.ini");
}

QString VirtualDesktop::appFolder() const
{
    return home() + QStringLiteral("/data");
}

QProcessEnvironment VirtualDesktop::displayEnvironment() const
{
    // Starts from the test's own environment with DISPLAY set to Xvfb. WAYLAND_DISPLAY is dropped
    // so nothing started here reaches a Wayland compositor.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QProcessEnvironment VirtualDesktop::programEnvironment() const
{
    QProcessEnvironment env = displayEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/share"));
    // The home doubles as the runtime folder, so each test gets its own.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home());
    env.insert(QStringLiteral("GLINTORA_HOME"), appFolder());
    // No session bus: the tray icons take the X11 tray, which the test can see.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home() + QStringLiteral("/no-bus"));
    return env;
}

bool VirtualDesktop::launch(const QStringList& arguments)
{
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(programEnvironment());
    // The program's output goes straight into the test's output.
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->start(QStringLiteral(GLINTORA_EXE), arguments);
    return m_program->waitForStarted(5000);
}

int VirtualDesktop::waitForExit(int timeoutMs)
{
    if (!m_program || !m_program->waitForFinished(timeoutMs))
        return -1;
    // A crash gives -1, never the exit code.
    return m_program->exitStatus() == QProcess::NormalExit ? m_program->exitCode() : -1;
}

QHash<QString, QString> VirtualDesktop::lettersByMountPoint() const
{
    QProcess list;
    list.setProcessEnvironment(programEnvironment());
    // Waits up to 30 s. A run that fails or times out leaves only what it printed, possibly
    // nothing, so the map can be empty.
    list.start(QStringLiteral(GLINTORA_EXE), {QStringLiteral("--list")});
    list.waitForFinished(30000);
    QHash<QString, QString> byMountPoint;
    for (const QString& line :
         QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        // Only lines of exactly six tab-separated fields count: the first is the letter, the sixth
        // the mount point. A repeated mount point keeps the last letter.
        if (fields.size() == 6)
            byMountPoint.insert(fields[5], fields[0]);
    }
    return byMountPoint;
}

int VirtualDesktop::runToEnd(const QStringList& arguments, int timeoutMs)
{
    QProcess other;
    other.setProcessEnvironment(programEnvironment());
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(QStringLiteral(GLINTORA_EXE), arguments);
    // On time-out the instance is killed, reaped for up to 2 s, and -1 is returned.
    if (!other.waitForFinished(timeoutMs)) {
        other.kill();
        other.waitForFinished(2000);
        return -1;
    }
    return other.exitStatus() == QProcess::NormalExit ? other.exitCode() : -1;
}

QList<QRect> VirtualDesktop::trayIcons() const
{
    Display* d = m_x->display;
    // XSync first, so the tree read below follows every request this connection has sent.
    XSync(d, False);
    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    const Window owner = XGetSelectionOwner(d, selection);
    QList<QRect> icons;
    if (owner == None)
        return icons;
    // The tray host reparents each docked icon into its panel; look through all of trayer's
    // windows for the program's own. A window manager reparents the program's windows too,
    // into frames, and lists them as its clients.
    const Window root = DefaultRootWindow(d);
    const QList<Window> managed = clientWindows(d);
    for (Window top : children(d, root)) {
        collect(d, top, [&](Window w) {
            // Windows a window manager lists are the program's own framed windows, not docked
            // icons.
            if (windowClass(d, w) != QStringLiteral("glintora") || managed.contains(w))
                return;
            XWindowAttributes attributes{};
            // Only viewable windows count, so an icon that is not mapped yet, or no longer, is
            // left out.
            if (!XGetWindowAttributes(d, w, &attributes) || attributes.map_state != IsViewable)
                return;
            Window parent = 0, rootOut = 0;
            Window* list = nullptr;
            unsigned int n = 0;
            XQueryTree(d, w, &rootOut, &parent, &list, &n);
            if (list)
                XFree(list);
            if (parent == root)
                return; // a top-level window of its own, not a docked icon
            int x = 0, y = 0;
            Window child = 0;
            // Position in root coordinates, however deep the icon sits inside trayer's panel.
            XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child);
            icons.append(QRect(x, y, attributes.width, attributes.height));
        });
    }
    // Sorted by x so the first rectangle is the leftmost icon. std::sort is not stable, so icons
    // at equal x have no set order.
    std::sort(icons.begin(), icons.end(),
              [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    return icons;
}

bool VirtualDesktop::waitForTrayIcons(int count, int timeoutMs) const
{
    return waitFor([&] { return trayIcons().size() == count; }, timeoutMs);
}

QStringList VirtualDesktop::visibleWindowTitles() const
{
    Display* d = m_x->display;
    XSync(d, False);
    QStringList titles;
    for (Window top : children(d, DefaultRootWindow(d))) {
        XWindowAttributes attributes{};
        // Override-redirect windows such as menus and tool-tips are skipped; waitForPopup() looks
        // for those instead.
        if (!XGetWindowAttributes(d, top, &attributes) || attributes.map_state != IsViewable ||
            attributes.override_redirect)
            continue;
        // Without a window manager, a top-level window is a direct child of the root.
        if (windowClass(d, top) == QStringLiteral("glintora") && !windowTitle(d, top).isEmpty())
            titles.append(windowTitle(d, top));
    }
    return titles;
}

QMap<QString, bool> VirtualDesktop::managedWindows() const
{
    Display* d = m_x->display;
    XSync(d, False);
    QMap<QString, bool> windows;
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    for (Window w : clientWindows(d)) {
        if (windowClass(d, w) != QStringLiteral("glintora"))
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* state = nullptr;
        bool iconic = false;
        // The first item of WM_STATE is the window's state, and IconicState means minimized. A
        // window without the property counts as not minimized.
        if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &type, &format, &items, &after,
                               &state) == Success &&
            state) {
            iconic = items > 0 && reinterpret_cast<const long*>(state)[0] == IconicState;
            XFree(state);
        }
        // Keyed by title: windows that share a title leave one entry, the last one read.
        windows.insert(windowTitle(d, w), iconic);
    }
    return windows;
}

bool VirtualDesktop::screenshot(const QString& path) const
{
    // ImageMagick's import writes the root window of this display to `path`. True only on exit
    // code 0.
    return QProcess::execute(QStringLiteral("import"),
                             {QStringLiteral("-display"), m_display, QStringLiteral("-window"),
                              QStringLiteral("root"), path}) == 0;
}

QImage VirtualDesktop::grab() const
{
    // Goes through a file in the home, overwritten on each call.
    const QString path = home() + QStringLiteral("/grab.png");
    return screenshot(path) ? QImage(path) : QImage();
}

QImage VirtualDesktop::grab(const QRect& wanted) const
{
    Display* d = m_x->display;
    // The area is clipped to the screen. For example, (1020, 0, 16, 16) on the 1024-wide screen
    // grabs 4 by 16 pixels. An area wholly off screen gives a null image.
    const QRect screen(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
    const QRect area = wanted.intersected(screen);
    if (area.isEmpty())
        return {};
    XImage* image = XGetImage(d, DefaultRootWindow(d), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            line[x] = QRgb(XGetPixel(image, x, y)) | 0xFF000000u;
    }
    XDestroyImage(image);
    return out;
}

bool VirtualDesktop::waitForPopup(bool shown, int timeoutMs) const
{
    Display* d = m_x->display;
    // A pop-up is a viewable, override-redirect top-level window of the program's instance name.
    const auto anyPopup = [&] {
        XSync(d, False);
        for (Window top : children(d, DefaultRootWindow(d))) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(d, top, &attributes) && attributes.map_state == IsViewable &&
                attributes.override_redirect && windowClass(d, top) == QStringLiteral("glintora"))
                return true;
        }
        return false;
    };
    // With `shown` false, this waits until every such window is gone.
    return waitFor([&] { return anyPopup() == shown; }, timeoutMs);
}

bool VirtualDesktop::xdotool(const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(displayEnvironment());
    tool.start(QStringLiteral("xdotool"), arguments);
    // False on the 10 s time-out as well as on a non-zero exit.
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}
