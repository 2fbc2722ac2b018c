#include "indicators/TrayElements.h"

#include "core/AppContext.h"
#include "indicators/TrayControls.h"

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
    const bool nothingElseShows = !p.OSD && !p.ShowTrayIcons;
    m_tray.stCtrlApp().setInTray(nothingElseShows || m_ctx.drives.DriveCount == 0);
}
