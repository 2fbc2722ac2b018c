// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/OptionToggles.h"

#include "core/AppContext.h"
#include "core/TapstrikeCheck.h"

OptionToggles::OptionToggles(AppContext& ctx)
    : m_ctx(ctx)
{
}

void OptionToggles::toggleOSD()
{
    setOSD(!m_ctx.prefs.OSD);
}

void OptionToggles::toggleOSDSticky()
{
    setOSDSticky(!m_ctx.prefs.OSDSticky);
}

void OptionToggles::toggleTrayIcons()
{
    setTrayIcons(!m_ctx.prefs.ShowTrayIcons);
}

void OptionToggles::toggleFlashScrollLock()
{
    setFlashScrollLock(!m_ctx.prefs.FlashScrollLock);
}

void OptionToggles::setOSD(bool ticked)
{
    // Copying the preferences into the boxes must not feed back into the preferences.
    if (applyingPreferences())
        return;
    m_ctx.prefs.OSD = ticked;
    Q_EMIT osdChanged();
}

void OptionToggles::setOSDSticky(bool ticked)
{
    m_ctx.prefs.OSDSticky = ticked;
    Q_EMIT osdStickyChanged();
}

void OptionToggles::setTrayIcons(bool ticked)
{
    if (applyingPreferences())
        return;
    m_ctx.prefs.ShowTrayIcons = ticked;
    Q_EMIT trayIconsChanged();
}

void OptionToggles::setFlashScrollLock(bool ticked)
{
    if (applyingPreferences())
        return;
    m_ctx.prefs.FlashScrollLock = ticked;
    Q_EMIT flashScrollLockChanged();
    // Unticking the box runs this handling again, which then finds flashing off.
    TapstrikeCheck::Check4Tapstrike(m_ctx, [this] { setFlashScrollLock(false); });
}
