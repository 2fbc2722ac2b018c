// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "prefs/OptionsView.h"

#include <QObject>

#include <array>

class ColourScheme;
class LedPainter;
class OptionToggles;
struct AppContext;

// The rules of the Options page: copying the preferences into the controls, the enable rules
// between them and what each change does. The controls' state lives here, so that a change
// made by code raises the control's handling exactly like a click: the handlers that ignore
// changes while the preferences are being applied return at once, the others run (a reset
// that clears "Merge Icons" rebuilds the icons).
class OptionsRules : public QObject {
    Q_OBJECT
public:
    // Highlight colours of the slider tracks.
    static constexpr Colour RefreshHighlight = 65280;
    static constexpr Colour TransparencyHighlight = 8421504;
    static constexpr Colour SliderHighlight = 0xD77800; // the sliders' own default

    OptionsRules(AppContext& ctx, OptionToggles& toggles, LedPainter& painter,
                 ColourScheme& scheme);

    void setView(OptionsView* view);

    bool isTicked(OptionBox box) const { return m_boxes[index(box)].ticked; }
    bool isEnabled(OptionBox box) const { return m_boxes[index(box)].enabled; }
    int value(OptionSlider slider) const { return m_sliders[index(slider)].value; }
    bool isEnabled(OptionSlider slider) const { return m_sliders[index(slider)].enabled; }
    Colour highlight(OptionSlider slider) const { return m_sliders[index(slider)].highlight; }
    // Why the session cannot give the box's feature; empty when it can.
    QString whyUnavailable(OptionBox box) const;

    // A box ticked or unticked, by the user or by code: a change runs the box's handling.
    void setTicked(OptionBox box, bool ticked);
    // A slider moved, by the user or by code: a change runs the slider's handling.
    void setValue(OptionSlider slider, int value);

    void ApplyPreferences();
    // The Start With Session box shows the preference again (the desktop changed the entry).
    void showSessionAutostart();
    void UpdateOSDCtrls();
    // A release of the mouse on the on-screen display's frame, `y` pixels below its top: the
    // caption band toggles the display, lower clicks do nothing.
    void releaseOnDisplayFrame(int y);
    // "Reset to Default Settings".
    void resetToDefaults();

    // The interval the monitor timer runs at: the stored speed within the slider's range.
    static int timerInterval(qint16 refreshSpeed);

Q_SIGNALS:
    // An option of the tray elements changed: the drive table and the icons are built anew.
    void trayElementsChanged();
    // One sampling cycle with a full redraw is due: the icons look different now.
    void redrawDue();
    // The drive lists are to show the view style of the preferences.
    void viewStyleDue(bool updateButtons);
    // The monitor tick's interval, from the refresh speed.
    void monitorIntervalChanged(int milliseconds);
    // The on-screen display is to be shown and arranged, or unloaded.
    void displayShown();
    void displayUnloaded();
    // The zoom changed while the display is shown: it is arranged again.
    void displayZoomChanged();
    // The transparency changed while the display is shown.
    void displayTransparencyChanged();
    // The LED layout changed while the display is shown: it is shaped anew.
    void displayLayoutChanged();
    // Reset puts the display back above the main dialog.
    void displayPositionReset();

private:
    struct BoxState {
        bool ticked = false;
        bool enabled = true;
    };
    struct SliderState {
        int minimum = 0;
        int maximum = 0;
        int value = 0;
        bool enabled = false;
        Colour highlight = SliderHighlight;
    };
    static int index(OptionBox box) { return int(box); }
    static int index(OptionSlider slider) { return int(slider); }

    void runBoxHandling(OptionBox box);
    void runSliderHandling(OptionSlider slider);
    void enable(OptionBox box, bool enabled);
    void enable(OptionSlider slider, bool enabled);
    void setHighlight(OptionSlider slider, Colour c);
    void show(OptionBox box);
    void show(OptionSlider slider);
    // The box follows its preference after the tray menu toggled it.
    void follow(OptionBox box, bool ticked);

    void changeAutoStart();
    void changeScroll();
    void changeLedsType();
    void changeAddMargin();
    void changeMerge();
    void changeMergeSmall();
    void changeSingleLedMode();
    void changeRefreshSpeed();
    void changeZoom();
    void changeTransparency();

    AppContext& m_ctx;
    OptionToggles& m_toggles;
    LedPainter& m_painter;
    ColourScheme& m_scheme;
    OptionsView* m_view = nullptr;
    std::array<BoxState, OptionBoxCount> m_boxes{};
    std::array<SliderState, OptionSliderCount> m_sliders{};
};
