#pragma once

#include "ContextRig.h"
#include "indicators/OnScreenDisplay.h"
#include "indicators/OsdWindow.h"
#include "leds/LedPainter.h"
#include "platform/fake/FakeDesktop.h"

#include <QElapsedTimer>
#include <QList>

// The display's window as a recorder.
class FakeOsdWindow final : public OsdWindow {
public:
    quintptr windowId() override { return 77; }
    void showOnTop(const QRect& area) override
    {
        geometry = area;
        shown = true;
    }
    void hideWindow() override { shown = false; }
    QRect frameGeometry() const override { return geometry; }
    void moveTo(const QPoint& topLeft) override
    {
        geometry.moveTopLeft(topLeft);
        ++moves;
    }
    void setOpacity(int a) override { alpha = a; }
    void cutAway(const QRegion& visible) override
    {
        shape = visible;
        shaped = true;
        cutAways.append(sinceStart.elapsed());
    }
    void removeShape() override
    {
        shaped = false;
        ++shapeRemovals;
    }
    void setMovePointer(bool moving) override { movePointer = moving; }
    void showChanged(const QRect& area) override { changed.append(area); }
    QSize screenSize() const override { return screen; }
    QList<QRect> screenAreas() const override
    {
        return QList<QRect>{QRect(QPoint(0, 0), screen)} + otherScreens;
    }

    QRect geometry;
    bool shown = false;
    int moves = 0;
    int alpha = -1;
    bool shaped = false;
    QRegion shape;
    QList<qint64> cutAways; // milliseconds after the window was made
    int shapeRemovals = 0;
    bool movePointer = false;
    QList<QRect> changed;
    QSize screen{1024, 768};
    QList<QRect> otherScreens;
    QElapsedTimer sinceStart;
};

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
        osd.setWindowFactory([this](const QImage&, OsdMouse&) {
            auto w = std::make_unique<FakeOsdWindow>();
            w->sinceStart.start();
            window = w.get();
            return w;
        });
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

    FakeForegroundWindows& foreground()
    {
        return static_cast<FakeForegroundWindows&>(*platform.foregroundWindows);
    }
    FakeInputShape& inputShape() { return static_cast<FakeInputShape&>(*platform.inputShape); }
    FakeModifierKeys& keys() { return static_cast<FakeModifierKeys&>(*platform.modifierKeys); }
    FakeWindowStacking& stacking()
    {
        return static_cast<FakeWindowStacking&>(*platform.windowStacking);
    }

    LedPainter painter;
    OnScreenDisplay osd;
    FakeOsdWindow* window = nullptr;
};
