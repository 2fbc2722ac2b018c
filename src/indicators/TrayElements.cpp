#include "indicators/TrayElements.h"

#include "indicators/TrayControls.h"
#include "shell/AppContext.h"

namespace {
constexpr QStringView DriveTipHead = u"Logical Disk ";
constexpr QStringView Backslash = u"\\";
constexpr QStringView MergedTip = u"Glintora Global Disk Access Monitor";
} // namespace

TrayElements::TrayElements(AppContext& ctx, TrayControls& tray)
    : m_ctx(ctx)
    , m_tray(tray)
{
}

bool TrayElements::marginsOn() const
{
    return m_ctx.prefs.ShowTrayIcons && m_ctx.prefs.AddMargin2TrayIcons;
}

bool TrayElements::isMargin(int index) const
{
    return m_ctx.prefs.AddMargin2TrayIcons && (index == 0 || index == m_tray.count() - 1);
}

void TrayElements::showDrive(int index, const QImage& picture, const DriveRecord& drive)
{
    m_tray.setPicture(index, picture);
    m_tray.setToolTip(index, {DriveTipHead, drive.Computer, Backslash, drive.DriveText});
    m_tray.stCtrl(index).setInTray(true);
}

void TrayElements::showMerged(const QImage& picture)
{
    m_tray.setPicture(1, picture);
    m_tray.setToolTip(1, {MergedTip});
    m_tray.stCtrl(1).setInTray(true);
}

void TrayElements::hide(int index) { m_tray.stCtrl(index).setInTray(false); }

void TrayElements::showLeadingMargin()
{
    if (marginsOn())
        m_tray.stCtrl(0).setInTray(true);
}

void TrayElements::showTrailingMargin()
{
    if (marginsOn())
        m_tray.stCtrl(m_tray.count() - 1).setInTray(true);
}

void TrayElements::SetCtrlIcon()
{
    const auto& p = m_ctx.prefs;
    const bool nothingElseShows = !p.OSD && !p.ShowTrayIcons;
    m_tray.stCtrlApp().setInTray(nothingElseShows || m_ctx.drives.DriveCount == 0);
}
