// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/OnScreenDisplay.h"

#include "core/AppContext.h"
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "indicators/OsdGeometry.h"
#include "indicators/OsdPosition.h"
#include "leds/ColourValue.h"
#include "leds/LedPainter.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"

#include <utility>

namespace {

// Each step of a procedure that ignores failures runs whatever the step before it did.
template <typename Step> void attempt(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}
} // namespace

OnScreenDisplay::OnScreenDisplay(AppContext& ctx, const LedPainter& painter)
    : m_ctx(ctx)
    , m_painter(painter)
    , m_availability(ctx)
    , m_mouse(ctx, *this)
{
    tmrRePos.setInterval(100);
    tmrShapeIt.setInterval(150);
    connect(&tmrRePos, &QTimer::timeout, this, &OnScreenDisplay::tmrRePos_Timer);
    connect(&tmrShapeIt, &QTimer::timeout, this, &OnScreenDisplay::tmrShapeIt_Timer);
    // Another program that keeps its window on top as well gets an answer ten times a second
    // at most, not an endless exchange of raises.
    m_raiseTimer.setInterval(100);
    m_raiseTimer.setSingleShot(true);
    connect(&m_raiseTimer, &QTimer::timeout, this, [this] {
        if (m_window)
            m_ctx.platform.desktop->windowStacking().raise(m_window->windowId());
    });
}

OnScreenDisplay::~OnScreenDisplay() = default;

bool OnScreenDisplay::available()
{
    const QString why = m_ctx.platform.desktop->whyUnavailable(DesktopFeature::OnScreenDisplay);
    if (why.isEmpty())
        return true;
    // Said once: the rest of the program goes on without the display.
    if (!m_unavailableLogged)
        m_ctx.log.LogError(QStringLiteral("The on-screen display is not shown: ") + why,
                           ErrorLog::Error);
    m_unavailableLogged = true;
    return false;
}

void OnScreenDisplay::load()
{
    if (isLoaded())
        return;
    m_ctx.report.guard(FormNames::Osd, QStringLiteral("Form_Load"), [&](int& step) {
        step = 10;
        if (!available())
            return;
        m_window = m_ctx.platform.desktop->makeDisplayWindow(m_canvas.image(), m_mouse);
        connect(&m_ctx.platform.desktop->modifierKeys(), &ModifierKeys::altChanged, this,
                &OnScreenDisplay::followAlt);
        followAlt();
        watchStacking(m_window->windowId());
        step = 20;
        GetOSDPosition();
        step = 30;
        SetWindowAlpha(255 - m_ctx.prefs.OSDTransparency);
        step = 40;
        arrange();
    });
}

void OnScreenDisplay::unload()
{
    if (!isLoaded())
        return;
    m_ctx.report.guard(FormNames::Osd, QStringLiteral("Form_QueryUnload"), [&](int& step) {
        step = 10;
        disconnect(&m_ctx.platform.desktop->modifierKeys(), nullptr, this, nullptr);
        watchStacking(0);
        step = 20;
        SaveOSDPosition();
    });
    tmrRePos.stop();
    tmrShapeIt.stop();
    m_raiseTimer.stop();
    m_window.reset();
    m_shaped = false;
    m_shapeWhenPainted = false;
}

void OnScreenDisplay::watchStacking(quintptr window)
{
    WindowStacking* stacking = &m_ctx.platform.desktop->windowStacking();
    stacking->watch(window);
    disconnect(stacking, nullptr, this, nullptr);
    if (window == 0)
        return;
    connect(stacking, &WindowStacking::covered, this, [this] {
        if (!m_raiseTimer.isActive())
            m_raiseTimer.start();
    });
}

QPoint OnScreenDisplay::keptOnScreen(QPoint topLeft, QSize size) const
{
    return OsdGeometry::keptOnScreen(QRect(topLeft, size), m_window->screenAreas());
}

void OnScreenDisplay::followAlt()
{
    if (!m_window)
        return;
    const bool alt = m_ctx.platform.desktop->modifierKeys().altHeld();
    m_ctx.platform.desktop->inputShape().setPassThrough(m_window->windowId(),
                                                        m_mouse.passesThrough(alt));
}

