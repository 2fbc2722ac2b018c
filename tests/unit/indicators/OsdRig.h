// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContextRig.h"
#include "indicators/OnScreenDisplay.h"
#include "leds/LedPainter.h"
#include "platform/fake/FakeDesktop.h"

#include <QList>

// The display over fakes with a real painter, in a temporary home; drives C, D, E, ... are
// watched, all local.
struct OsdRig : ContextRig {
    static constexpr Colour Background = 0xF0F0F0;

    explicit OsdRig(const QString& home)
        : ContextRig(home)
        , painter(ctx.prefs, ctx.report)
        , osd(ctx, painter)
    {
        ctx.prefs.ReadOFF = 0x6000;
        ctx.prefs.ReadON = 0xFF00;
        ctx.prefs.WriteOFF = 0x60;
        ctx.prefs.WriteON = 0xFF;
        ctx.LocalComputer = QStringLiteral("\\\\PC");
        ctx.prefs.OSD = true;
        ctx.prefs.OSDSize = 4;
        ctx.prefs.OSDTransparency = 80;
        painter.setBackground(Background);
        QObject::connect(&painter, &LedPainter::shapeChanged, &osd, &OnScreenDisplay::UnShape);
        desktop().onWindowMade = [this](FakeDisplayWindow& made) { window = &made; };
    }

    void watch(int count)
    {
        for (int i = 0; i < count; ++i)
            addDrive(QString(QChar('C' + i)), QStringLiteral("Disk"));
    }
    // Paints drive `index` as the cycle does and hands it to the display.
    QImage paintDrive(int index, bool reading, bool writing)
    {
        painter.DrawLeds(painter.picTrayIcon);
        painter.PaintDriveLabel(ctx.drives[index], false);
        painter.ReadLed(reading ? 1 : 0);
        painter.WriteLed(writing ? 1 : 0);
        painter.DrawShinning(false);
        osd.DrawDriveOnOSD(index, iconSize());
        return painter.picture().copy();
    }
    int iconSize() const { return 16 * (ctx.prefs.OSDSticky ? 1 : ctx.prefs.OSDSize); }
    // One cycle that repaints every drive, or the merged icon, with drive 1 writing.
    void paintCycle()
    {
        if (!ctx.prefs.MergeIcons) {
            for (int i = 1; i <= ctx.drives.DriveCount; ++i)
                paintDrive(i, false, i == 1);
            return;
        }
        painter.DrawLeds(painter.picTrayIcon);
        painter.ReadLed(0);
        painter.WriteLed(1);
        painter.DrawShinning(false);
        osd.DrawMergedOnOSD(iconSize());
    }

    FakeDesktop& desktop() { return static_cast<FakeDesktop&>(*platform.desktop); }
    FakeForegroundWindows& foreground() { return desktop().foreground; }
    FakeInputShape& inputShape() { return desktop().shape; }
    FakeModifierKeys& keys() { return desktop().keys; }
    FakeWindowStacking& stacking() { return desktop().stacking; }

    LedPainter painter;
    OnScreenDisplay osd;
    FakeDisplayWindow* window = nullptr;
};
