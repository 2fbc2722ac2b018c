// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/XEmbedTrayIcon.h"

#include "platform/Clock.h"
#include "platform/TrayText.h"
#include "platform/qt/TrayBalloon.h"
#include "platform/x11/XEmbedPicture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QToolTip>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The system tray protocol's and XEmbed's numbers.
constexpr std::uint32_t RequestDock = 0;
constexpr std::uint32_t XEmbedMapped = 1;
constexpr std::uint32_t XEmbedEmbeddedNotify = 0;
// WM_NORMAL_HINTS' flags.
constexpr std::uint32_t MinimumSizeHint = 16;
constexpr std::uint32_t BaseSizeHint = 256;
// GNOME's size, which Qt's own icons ask for too.
constexpr int RequestedSize = 22;

std::uint32_t atom(xcb_connection_t* c, const QByteArray& name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

// The WM_CLASS Qt gives its own windows, so that the icon is known as the program's.
QByteArray windowClass()
{
    QByteArray name = qgetenv("RESOURCE_NAME");
    if (name.isEmpty())
        name = QFileInfo(QCoreApplication::arguments().value(0)).fileName().toLocal8Bit();
    QString className = QCoreApplication::applicationName();
    if (className.isEmpty()) {
        className = QString::fromLocal8Bit(name);
        if (!className.isEmpty() && className.at(0).isLower())
            className[0] = className.at(0).toUpper();
    }
    return name + '\0' + className.toLocal8Bit() + '\0';
}

} // namespace

XEmbedTrayIcon::XEmbedTrayIcon(xcb_connection_t* connection, int screen, const Clock& clock)
    : m_connection(connection)
    , m_pacing(clock,
               [this](const QImage& picture) {
                   m_picture = picture;
                   draw();
               })
    , m_clicks([&clock] { return clock.monotonicMs(); },
               [] { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); })
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
    m_rootVisual = it.data->root_visual;
    m_rootDepth = it.data->root_depth;
    m_trayAtom = atom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    m_opcodeAtom = atom(connection, "_NET_SYSTEM_TRAY_OPCODE");
    m_visualAtom = atom(connection, "_NET_SYSTEM_TRAY_VISUAL");
    m_xembedAtom = atom(connection, "_XEMBED");
    m_xembedInfoAtom = atom(connection, "_XEMBED_INFO");
    m_managerAtom = atom(connection, "MANAGER");

    // Until the first picture the icon is fully transparent: the panel shows through.
    m_picture = QImage(16, 16, QImage::Format_ARGB32);
    m_picture.fill(Qt::transparent);

    m_toolTipWait.setSingleShot(true);
    m_toolTipWait.setInterval(700);
    connect(&m_toolTipWait, &QTimer::timeout, this, &XEmbedTrayIcon::showToolTip);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XEmbedTrayIcon::~XEmbedTrayIcon()
{
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    undock();
}

void XEmbedTrayIcon::setInTray(bool on)
{
    if (on == m_inTray)
        return;
    m_inTray = on;
    if (on)
        dock();
    else
        undock();
}

void XEmbedTrayIcon::setToolTip(const QString& tip)
{
    m_toolTip = tip;
    // A tip shown for this icon follows the change; another icon's stays as it is.
    if (m_hovered && QToolTip::isVisible() && !m_toolTipWait.isActive())
        showToolTip();
}

void XEmbedTrayIcon::setIcon(const QImage& picture)
{
    m_pacing.offer(picture);
}

void XEmbedTrayIcon::showBalloon(const QString& title, const QString& text, int iconKind)
{
    QRect icon;
    if (m_window) {
        const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, m_window, m_root, 0, 0),
            nullptr));
        if (place) {
            const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
            icon =
                QRect(QPoint(place->dst_x, place->dst_y) / ratio, QSize(m_width, m_height) / ratio);
        }
    }
    TrayBalloon::show(title, trayBalloonLines(text), iconKind == 1, icon);
}

