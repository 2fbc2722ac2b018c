// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/DialogRefresher.h"

#include "core/AppContext.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "core/MainView.h"
#include "drives/DriveLists.h"
#include "drives/DriveNames.h"
#include "drives/DrivesView.h"
#include "drives/SizeText.h"

#include <cfenv>
#include <cmath>

namespace {
// The style number under which the details columns, free space included, are shown.
constexpr int DetailsView = 3;
// Appended before measuring, so a column is four characters' width wider than its text.
const QString Padding = QStringLiteral("XXXX");

// Bytes to megabytes rounded to tenths, a half going to the even neighbour. Example: 1572864 bytes
// is 1.5 MB, 15 tenths, "1.5" with the locale's decimal separator.
QString megabytes(double bytes, const QLocale& locale)
{
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double tenths = std::nearbyint(bytes / 1048576.0 * 10.0);
    std::fesetround(saved);
    return locale.toString(tenths / 10.0, 'f', 1);
}
} // namespace

DialogRefresher::DialogRefresher(AppContext& ctx, MainView& view, DriveLists& lists)
    : m_ctx(ctx)
    , m_view(view)
    , m_lists(lists)
{
    // Single-shot, so calls in quick succession lead to one refresh.
    tmrUpdateUIInfo.setInterval(500);
    tmrUpdateUIInfo.setSingleShot(true);
    QObject::connect(&tmrUpdateUIInfo, &QTimer::timeout, [this] { refreshDriveInfo(); });
}

void DialogRefresher::scheduleRefresh()
{
    // Starting a running QTimer restarts it, so each call puts the refresh off to 500 ms from now.
    tmrUpdateUIInfo.start();
}

void DialogRefresher::keepDriveInfoCurrent()
{
    // Unlike scheduleRefresh, a refresh already pending is not put off, and nothing is started
    // while the dialog is hidden.
    if (m_view.isDialogVisible() && !tmrUpdateUIInfo.isActive())
        tmrUpdateUIInfo.start();
}

bool DialogRefresher::showsRates() const
{
    return m_view.isDialogVisible();
}

int DialogRefresher::findWatchedRow(const QString& tag) const
{
    const WatchedDrivesModel& list = m_lists.lvSelDrives;
    for (int r = 0; r < list.rowCount(); ++r) {
        // The key is computer plus drive text, the same pairing that refreshRates builds from a
        // DriveRecord.
        if (list.row(r).key() == tag)
            return r;
    }
    return -1;
}

void DialogRefresher::setWatchedStatus(int row, const QString& status)
{
    WatchedDrivesModel& list = m_lists.lvSelDrives;
    // A row number outside the list is ignored.
    if (row < 0 || row >= list.rowCount())
        return;
    WatchedDrivesModel::Row r = list.row(row);
    r.status = status;
    list.setRow(row, r);
}

QString DialogRefresher::readWriteText(double avgRead, double avgWrite, const QLocale& locale)
{
    return megabytes(avgRead, locale) + QStringLiteral(" / ") + megabytes(avgWrite, locale);
}

void DialogRefresher::refreshDriveInfo()
{
    // A direct call cancels a pending timer refresh, so the two do not both run.
    tmrUpdateUIInfo.stop();
    m_ctx.report.guard(FormNames::Main, QStringLiteral("tmrUpdateUIInfo_Timer"), [&](int& step) {
        // step records which part is under way: 10 for free space, 20 for the rates.
        step = 10;
        // Free space is refreshed only in the details style.
        if (m_ctx.prefs.ViewStyle == DetailsView)
            refreshFreeSpace();
        step = 20;
        refreshRates();
    });
}

void DialogRefresher::refreshFreeSpace()
{
    AvailableDrivesModel& list = m_lists.lvDrives;
    for (int r = 0; r < list.rowCount(); ++r) {
        AvailableDrivesModel::Row row = list.row(r);
        // A remote drive's free space is what its source last fetched: no wait on the network.
        const QString root =
            DriveNames::DriveRoot(row.text.left(1), row.computer, m_ctx.LocalComputer);
        const QString free = SizeText(m_lists.api().DriveFreeSpace(root));
        // An unchanged text skips setRow and the dataChanged it would send.
        if (row.free == free)
            continue;
        row.free = free;
        list.setRow(r, row);
    }
}

void DialogRefresher::refreshRates()
{
    WatchedDrivesModel& list = m_lists.lvSelDrives;
    // The smaller of DriveCount and the real size, so a table emptied before its rebuild, with a
    // stale DriveCount, is not read past its records.
    const int count = qMin(int(m_ctx.drives.DriveCount), m_ctx.drives.size());
    QString longest;
    for (int r = 0; r < list.rowCount(); ++r) {
        // Every row is compared with every record, and each match is written.
        for (int i = 1; i <= count; ++i) {
            const DriveRecord& drive = m_ctx.drives[i];
            WatchedDrivesModel::Row row = list.row(r);
            if (drive.Computer + drive.DriveText != row.key())
                continue;
            const QString text = readWriteText(drive.AvgRead, drive.AvgWrite);
            if (row.readWrite != text) {
                row.readWrite = text;
                list.setRow(r, row);
            }
            // Longest by character count, not by pixel width.
            if (text.size() > longest.size())
                longest = text;
        }
    }
    DrivesView& view = m_lists.view();
    const QString header =
        list.headerData(WatchedDrivesModel::ReadWrite, Qt::Horizontal, Qt::DisplayRole).toString();
    // The column fits the wider of the header and the longest rate text, each padded.
    const int width = qMax(view.textWidth(header + Padding), view.textWidth(longest + Padding));
    // Set only on a change, so an unchanged width is not written again on every refresh.
    if (view.columnWidth(DrivesView::List::Watched, WatchedDrivesModel::ReadWrite) != width)
        view.setColumnWidth(DrivesView::List::Watched, WatchedDrivesModel::ReadWrite, width);
}
