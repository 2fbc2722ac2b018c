// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/DriveTips.h"

#include "base/FormatBytes.h"
#include "core/AppContext.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "indicators/TrayControls.h"
#include "indicators/TrayMenus.h"

#include <QCoreApplication>

namespace {
// The icon kind passed to showBalloon with each drive tip.
constexpr int InformationIcon = 1;
}

DriveTips::DriveTips(AppContext& ctx, TrayControls& tray, TrayMenus& menus)
    : m_ctx(ctx)
    , m_tray(tray)
    , m_menus(menus)
{
    tmrBallonDelay.setInterval(500);
    // Single-shot, so each start gives at most one tip; starting a running timer restarts the half
    // second.
    tmrBallonDelay.setSingleShot(true);
    QObject::connect(&tmrBallonDelay, &QTimer::timeout, [this] { showDriveTip(); });
}

void DriveTips::scheduleTip()
{
    tmrBallonDelay.start();
}

void DriveTips::cancelTip()
{
    tmrBallonDelay.stop();
}

QString DriveTips::rateText(double rate, const QLocale& locale)
{
    // Only an exact 0 reads "(n/a)"; any other rate, however small, goes through FormatBytes.
    if (rate == 0)
        return QCoreApplication::translate("DriveTips", "(n/a)");
    return QCoreApplication::translate("DriveTips", "%1/sec").arg(FormatBytes(rate, locale));
}

QString DriveTips::body(double read, double write, const QLocale& locale)
{
    return QCoreApplication::translate("DriveTips",
                                       "Last Recorded Performance:\r\n  Avg. Read: %1\r\n"
                                       "  Avg. Write: %2")
        .arg(rateText(read, locale), rateText(write, locale));
}

void DriveTips::showDriveTip()
{
    // Stopped first, so a direct call while the delay runs does not bring a second balloon.
    tmrBallonDelay.stop();
    const int index = m_menus.TrayDriveIndex;
    // Drives are numbered from 1; the bound is the smaller of DriveCount and the table's size.
    const int count = qMin(int(m_ctx.drives.DriveCount), m_ctx.drives.size());
    // The table may have been rebuilt during the delay: a drive gone has no tip.
    if (index < 1 || index > count || index >= m_tray.count())
        return;
    // A failure is reported with the last step set: 10 while the rates are gathered, 20 while the
    // balloon shows.
    m_ctx.report.guard(FormNames::Main, QStringLiteral("tmrBallonDelay_Timer"), [&](int& step) {
        step = 10;
        QString title;
        double read = 0;
        double write = 0;
        if (m_ctx.prefs.MergeIcons) {
            title = QCoreApplication::translate("DriveTips", "Glintora Global Disk Information");
            for (int i = 1; i <= count; ++i) {
                read += m_ctx.drives[i].AvgRead;
                write += m_ctx.drives[i].AvgWrite;
            }
            // The mean over all drives: reads of 100 and 300 give 200. Count is at least index, so
            // at least 1, and the division is never by zero.
            read /= count;
            write /= count;
        } else {
            const DriveRecord& drive = m_ctx.drives[index];
            title = QCoreApplication::translate("DriveTips", "Glintora Drive Information: %1")
                        .arg(drive.Computer + QLatin1Char('\\') + drive.DriveText);
            read = drive.AvgRead;
            write = drive.AvgWrite;
        }
        step = 20;
        // With merged icons the balloon still appears at the clicked icon's index.
        m_tray.stCtrl(index).showBalloon(title, body(read, write), InformationIcon);
    });
}
