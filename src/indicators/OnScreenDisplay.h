// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "indicators/OsdCanvas.h"
#include "indicators/OsdMouse.h"
#include "monitor/CycleDisplay.h"
#include "monitor/DriveAvailability.h"

#include <QObject>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>

struct AppContext;
class LedPainter;
class DisplayWindow;

// The on-screen display: the LEDs of every watched drive, enlarged, floating above the other
// windows, shaped to the LEDs and letters, at the chosen opacity, at a position remembered
// per screen size, or riding on the foreground window's title bar in sticky mode. It has a
// window only while it is loaded (the OSD option on and monitoring running).
class OnScreenDisplay final : public QObject, public CycleDisplay {
    Q_OBJECT
public:
    OnScreenDisplay(AppContext& ctx, const LedPainter& painter);
    ~OnScreenDisplay() override;

    bool isLoaded() const { return m_window != nullptr; }
    void load();
    // Saves the position (outside sticky mode) and closes the window.
    void unload();

    void ArrangeOSD() override;
    void DrawDriveOnOSD(int index, int iconSize) override;
    void DrawMergedOnOSD(int iconSize) override;
    void AttachToForegroundWindow() override;
    void UnShape() override;
    void GetOSDPosition();
    void SaveOSDPosition();
    void SetWindowAlpha(int alpha);
    // The reset of the preferences: just above the main dialog, `dialog` its outer rectangle.
    void placeAbove(const QRect& dialog);

    // Sticky mode was switched (the display is arranged anew as the option page shows it).
    void stickySwitched();
    // From the tray menu, where ALT cannot be seen: the next drag on the display moves it.
    void startMove();
    // The screen changed: the position saved for the new size applies once it shows.
    void onDisplayChange();

    // For the mouse rules.
    QPoint position() const;
    void moveTo(QPoint topLeft);
    void setMovePointer(bool moving);

    OsdMouse& mouse() { return m_mouse; }
    const OsdCanvas& canvas() const { return m_canvas; }
    DisplayWindow* window() { return m_window.get(); }

    QTimer tmrRePos;
    QTimer tmrShapeIt;

Q_SIGNALS:
    // ALT and a right click on the display: the main dialog is wanted.
    void mainDialogRequested();

private:
    void tmrRePos_Timer();
    void tmrShapeIt_Timer();
    // An icon reached the canvas.
    void painted();
    void arrange();
    void followAlt();
    // Raised again shortly after other windows come over `window`; 0 stops the watch.
    void watchStacking(quintptr window);
    QPoint keptOnScreen(QPoint topLeft, QSize size) const;
    bool available();

    AppContext& m_ctx;
    const LedPainter& m_painter;
    DriveAvailability m_availability;
    OsdCanvas m_canvas;
    OsdMouse m_mouse;
    std::unique_ptr<DisplayWindow> m_window;
    QTimer m_raiseTimer;
    QSize m_screenSignature;
    bool m_shaped = false;
    // The shaping timer ran out before anything was painted.
    bool m_shapeWhenPainted = false;
    bool m_unavailableLogged = false;
};
