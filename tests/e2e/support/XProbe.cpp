// SPDX-License-Identifier: GPL-3.0-or-later
#include "XProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

// Inspects and drives an X display through a connection of its own. It finds the program's windows
// by instance name and _NET_WM_NAME title, then reads their mapping, geometry, stacking order,
// shape and 32-bit properties. createRecorder() maps a plain window that selects button presses,
// and presses() drains the ones queued for it, so a test can check where clicks land. Every method
// except isOpen() uses the connection without checking it, so isOpen() must be true first. A title
// is read as UTF-8, up to 1024 32-bit units, and a window that sets only WM_NAME gives an empty
// title.
QString windowTitle(Display* d, unsigned long w)
{
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString text;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        XFree(data);
    }
    return text;
}

struct XProbe::X {
    Display* display = nullptr;
    ~X()
    {
        if (display)
            XCloseDisplay(display);
    }
};

namespace {
// Children of the root; isAbove() relies on their order.
QList<Window> topLevels(Display* d)
{
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned int n = 0;
    QList<Window> out;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &list, &n))
        return out;
    for (unsigned int i = 0; i < n; ++i)
        out.append(list[i]); // bottom to top
    if (list)
        XFree(list);
    return out;
}

// The `index`-th item of a 32-bit property, read with any type and at most 64 items. It is nullopt
// when the property is missing, is not 32-bit, or has no item at `index`.
std::optional<quint32> item(Display* d, Window w, const char* property, int index)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 64, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success ||
        !data)
        return std::nullopt;
    std::optional<quint32> value;
    // Xlib hands 32-bit items over as longs.
    if (format == 32 && index < int(count))
        value = quint32(reinterpret_cast<const unsigned long*>(data)[index]);
    XFree(data);
    return value;
}
} // namespace

XProbe::XProbe(const QString& display)
    : m_x(std::make_unique<X>())
{
    // The display stays null when it cannot be opened.
    m_x->display = XOpenDisplay(display.toLatin1().constData());
}

XProbe::~XProbe() = default;

bool XProbe::isOpen() const
{
    return m_x->display != nullptr;
}

unsigned long XProbe::programWindow(const QString& wanted) const
{
    Display* d = m_x->display;
    XSync(d, False);
    // The first match from the bottom of the stack wins. 0 when no top-level window of the program
    // has that title.
    for (Window w : topLevels(d)) {
        XClassHint hint{};
        if (!XGetClassHint(d, w, &hint))
            continue;
        const bool ours = qstrcmp(hint.res_name, "glintora") == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
        if (ours && windowTitle(d, w) == wanted)
            return w;
    }
    return 0;
}

bool XProbe::isMapped(unsigned long window) const
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_x->display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

QRect XProbe::geometry(unsigned long window) const
{
    Display* d = m_x->display;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // Root coordinates of the window's origin. A window that is gone gives a null rectangle.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

std::optional<quint32> XProbe::cardinal(unsigned long window, const char* property, int index) const
{
    return item(m_x->display, window, property, index);
}

std::optional<quint32> XProbe::rootCardinal(const char* property) const
{
    return item(m_x->display, DefaultRootWindow(m_x->display), property, 0);
}

namespace {
int shapeRectangles(Display* d, Window w, int kind)
{
    int count = 0;
    int ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(d, w, kind, &count, &ordering);
    // Only the count is kept; the rectangle list is freed.
    if (rectangles)
        XFree(rectangles);
    return count;
}
} // namespace

int XProbe::inputShapeRectangles(unsigned long window) const
{
    return shapeRectangles(m_x->display, window, ShapeInput);
}

int XProbe::boundingShapeRectangles(unsigned long window) const
{
    return shapeRectangles(m_x->display, window, ShapeBounding);
}

bool XProbe::isAbove(unsigned long upper, unsigned long lower) const
{
    const QList<Window> order = topLevels(m_x->display);
    // False when `lower` is not a top-level window. It is also false when `upper` is not one,
    // because its index is then -1.
    return order.indexOf(upper) > order.indexOf(lower) && order.contains(lower);
}

unsigned long XProbe::createRecorder(const QRect& area, const QString& name)
{
    Display* d = m_x->display;
    const int screen = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), area.x(), area.y(),
                                         unsigned(area.width()), unsigned(area.height()), 0,
                                         BlackPixel(d, screen), WhitePixel(d, screen));
    XStoreName(d, w, name.toLatin1().constData());
    XSizeHints hints{};
    // USPosition and USSize ask a window manager to keep the given place and size.
    hints.flags = USPosition | USSize;
    hints.x = area.x();
    hints.y = area.y();
    hints.width = area.width();
    hints.height = area.height();
    XSetWMNormalHints(d, w, &hints);
    // Only button presses are selected; they queue on this connection until presses() reads them.
    XSelectInput(d, w, ButtonPressMask);
    XMapWindow(d, w);
    // Synced so the window exists on the server when its id is returned.
    XSync(d, False);
    return w;
}

void XProbe::moveWindow(unsigned long window, const QPoint& to)
{
    XMoveWindow(m_x->display, window, to.x(), to.y());
    // Synced so the move has reached the server before the caller looks again.
    XSync(m_x->display, False);
}

void XProbe::raiseWindow(unsigned long window)
{
    XRaiseWindow(m_x->display, window);
    XSync(m_x->display, False);
}

QList<XProbe::Press> XProbe::presses(unsigned long window)
{
    Display* d = m_x->display;
    XSync(d, False);
    QList<Press> out;
    XEvent event{};
    // Takes every press queued for `window` without blocking. Positions are relative to the
    // window, and other events stay queued.
    while (XCheckTypedWindowEvent(d, window, ButtonPress, &event))
        out.append({int(event.xbutton.button), QPoint(event.xbutton.x, event.xbutton.y)});
    return out;
}