void XEmbedTrayIcon::dock()
{
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_trayAtom), nullptr));
    const std::uint32_t manager = owner ? owner->owner : std::uint32_t(XCB_WINDOW_NONE);
    if (manager == XCB_WINDOW_NONE)
        return; // docks when a tray host announces itself
    if (m_window)
        undock();
    m_manager = manager;
    // The host's end of the tray goes away with it: its DestroyNotify says so.
    const std::uint32_t managerEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_manager, XCB_CW_EVENT_MASK, &managerEvents);

    // A host that composites offers a visual with alpha; elsewhere the window takes the
    // panel's background as its own and the picture is drawn over a copy of it.
    std::uint32_t visual = m_rootVisual;
    m_depth = m_rootDepth;
    m_withAlpha = false;
    const Reply<xcb_get_property_reply_t> offered(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_manager, m_visualAtom, XCB_ATOM_VISUALID, 0, 1),
        nullptr));
    if (offered && offered->format == 32 && xcb_get_property_value_length(offered.get()) == 4) {
        const std::uint32_t id =
            *static_cast<const std::uint32_t*>(xcb_get_property_value(offered.get()));
        for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); screens.rem;
             xcb_screen_next(&screens)) {
            if (screens.data->root != m_root)
                continue;
            for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
                 xcb_depth_next(&depths)) {
                for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                     xcb_visualtype_next(&visuals)) {
                    if (visuals.data->visual_id == id && depths.data->depth == 32) {
                        visual = id;
                        m_depth = 32;
                        m_withAlpha = true;
                    }
                }
            }
        }
    }

    m_width = m_height = RequestedSize;
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                 XCB_EVENT_MASK_POINTER_MOTION;
    if (m_withAlpha) {
        m_colormap = xcb_generate_id(m_connection);
        xcb_create_colormap(m_connection, XCB_COLORMAP_ALLOC_NONE, m_colormap, m_root, visual);
        const std::uint32_t values[] = {0, 0, events, m_colormap};
        xcb_create_window(
            m_connection, 32, m_window, m_root, 0, 0, std::uint16_t(m_width),
            std::uint16_t(m_height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
            XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
    } else {
        const std::uint32_t values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, events};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0,
                          std::uint16_t(m_width), std::uint16_t(m_height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                          XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    }
    m_gc = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, m_gc, m_window, 0, nullptr);
    const QByteArray wmClass = windowClass();
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, std::uint32_t(wmClass.size()), wmClass.constData());
    const QByteArray title = QCoreApplication::applicationName().toUtf8();
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, std::uint32_t(title.size()), title.constData());
    // A host's slot takes the size the icon asks for (Qt's icons ask for GNOME's 22 px); one
    // that asks for nothing gets a sliver.
    std::uint32_t sizeHints[18] = {};
    sizeHints[0] = MinimumSizeHint | BaseSizeHint;
    sizeHints[5] = sizeHints[6] = sizeHints[15] = sizeHints[16] = RequestedSize;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    const std::uint32_t info[] = {0, XEmbedMapped};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_xembedInfoAtom,
                        m_xembedInfoAtom, 32, 2, info);

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = m_manager;
    request.type = m_opcodeAtom;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = RequestDock;
    request.data.data32[2] = m_window;
    xcb_send_event(m_connection, 0, m_manager, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(m_connection);
}

void XEmbedTrayIcon::undock()
{
    m_toolTipWait.stop();
    if (!m_window)
        return;
    // Destroying the window is what tells the host the icon has gone.
    xcb_free_gc(m_connection, m_gc);
    xcb_destroy_window(m_connection, m_window);
    if (m_colormap)
        xcb_free_colormap(m_connection, m_colormap);
    xcb_flush(m_connection);
    m_window = m_gc = m_colormap = m_manager = 0;
    m_hovered = false;
    m_background = QImage();
}

void XEmbedTrayIcon::grabBackground()
{
    // The host's panel under the icon, as the window shows it while empty. Asked for only when
    // the icon is placed or resized.
    xcb_clear_area(m_connection, 0, m_window, 0, 0, 0, 0);
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0,
                                          std::uint16_t(m_width), std::uint16_t(m_height), ~0u),
                            &error));
    std::free(error);
    if (!image || xcb_get_image_data_length(image.get()) < m_width * m_height * 4)
        return; // not viewable yet; the next Expose tries again
    m_background = QImage(m_width, m_height, QImage::Format_RGB32);
    const auto* data = xcb_get_image_data(image.get());
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_background.scanLine(y), data + y * m_width * 4, size_t(m_width) * 4);
}

void XEmbedTrayIcon::draw()
{
    if (!m_window)
        return;
    if (!m_withAlpha && m_background.isNull())
        return; // drawn at the next Expose, once the panel under the icon is known
    const QImage pixels =
        xembedPixels(m_picture, QSize(m_width, m_height), m_withAlpha ? QImage() : m_background);
    xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, std::uint16_t(m_width),
                  std::uint16_t(m_height), 0, 0, 0, m_depth, std::uint32_t(pixels.sizeInBytes()),
                  pixels.constBits());
    // Sent when the event loop is done with what woke it (see the constructor).
}

