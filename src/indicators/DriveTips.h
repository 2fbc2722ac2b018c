// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QTimer>

class TrayControls;
class TrayMenus;
struct AppContext;

// The drive tip: half a second after a click on a drive's tray icon, a balloon at that icon
// with the drive's (or, with merged icons, all drives') last recorded average rates.
class DriveTips {
public:
    DriveTips(AppContext& ctx, TrayControls& tray, TrayMenus& menus);

    // The tip of the drive last clicked, half a second from now; a later ask starts over.
    void scheduleTip();
    void cancelTip();
    bool tipPending() const { return tmrBallonDelay.isActive(); }
    void showDriveTip();

    // "Last Recorded Performance:", then the read and the write rate, CRLF between lines.
    static QString body(double read, double write, const QLocale& locale = QLocale());
    // FormatBytes of the rate and "/sec", or "(n/a)" for a rate of exactly 0.
    static QString rateText(double rate, const QLocale& locale = QLocale());

private:
    AppContext& m_ctx;
    TrayControls& m_tray;
    TrayMenus& m_menus;
    QTimer tmrBallonDelay;
};
