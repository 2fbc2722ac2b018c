// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/OsdMouse.h"

#include "core/AppContext.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "indicators/OnScreenDisplay.h"

namespace {
// Alpha out of 255 while the display is dragged; released() restores 255 minus OSDTransparency, so
// a setting of 55 goes back to 200.
constexpr int DraggedAlpha = 220;
} // namespace

OsdMouse::OsdMouse(AppContext& ctx, OnScreenDisplay& osd)
    : m_ctx(ctx)
    , m_osd(osd)
{
}

bool OsdMouse::passesThrough(bool altHeld) const
{
    // Sticky mode always takes the pointer; outside it, only a held ALT does.
    return !m_ctx.prefs.OSDSticky && !altHeld;
}

void OsdMouse::pressed(Qt::MouseButton button, bool alt, QPoint at)
{
    m_ctx.report.guard(FormNames::Osd, QStringLiteral("Form_MouseDown"), [&](int& step) {
        step = 10;
        if (!alt)
            return;
        step = 20;
        // With ALT, the right button only asks for the dialog and starts no drag.
        if (button == Qt::RightButton) {
            Q_EMIT m_osd.mainDialogRequested();
            return;
        }
        step = 30;
        m_dragStart = at;
        m_windowStart = m_osd.position();
        m_dragging = true;
        m_osd.SetWindowAlpha(DraggedAlpha);
        m_osd.setMovePointer(true);
    });
}

void OsdMouse::moved(bool alt, QPoint at)
{
    m_ctx.report.guard(FormNames::Osd, QStringLiteral("Form_MouseMove"), [&](int& step) {
        step = 10;
        // Moves made after ALT is let go are ignored, though the drag stays pending until a
        // release with ALT.
        if (!alt || !m_dragging)
            return;
        // Offsets the window by the pointer's travel since the press: a window at (300,200)
        // pressed at (10,10) and moved to (25,5) goes to (315,195).
        m_osd.moveTo(m_windowStart + at - m_dragStart);
    });
}

void OsdMouse::released(bool alt)
{
    m_ctx.report.guard(FormNames::Osd, QStringLiteral("Form_MouseUp"), [&](int& step) {
        step = 10;
        if (!alt)
            return;
        // A release with ALT ends a drag; one without leaves it pending until the next.
        m_dragging = false;
        step = 20;
        m_osd.SetWindowAlpha(255 - m_ctx.prefs.OSDTransparency);
        step = 30;
        m_osd.setMovePointer(false);
        step = 40;
        m_osd.SaveOSDPosition();
    });
}
