// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/XScreenSaverState.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {
// The extension's notify event as it comes off the wire: its type, then the new state.
struct SaverNotify {
    // The low seven bits hold the event code; the top bit is set when another client sent the
    // event.
    quint8 type;
    quint8 state;
};
} // namespace

// Returns null at the first missing piece: no application, no X display, no extension or no info
// block. The state is read once here; afterwards only notify events change it.
std::unique_ptr<XScreenSaverState> XScreenSaverState::open()
{
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    int eventBase = 0, errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return nullptr;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return nullptr;
    const Window root = DefaultRootWindow(display);
    // A failed query counts as not running, and so does any state other than ScreenSaverOn.
    const bool running = XScreenSaverQueryInfo(display, root, info) && info->state == ScreenSaverOn;
    XFree(info);
    XScreenSaverSelectInput(display, root, ScreenSaverNotifyMask);
    XFlush(display);
    return std::unique_ptr<XScreenSaverState>(new XScreenSaverState(eventBase, running));
}

XScreenSaverState::XScreenSaverState(int eventBase, bool running)
    : m_eventBase(eventBase)
    , m_running(running)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XScreenSaverState::~XScreenSaverState()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool XScreenSaverState::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const SaverNotify*>(message);
    // With an event base of 90, for example, only events whose code masks to 90 plus
    // ScreenSaverNotify are taken.
    if ((event->type & 0x7f) != m_eventBase + ScreenSaverNotify)
        return false;
    m_running = event->state == ScreenSaverOn;
    // True keeps Qt from handling the event any further.
    return true;
}
