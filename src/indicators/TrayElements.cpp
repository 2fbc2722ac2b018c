// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/TrayElements.h"

#include "core/AppContext.h"
#include "indicators/TrayControls.h"
#include "platform/Platform.h"

TrayElements::TrayElements(AppContext& ctx, TrayControls& tray)
    : m_ctx(ctx)
    , m_tray(tray)
{
}

bool TrayElements::isMargin(int index) const
{
    return m_ctx.prefs.AddMargin2TrayIcons && (index == 0 || index == m_tray.count() - 1);
}

void TrayElements::SetCtrlIcon()
{
    const auto& p = m_ctx.prefs;
    // The display leads back to the dialog only where ALT can be seen over it; elsewhere the
    // tray is the only way back, and the way to the display's move mode.
    const bool displayLeadsBack = p.OSD && m_ctx.platform.desktop->offers(DesktopFeature::AltDrag);
    const bool nothingElseLeadsBack = !displayLeadsBack && !p.ShowTrayIcons;
    m_tray.stCtrlApp().setInTray(nothingElseLeadsBack || m_ctx.drives.DriveCount == 0);
}
