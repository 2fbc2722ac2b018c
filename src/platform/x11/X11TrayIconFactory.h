// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TrayIcon.h"
#include "platform/qt/QtTrayIcon.h"

struct _XDisplay;
struct xcb_connection_t;

// Tray icons on an X11 display: where Qt itself would dock its icon into an XEmbed tray (no
// StatusNotifierItem host on the session bus), the program's own XEmbed icon, which draws a
// picture for a fraction of the cost; Qt's icon where a StatusNotifierItem host shows them.
class X11TrayIconFactory final : public TrayIconFactory {
    Q_OBJECT
public:
    X11TrayIconFactory(_XDisplay* display, xcb_connection_t* connection, const Clock& clock);
    std::unique_ptr<TrayIcon> create() override;
    bool trayAvailable() const override { return m_qt.trayAvailable(); }

private:
    xcb_connection_t* m_connection;
    int m_screen;
    bool m_pixelsFit; // the server takes pixels as a QImage holds them
    const Clock& m_clock;
    QtTrayIconFactory m_qt;
};
