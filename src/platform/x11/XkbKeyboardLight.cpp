// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/XkbKeyboardLight.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstring>

namespace {
const char IndicatorName[] = "Scroll Lock";

// XKB's IndicatorStateNotify as it comes off the wire: Qt hands events over in that form.
struct IndicatorStateNotify {
    quint8 type;
    quint8 xkbType;
    quint16 sequence;
    quint32 time;
    quint8 deviceId;
    quint8 pad1;
    quint16 pad2;
    quint32 state;
    quint32 changed;
    quint32 pad3[3];
};
static_assert(sizeof(IndicatorStateNotify) == 32);

Display* qtDisplay()
{
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
} // namespace

std::unique_ptr<XkbKeyboardLight> XkbKeyboardLight::open(QString* whyNot)
{
    Display* display = qtDisplay();
    if (!display) {
        *whyNot = QStringLiteral("no X display");
        return nullptr;
    }
    int opcode = 0, eventBase = 0, errorBase = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
        *whyNot = QStringLiteral("the X display has no keyboard extension (XKB)");
        return nullptr;
    }
    const Atom name = XInternAtom(display, IndicatorName, False);
    int index = -1;
    Bool state = False;
    if (!XkbGetNamedIndicator(display, name, &index, &state, nullptr, nullptr) || index < 0 ||
        index > 31) {
        *whyNot = QStringLiteral("the X keyboard has no indicator \"Scroll Lock\"");
        return nullptr;
    }
    XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask,
                    XkbIndicatorStateNotifyMask);
    XFlush(display);
    return std::unique_ptr<XkbKeyboardLight>(
        new XkbKeyboardLight(display, name, index, eventBase, state != False));
}

XkbKeyboardLight::XkbKeyboardLight(_XDisplay* display, unsigned long name, int index, int eventBase,
                                   bool lit)
    : m_display(display)
    , m_name(name)
    , m_bit(1u << index)
    , m_eventBase(eventBase)
    , m_found(lit)
    , m_lit(lit)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XkbKeyboardLight::~XkbKeyboardLight()
{
    // The display is Qt's and goes with the application.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    XkbSetNamedIndicator(m_display, m_name, True, m_found ? True : False, False, nullptr);
    // The program may end right after: the request must reach the server first.
    XSync(m_display, False);
}

QString XkbKeyboardLight::description() const
{
    return QStringLiteral("the X keyboard indicator \"Scroll Lock\"");
}

bool XkbKeyboardLight::setLit(bool on)
{
    XkbSetNamedIndicator(m_display, m_name, True, on ? True : False, False, nullptr);
    // The read-back is one round trip; the server has applied the request by then.
    int index = -1;
    Bool state = False;
    if (XkbGetNamedIndicator(m_display, m_name, &index, &state, nullptr, nullptr))
        m_lit = state != False;
    return m_lit;
}

bool XkbKeyboardLight::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    IndicatorStateNotify event;
    std::memcpy(&event, message, sizeof event);
    // The top bit marks events that another client sent.
    if ((event.type & 0x7f) != m_eventBase || event.xkbType != XkbIndicatorStateNotify)
        return false;
    if (event.changed & m_bit)
        m_lit = (event.state & m_bit) != 0;
    // Qt has its own use for XKB events; this one is only looked at.
    return false;
}
