// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11ModifierKeys.h"

#include <QCoreApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdint>

X11ModifierKeys::X11ModifierKeys(Display* display)
{
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int eventBase = 0;
    if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor))
        return;
    // Added to whatever the toolkit selected on this connection already.
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbModifierStateMask,
                          XkbModifierStateMask);
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success)
        m_alt = (state.mods & Mod1Mask) != 0;
    m_xkbEventBase = eventBase;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ModifierKeys::~X11ModifierKeys()
{
    if (m_xkbEventBase >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ModifierKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    // The XKB state notice as it comes off the wire: type, XKB event kind, sequence, time
    // (4 bytes), device, then the effective modifiers at byte 9.
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    if ((bytes[0] & 0x7f) != m_xkbEventBase || bytes[1] != XkbStateNotify)
        return false;
    const bool alt = (bytes[9] & Mod1Mask) != 0;
    if (alt != m_alt) {
        m_alt = alt;
        Q_EMIT altChanged(alt);
    }
    // The toolkit keeps its own view of the keyboard from the same notice.
    return false;
}
