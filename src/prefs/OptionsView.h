// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"

#include <QString>

// The check boxes and sliders of the Options page.
enum class OptionBox {
    AutoStart,
    Scroll,
    FSLLed,
    AltLeds,
    TrayIcons,
    AddMargin,
    Merge,
    MergeSmall,
    SingleLedMode,
    OSD,
    Sticky,
};
inline constexpr int OptionBoxCount = int(OptionBox::Sticky) + 1;

enum class OptionSlider { Refresh, Zoom, Transparency };
inline constexpr int OptionSliderCount = int(OptionSlider::Transparency) + 1;

// What the Options page shows of the controls' state. The page reports the user's changes
// back to the rules; showing a state must not report it again. A box whose feature the session
// cannot give comes disabled and unticked with the reason, which the page shows as its tip.
class OptionsView {
public:
    virtual ~OptionsView() = default;
    virtual void showBox(OptionBox box, bool ticked, bool enabled,
                         const QString& whyUnavailable) = 0;
    virtual void showSlider(OptionSlider slider, int value, bool enabled, Colour highlight) = 0;
};
