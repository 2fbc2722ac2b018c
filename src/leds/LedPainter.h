// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "leds/LedCanvas.h"
#include "monitor/CyclePainter.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ErrorReport;
class LabelFont;
struct AppPreferences;

// Paints the LED icons. The base image (both LEDs idle) is painted only when the table,
// the layout or the font changes; a cycle repaints the label band, floods each LED body with
// its new colour and repaints the glints, in that order, one drive after the other.
class LedPainter final : public QObject, public CyclePainter {
    Q_OBJECT
public:
    LedPainter(const AppPreferences& prefs, ErrorReport& report);
    ~LedPainter() override;

    // The one canvas every drive's icon is painted into in turn.
    LedCanvas picTrayIcon;

    // The dialog's background: background of the icons and the colour the tray leaves out.
    void setBackground(Colour c);
    Colour background() const { return m_background; }
    // The panel the tray icons sit on: where the letter's colour would vanish on it, the
    // letter gets an edge (LetterOutline).
    void setPanel(Colour c) { m_panel = c; }

    void DrawLeds(LedCanvas& picture);
    void ReadLed(LedCanvas& picture, double value);
    void WriteLed(LedCanvas& picture, double value);
    void DrawShinning(LedCanvas& picture, bool remote);

    void DrawLeds() override { DrawLeds(picTrayIcon); }
    void PaintDriveLabel(DriveRecord& drive, bool scrollStepDue) override;
    void ReadLed(double value) override { ReadLed(picTrayIcon, value); }
    void WriteLed(double value) override { WriteLed(picTrayIcon, value); }
    void DrawShinning(bool remote) override { DrawShinning(picTrayIcon, remote); }
    const QImage& picture() const override { return picTrayIcon.image(); }

    void SetDLFont(const DriveLetterFont& font, bool redraw);
    // The font the icons are printed in, its size as the canvas keeps it.
    const DriveLetterFont& font() const { return m_fontChoice; }

Q_SIGNALS:
    // SetDLFont has repainted the base image: one cycle with a full redraw is due.
    void redrawDue();
    // A scrolling label or a new font changed the picture while the display is on: its
    // shape no longer fits.
    void shapeChanged();

private:
    void paintLed(LedCanvas& picture, double value, bool write);
    void paintStandardLabel(DriveRecord& drive, bool scrollStepDue);
    void paintAlternateLabel(DriveRecord& drive, bool scrollStepDue);
    void unShapeDisplay();
    // The label band, x2 and y2 its inclusive corner, edged where the panel asks for it.
    void outlineLabel(int x2, int y2);

    const AppPreferences& m_prefs;
    ErrorReport& m_report;
    Colour m_background = 0;
    std::optional<Colour> m_panel;
    DriveLetterFont m_fontChoice;
    std::unique_ptr<LabelFont> m_font;
};
