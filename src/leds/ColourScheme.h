// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"
#include "leds/LedCanvas.h"

#include <QImage>
#include <QObject>

#include <array>

class ErrorReport;
class LedPainter;

// The five colours of the "Colors" frame and the sample LEDs drawn from them. The swatches are
// the working copy of the scheme: drawing the samples copies the four LED colours into the
// preferences, a colour change copies the drive-letter colour. A picker edits one swatch at a
// time, with every change applied at once and the colour from before the click kept for
// cancel.
class ColourScheme final : public QObject {
    Q_OBJECT
public:
    enum Swatch { ReadIdle, ReadActive, WriteIdle, WriteActive, DriveLetters, SwatchCount };

    // What the frame and the colour panel show.
    class View {
    public:
        virtual ~View() = default;
        virtual void showSwatch(Swatch swatch, Colour c) = 0;
        // The four sample pictures were redrawn.
        virtual void showSamples() = 0;
        // The panel with the picker covers the Options page, the picker showing `c`.
        virtual void showPicker(Colour c) = 0;
        // The Options page comes to the front again.
        virtual void hidePicker() = 0;
        // Sets the picker's colour without announcing it as the user's choice.
        virtual void setPickerColour(Colour c) = 0;
    };

    ColourScheme(AppPreferences& prefs, LedPainter& painter, ErrorReport& report);

    // A view set shows the swatches and the samples at once.
    void setView(View* view);

    Colour swatch(Swatch s) const { return m_swatches[s]; }
    void setSwatch(Swatch s, Colour c);

    // A click on a swatch opens the picker on its colour.
    void openPicker(Swatch s);
    // The picker's colour moved, was confirmed or was cancelled.
    void pickerChanged(Colour c);
    void pickerConfirmed(Colour c);
    void pickerCancelled();

    void ColorChanged(Colour picked);
    void DrawSampleLeds();

    // The whole sample icons, both LEDs idle and both active, and the two LED columns (8 by
    // 32 pixels), idle above, active below.
    LedCanvas picSOFF;
    LedCanvas picSON;
    QImage picReadLeds;
    QImage picWriteLeds;
    // Top of the two whole sample icons inside the frame, in twips: the standard layout
    // raises them so that each LED stands level with its swatch.
    int picSOFFTop = 592;
    int picSONTop = 862;

Q_SIGNALS:
    // A colour changed: one sampling cycle with a full redraw paints the icons and the
    // display in it.
    void redrawDue();

private:
    void copySamples();

    AppPreferences& m_prefs;
    LedPainter& m_painter;
    ErrorReport& m_report;
    View* m_view = nullptr;
    std::array<Colour, SwatchCount> m_swatches{};
    Swatch m_edited = ReadIdle;
    Colour m_tag = 0; // the edited swatch's colour from before the click
};
