#include "prefs/OptionToggles.h"

#include "core/AppContext.h"
#include "core/TapstrikeCheck.h"

OptionToggles::OptionToggles(AppContext& ctx)
    : m_ctx(ctx)
{
}

void OptionToggles::toggleOSD()
{
    chkOSD_Click(!m_ctx.prefs.OSD);
}

void OptionToggles::toggleOSDSticky()
{
    chkSticky_Click(!m_ctx.prefs.OSDSticky);
}

void OptionToggles::toggleTrayIcons()
{
    chkTrayIcons_Click(!m_ctx.prefs.ShowTrayIcons);
}

void OptionToggles::toggleFlashScrollLock()
{
    chkFSLLed_Click(!m_ctx.prefs.FlashScrollLock);
}

void OptionToggles::chkOSD_Click(bool ticked)
{
    // Copying the preferences into the boxes must not feed back into the preferences.
    if (m_ctx.ApplyingPreferences)
        return;
    m_ctx.prefs.OSD = ticked;
    Q_EMIT osdChanged();
}

void OptionToggles::chkSticky_Click(bool ticked)
{
    m_ctx.prefs.OSDSticky = ticked;
    Q_EMIT osdStickyChanged();
}

void OptionToggles::chkTrayIcons_Click(bool ticked)
{
    if (m_ctx.ApplyingPreferences)
        return;
    m_ctx.prefs.ShowTrayIcons = ticked;
    Q_EMIT trayIconsChanged();
}

void OptionToggles::chkFSLLed_Click(bool ticked)
{
    if (m_ctx.ApplyingPreferences)
        return;
    m_ctx.prefs.FlashScrollLock = ticked;
    Q_EMIT flashScrollLockChanged();
    // Unticking the box runs this handling again, which then finds flashing off.
    TapstrikeCheck::Check4Tapstrike(m_ctx, [this] { chkFSLLed_Click(false); });
}