void OnScreenDisplay::ArrangeOSD()
{
    // The first use loads the display, which arranges it.
    if (!isLoaded()) {
        load();
        return;
    }
    arrange();
}

void OnScreenDisplay::arrange()
{
    if (!m_window)
        return;
    const AppPreferences& p = m_ctx.prefs;
    DriveTable& drives = m_ctx.drives;
    const int upper = drives.size();
    if (drives.DriveCount == 0 || upper <= 0) {
        attempt([&] { m_window->hideWindow(); });
        return;
    }
    attempt([&] { tmrShapeIt.stop(); });
    int available = 0;
    const int last = p.MergeIcons ? 1 : qMin(int(drives.DriveCount), upper);
    for (int i = 1; i <= last; ++i) {
        // A drive whose test fails is counted as well.
        bool reachable = true;
        attempt([&] { reachable = m_availability.DriveAvailable(drives[i].Computer, drives[i]); });
        available += reachable ? 1 : 0;
    }
    const QSize size = OsdGeometry::windowSize(available, p.OSDSize, p.OSDSticky);
    attempt([&] {
        m_canvas.setBackground(toRgb(m_painter.background()));
        m_canvas.resize(size);
    });
    attempt([&] {
        // X has no window without width: none is drawn either.
        if (size.isEmpty()) {
            m_window->hideWindow();
            return;
        }
        // A saved position or a larger zoom may reach beyond the screen's edge.
        const QPoint at = keptOnScreen(m_window->frameGeometry().topLeft(), size);
        m_window->showOnTop(QRect(at, size));
        followAlt();
    });
    attempt([&] { UnShape(); });
}

void OnScreenDisplay::UnShape()
{
    if (!m_window)
        return;
    m_ctx.report.guard(FormNames::Osd, QStringLiteral("UnShape"), [&](int& step) {
        step = 10;
        // Scrolling labels ask on every cycle: the window is rectangular already.
        if (m_shaped) {
            m_window->removeShape();
            m_ctx.platform.desktop->inputShape().sendPending();
        }
        m_shaped = false;
        step = 20;
        // Asking again while the timer runs does not put shaping off.
        if (!tmrShapeIt.isActive())
            tmrShapeIt.start();
    });
}

void OnScreenDisplay::tmrShapeIt_Timer()
{
    tmrShapeIt.stop();
    if (m_ctx.prefs.Scroll || !m_window)
        return;
    // At a slow refresh speed the first cycle after an arrangement comes later than the
    // timer: a picture with nothing painted would cut the whole display away.
    if (!m_canvas.painted()) {
        m_shapeWhenPainted = true;
        return;
    }
    m_window->cutAway(m_canvas.drawnArea());
    // A quiet display is not repainted, and its new shape would wait for the next paint.
    m_ctx.platform.desktop->inputShape().sendPending();
    m_shaped = true;
}

void OnScreenDisplay::painted()
{
    // Shaped a moment after the cycle that paints the rest of the picture.
    if (std::exchange(m_shapeWhenPainted, false))
        tmrShapeIt.start();
}

void OnScreenDisplay::GetOSDPosition()
{
    if (!m_window)
        return;
    m_ctx.report.guard(FormNames::Osd, QStringLiteral("GetOSDPosition"), [&](int& step) {
        step = 10;
        const QSize screen = m_window->screenSize();
        const QString saved = m_ctx.settings.value(OsdPosition::Section,
                                                   OsdPosition::ScreenSizeKey(screen), QString());
        step = 20;
        if (!saved.isEmpty()) {
            QPoint at;
            try {
                at = OsdPosition::parse(saved);
            } catch (const GlintoraError&) {
                // Where nothing sensible was saved, the display starts where nothing was saved.
                m_window->moveTo(QPoint(0, 0));
                throw;
            }
            // Saved on a screen that is gone or smaller now: back on a screen.
            m_window->moveTo(keptOnScreen(at, m_canvas.image().size()));
        } else {
            step = 30;
            m_window->moveTo(QPoint(0, 0));
        }
        step = 40;
        m_screenSignature = screen;
    });
}

