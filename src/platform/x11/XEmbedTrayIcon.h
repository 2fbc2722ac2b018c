// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PicturePacing.h"
#include "platform/TrayClicks.h"
#include "platform/TrayIcon.h"

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QPoint>
#include <QTimer>

#include <cstdint>

struct xcb_connection_t;
class Clock;

// A tray icon that docks into an X11 system tray (XEmbed) by itself, on the toolkit's own
// connection. Qt's icon repaints a widget for every picture: a backing store that waits for the
// X server before each paint, the panel's background drawn again, a flush; here a picture is
// one put_image of pixels made ready beforehand, which costs the program and the X server a
// fraction of that. Clicks come as the presses and releases they are.
class XEmbedTrayIcon final : public TrayIcon, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    XEmbedTrayIcon(xcb_connection_t* connection, int screen, const Clock& clock);
    ~XEmbedTrayIcon() override;

    void setInTray(bool on) override;
    bool inTray() const override { return m_inTray; }
    void setToolTip(const QString& tip) override;
    QString toolTip() const override { return m_toolTip; }
    void setIcon(const QImage& picture) override;
    void showBalloon(const QString& title, const QString& text, int iconKind) override;
    // An XEmbed host never shows an icon's menu.
    bool offerHostMenu(QMenu*) override { return false; }

    // The X window of the icon, 0 while it is not docked (for tests).
    std::uint32_t window() const { return m_window; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void dock();
    void undock();
    void grabBackground();
    void draw();
    void press(int button);
    void release(int button);
    void showToolTip();

    xcb_connection_t* m_connection;
    std::uint32_t m_root = 0;
    std::uint32_t m_rootVisual = 0;
    std::uint8_t m_rootDepth = 0;
    std::uint32_t m_trayAtom = 0;
    std::uint32_t m_opcodeAtom = 0;
    std::uint32_t m_visualAtom = 0;
    std::uint32_t m_xembedAtom = 0;
    std::uint32_t m_xembedInfoAtom = 0;
    std::uint32_t m_managerAtom = 0;

    std::uint32_t m_manager = 0;
    std::uint32_t m_window = 0;
    std::uint32_t m_colormap = 0;
    std::uint32_t m_gc = 0;
    std::uint8_t m_depth = 0;
    bool m_withAlpha = false;
    int m_width = 22;
    int m_height = 22;

    bool m_inTray = false;
    QImage m_picture;
    QImage m_background;
    PicturePacing m_pacing;

    TrayClicks m_clicks;
    int m_pendingRelease = 0;
    QString m_toolTip;
    QTimer m_toolTipWait;
    QPoint m_pointer;
    bool m_hovered = false;
};
