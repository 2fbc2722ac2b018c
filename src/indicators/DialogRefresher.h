// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/CycleDriveInfo.h"

#include <QLocale>
#include <QString>
#include <QTimer>

class DriveLists;
class MainView;
struct AppContext;

// Keeps the Drives tab current while the dialog shows: the free space of the available
// drives (details view) and the watched drives' average rates in megabytes, with that
// column fitted to its widest text.
class DialogRefresher final : public CycleDriveInfo {
public:
    DialogRefresher(AppContext& ctx, MainView& view, DriveLists& lists);

    void keepDriveInfoCurrent() override;
    bool showsRates() const override;
    int findWatchedRow(const QString& tag) const override;
    void setWatchedStatus(int row, const QString& status) override;
    void refreshDriveInfo();
    // The drive information is renewed half a second from now, once for any number of asks.
    void scheduleRefresh();
    bool refreshPending() const { return tmrUpdateUIInfo.isActive(); }

    // "0.4 / 1.2": each rate in megabytes to one decimal, a half to the even neighbour.
    static QString readWriteText(double avgRead, double avgWrite,
                                 const QLocale& locale = QLocale());

private:
    void refreshFreeSpace();
    void refreshRates();

    AppContext& m_ctx;
    MainView& m_view;
    DriveLists& m_lists;
    QTimer tmrUpdateUIInfo;
};