bool XEmbedTrayIcon::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // A tray host that comes (or comes back) announces itself on the root window.
        if (e->window == m_root && e->type == m_managerAtom && e->data.data32[1] == m_trayAtom) {
            if (m_inTray)
                dock();
        } else if (m_window && e->window == m_window && e->type == m_xembedAtom &&
                   e->data.data32[1] == XEmbedEmbeddedNotify) {
            m_background = QImage();
        }
        return false;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (m_manager && e->window == m_manager && m_window) {
            // The host went: the window would come back onto the root as a stray, so it goes
            // too, and a host that comes later gets a new one.
            undock();
        }
        return false;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (m_window && e->window == m_window && e->parent == m_root)
            xcb_unmap_window(m_connection, m_window);
        return false;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (m_window && e->window == m_window) {
            m_width = qMax(1, int(e->width));
            m_height = qMax(1, int(e->height));
            // Moved or resized: another part of the panel lies under the icon. A move brings no
            // Expose, so the picture is drawn again over the new part at once (before the
            // window is shown the grab fails, and the first Expose draws it).
            m_background = QImage();
            if (!m_withAlpha)
                grabBackground();
            draw();
        }
        return false;
    }
    case XCB_EXPOSE: {
        const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (m_window && e->window == m_window && e->count == 0) {
            if (!m_withAlpha && m_background.isNull())
                grabBackground();
            draw();
        }
        return false;
    }
    case XCB_BUTTON_PRESS: {
        const auto* e = reinterpret_cast<const xcb_button_press_event_t*>(event);
        if (m_window && e->event == m_window)
            press(e->detail);
        return false;
    }
    case XCB_BUTTON_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_button_release_event_t*>(event);
        if (m_window && e->event == m_window)
            release(e->detail);
        return false;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_MOTION_NOTIFY: {
        // Enter and motion events share their layout up to the pointer's place.
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        if (m_window && e->event == m_window) {
            m_pointer = QPoint(e->root_x, e->root_y);
            m_hovered = true;
            if (!QToolTip::isVisible())
                m_toolTipWait.start();
        }
        return false;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        if (m_window && e->event == m_window) {
            m_hovered = false;
            m_toolTipWait.stop();
            QToolTip::hideText();
        }
        return false;
    }
    default:
        return false;
    }
}

void XEmbedTrayIcon::press(int button)
{
    m_toolTipWait.stop();
    QToolTip::hideText();
    TrayClicks::Activation activation = TrayClicks::Activation::Primary;
    switch (button) {
    case XCB_BUTTON_INDEX_1:
        activation = TrayClicks::Activation::Primary;
        break;
    case XCB_BUTTON_INDEX_2:
        activation = TrayClicks::Activation::Middle;
        break;
    case XCB_BUTTON_INDEX_3:
        activation = TrayClicks::Activation::Context;
        break;
    default:
        return; // the wheel
    }
    const TrayClicks::Events events = m_clicks.take(activation);
    m_pendingRelease = events.mouseUp;
    // A command run from these may take the icon out of the tray, which destroys its window:
    // they are handed on once the event that brought them is done with.
    QMetaObject::invokeMethod(
        this,
        [this, events] {
            if (events.buttonDown)
                Q_EMIT buttonDown();
            if (events.doubleClick)
                Q_EMIT doubleClick();
        },
        Qt::QueuedConnection);
}

void XEmbedTrayIcon::release(int button)
{
    const int expected = button == XCB_BUTTON_INDEX_1   ? TrayIcon::LeftButton
                         : button == XCB_BUTTON_INDEX_2 ? TrayIcon::MiddleButton
                         : button == XCB_BUTTON_INDEX_3 ? TrayIcon::RightButton
                                                        : 0;
    // The release of the second click of a double-click is not one.
    if (!expected || expected != m_pendingRelease)
        return;
    m_pendingRelease = 0;
    QMetaObject::invokeMethod(
        this, [this, expected] { Q_EMIT mouseUp(expected); }, Qt::QueuedConnection);
}

void XEmbedTrayIcon::showToolTip()
{
    if (m_toolTip.isEmpty() || !m_window)
        return;
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QToolTip::showText(m_pointer / ratio, trayToolTipText(m_toolTip));
}
