// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContextRig.h"
#include "RecordingMainView.h"
#include "indicators/HintTips.h"
#include "indicators/TrayControls.h"
#include "indicators/TrayElements.h"
#include "indicators/TrayMenus.h"
#include "platform/fake/FakeTrayIcon.h"
#include "prefs/OptionToggles.h"

// The tray side of the program over fakes: two local drives and one of another computer,
// each with its element, and the trailing margin element, as counter binding leaves them.
struct TrayRig : ContextRig {
    explicit TrayRig(const QString& home)
        : ContextRig(home)
        , tray(*platform.trayIcons)
        , toggles(ctx)
        , hint(*settings, view)
        , elements(ctx, tray)
        , menus(ctx, view, elements, toggles, hint)
    {
        ctx.LocalComputer = "\\\\PC";
        ctx.prefs.ShowTrayIcons = true;
        hint.setTitle(QStringLiteral("Glintora Tips"));
        hint.setAppName(QStringLiteral("glintora"));
        QObject::connect(&menus, &TrayMenus::driveTipDue, [this] { tipDue = true; });
        QObject::connect(&menus, &TrayMenus::driveTipCancelled, [this] { tipDue = false; });
        volumes().list = {volume('C', "/"), volume('D', "/srv/data")};
        addDrive("C", "System", false, "\\\\PC");
        addDrive("D", "Data", false, "\\\\PC");
        addDrive("E", "Share", false, "\\\\SERVER");
        for (int i = 1; i <= ctx.drives.DriveCount + 1; ++i)
            tray.create(i);
    }

    static LocalVolume volume(char letter, const char* mountPoint)
    {
        LocalVolume v;
        v.letter = QLatin1Char(letter);
        v.mountPoint = QString::fromLatin1(mountPoint);
        return v;
    }

    int lastElement() const { return tray.count() - 1; }
    // A tray host comes or goes.
    void setTrayHost(bool running)
    {
        static_cast<FakeTrayIconFactory&>(*platform.trayIcons).setTrayAvailable(running);
    }

    TrayControls tray;
    RecordingMainView view;
    OptionToggles toggles;
    HintTips hint;
    TrayElements elements;
    TrayMenus menus;
    // A drive tip is asked for and not taken back.
    bool tipDue = false;
};