void OnScreenDisplay::SaveOSDPosition()
{
    if (m_ctx.prefs.OSDSticky || !m_window)
        return;
    m_ctx.settings.setValue(OsdPosition::Section,
                            OsdPosition::ScreenSizeKey(m_window->screenSize()),
                            OsdPosition::OSDPositionText(m_window->frameGeometry().topLeft()));
    m_ctx.settings.sync();
}

void OnScreenDisplay::onDisplayChange()
{
    if (isLoaded())
        tmrRePos.start();
}

void OnScreenDisplay::tmrRePos_Timer()
{
    if (!m_window || m_window->screenSize() == m_screenSignature)
        return;
    tmrRePos.stop();
    GetOSDPosition();
}

void OnScreenDisplay::SetWindowAlpha(int alpha)
{
    if (!m_window)
        return;
    if (alpha < 0 || alpha > 255 || m_ctx.prefs.OSDSticky)
        alpha = 255;
    attempt([&] { m_window->setOpacity(alpha); });
}

void OnScreenDisplay::placeAbove(const QRect& dialog)
{
    if (!m_window)
        return;
    // The reset changed the zoom and sticky mode already: placed at the size they give.
    arrange();
    const QSize size = m_window->frameGeometry().size();
    const QPoint above(dialog.left(), dialog.top() - size.height() - 6);
    // A dialog near the top or the right of the screen would push the display out of reach of
    // the ALT drag that brings it back.
    moveTo(keptOnScreen(above, size));
}

void OnScreenDisplay::DrawDriveOnOSD(int index, int iconSize)
{
    if (!m_window)
        return;
    const AppPreferences& p = m_ctx.prefs;
    const int count = m_ctx.drives.DriveCount;
    if (index == 1)
        m_canvas.clear();
    const int left = OsdGeometry::slotLeft(index, count,
                                           OsdGeometry::slotStep(iconSize, p.OSDSize, p.OSDSticky));
    QRect changed = m_canvas.copyEnlarged(m_painter.picture(), left, iconSize);
    const int length = OsdGeometry::separatorLength(iconSize, p.LedsType);
    if (index != count && length > 0)
        changed |= m_canvas.drawSeparator(left - 5, length);
    m_window->showChanged(index == 1 ? m_canvas.image().rect() : changed);
    painted();
}

void OnScreenDisplay::DrawMergedOnOSD(int iconSize)
{
    if (!m_window)
        return;
    m_canvas.clear();
    m_canvas.copyEnlarged(m_painter.picture(), 0, iconSize);
    m_window->showChanged(m_canvas.image().rect());
    painted();
}

void OnScreenDisplay::AttachToForegroundWindow()
{
    if (!m_window)
        return;
    const ForegroundWindow target =
        m_ctx.platform.desktop->foregroundWindows().foreground(m_window->windowId());
    const QRect now = m_window->frameGeometry();
    const QPoint at = OsdGeometry::onTitleBar(target, now.size());
    if (at != now.topLeft())
        m_window->moveTo(at);
}

QPoint OnScreenDisplay::position() const
{
    return m_window ? m_window->frameGeometry().topLeft() : QPoint();
}

void OnScreenDisplay::moveTo(QPoint topLeft)
{
    if (m_window && topLeft != position())
        m_window->moveTo(topLeft);
}

void OnScreenDisplay::setMovePointer(bool moving)
{
    if (m_window)
        m_window->setMovePointer(moving);
}

void OnScreenDisplay::startMove()
{
    if (m_window)
        m_window->startMove();
}

void OnScreenDisplay::stickySwitched()
{
    if (!m_window)
        return;
    SetWindowAlpha(255 - m_ctx.prefs.OSDTransparency);
    // Sticky mode takes its own clicks.
    followAlt();
    if (!m_ctx.prefs.OSDSticky)
        GetOSDPosition();
}
