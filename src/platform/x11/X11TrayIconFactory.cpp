// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11TrayIconFactory.h"

#include "platform/qt/StatusNotifierHost.h"
#include "platform/x11/XEmbedTrayIcon.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {
// The icon hands the server its pixels as they lie in a QImage: 32 bits a pixel of depth 24 (and
// 32), red, green and blue where Qt keeps them, in the machine's own byte order. A server that
// wants them otherwise keeps Qt's icon.
bool pixelsFit(xcb_connection_t* c, int screen)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian)
        return false;
    bool fits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == 24)
            fits = formats.data->bits_per_pixel == 32;
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screen && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!fits || !screens.rem || screens.data->root_depth != 24)
        return false;
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screens.data->root_visual)
                return visuals.data->red_mask == 0xff0000 && visuals.data->green_mask == 0xff00 &&
                       visuals.data->blue_mask == 0xff;
    return false;
}
} // namespace

X11TrayIconFactory::X11TrayIconFactory(_XDisplay* display, xcb_connection_t* connection,
                                       const Clock& clock)
    : m_connection(connection)
    , m_screen(XDefaultScreen(display))
    , m_pixelsFit(pixelsFit(connection, m_screen))
    , m_clock(clock)
    , m_qt(clock)
{
    connect(&m_qt, &TrayIconFactory::trayAvailabilityChanged, this,
            &TrayIconFactory::trayAvailabilityChanged);
    // The icons' pictures go out together once the event loop is done with what woke it: a
    // cycle that changes three icons costs the connection one write instead of three. A flush
    // with nothing waiting writes nothing.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [connection] { xcb_flush(connection); });
}

std::unique_ptr<TrayIcon> X11TrayIconFactory::create()
{
    if (!m_pixelsFit || statusNotifierHostRegistered())
        return m_qt.create();
    return std::make_unique<XEmbedTrayIcon>(m_connection, m_screen, m_clock);
}
