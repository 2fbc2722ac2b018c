// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/OptionsRules.h"

#include "core/AppContext.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "core/PreferencesStore.h"
#include "leds/ColourScheme.h"
#include "leds/LedPainter.h"
#include "platform/DesktopBackend.h"
#include "platform/Platform.h"
#include "prefs/OptionToggles.h"

#include <algorithm>

namespace {
// The caption band of the display's frame, in pixels from its top.
constexpr int CaptionBand = 13;
// The refresh slider shows the interval mirrored: its right end is the fastest.
constexpr int RefreshMirror = 205;
} // namespace

// Boxes start unticked and enabled from BoxState's defaults, so only the sliders need setting up.
// Each slider entry is minimum, maximum, start value, enabled and track highlight.
OptionsRules::OptionsRules(AppContext& ctx, OptionToggles& toggles, LedPainter& painter,
                           ColourScheme& scheme)
    : m_ctx(ctx)
    , m_toggles(toggles)
    , m_painter(painter)
    , m_scheme(scheme)
{
    // The refresh slider takes input on every system here.
    m_sliders[index(OptionSlider::Refresh)] = {5, 200, 5, true, RefreshHighlight};
    // Zoom and transparency start disabled; UpdateOSDCtrls enables them while the display is on
    // and not sticky.
    m_sliders[index(OptionSlider::Zoom)] = {1, 20, 6, false, SliderHighlight};
    m_sliders[index(OptionSlider::Transparency)] = {0, 255, 0, false, TransparencyHighlight};

    // The tray menu toggles the same preferences; the boxes follow.
    connect(&m_toggles, &OptionToggles::osdChanged, this, [this] {
        follow(OptionBox::OSD, m_ctx.prefs.OSD);
        UpdateOSDCtrls();
    });
    connect(&m_toggles, &OptionToggles::osdStickyChanged, this, [this] {
        follow(OptionBox::Sticky, m_ctx.prefs.OSDSticky);
        UpdateOSDCtrls();
    });
    connect(&m_toggles, &OptionToggles::trayIconsChanged, this, [this] {
        follow(OptionBox::TrayIcons, m_ctx.prefs.ShowTrayIcons);
        // The margin box is usable only while the tray icons are shown.
        enable(OptionBox::AddMargin, m_ctx.prefs.ShowTrayIcons);
    });
    connect(&m_toggles, &OptionToggles::flashScrollLockChanged, this,
            [this] { follow(OptionBox::FSLLed, m_ctx.prefs.FlashScrollLock); });
}

// Until a view is set, show returns early. Here every box and slider pushes its stored state to
// the new view at once.
void OptionsRules::setView(OptionsView* view)
{
    m_view = view;
    for (int b = 0; b < OptionBoxCount; ++b)
        show(OptionBox(b));
    for (int s = 0; s < OptionSliderCount; ++s)
        show(OptionSlider(s));
}

int OptionsRules::timerInterval(qint16 refreshSpeed)
{
    return monitorIntervalMs(refreshSpeed);
}

void OptionsRules::setTicked(OptionBox box, bool ticked)
{
    BoxState& state = m_boxes[index(box)];
    // An unchanged state neither redraws nor runs the handling, so ticking a ticked box a second
    // time does nothing.
    if (state.ticked == ticked)
        return;
    state.ticked = ticked;
    show(box);
    runBoxHandling(box);
}

void OptionsRules::setValue(OptionSlider slider, int value)
{
    SliderState& state = m_sliders[index(slider)];
    // The value is clamped before the comparison. On the refresh slider, 250 becomes 200, and
    // nothing happens if the slider already stands at 200.
    value = std::clamp(value, state.minimum, state.maximum);
    if (state.value == value)
        return;
    state.value = value;
    show(slider);
    runSliderHandling(slider);
}

void OptionsRules::follow(OptionBox box, bool ticked)
{
    m_boxes[index(box)].ticked = ticked;
    show(box);
}

void OptionsRules::enable(OptionBox box, bool enabled)
{
    m_boxes[index(box)].enabled = enabled;
    show(box);
}

void OptionsRules::enable(OptionSlider slider, bool enabled)
{
    m_sliders[index(slider)].enabled = enabled;
    show(slider);
}

void OptionsRules::setHighlight(OptionSlider slider, Colour c)
{
    m_sliders[index(slider)].highlight = c;
    show(slider);
}

QString OptionsRules::whyUnavailable(OptionBox box) const
{
    DesktopBackend& desktop = *m_ctx.platform.desktop;
    switch (box) {
    case OptionBox::FSLLed:
        return desktop.whyUnavailable(DesktopFeature::ScrollLockLight);
    case OptionBox::OSD:
        return desktop.whyUnavailable(DesktopFeature::OnScreenDisplay);
    case OptionBox::Sticky: {
        // Sticky needs the display first: its own reason is asked only when the display itself is
        // available.
        const QString noDisplay = desktop.whyUnavailable(DesktopFeature::OnScreenDisplay);
        return noDisplay.isEmpty() ? desktop.whyUnavailable(DesktopFeature::StickyDisplay)
                                   : noDisplay;
    }
    default:
        return {};
    }
}

void OptionsRules::show(OptionBox box)
{
    if (!m_view)
        return;
    // The preference stays as the user set it: it applies again where the feature exists.
    const QString why = whyUnavailable(box);
    // An unavailable box is shown unticked and disabled with the reason, while m_boxes keeps its
    // ticked and enabled state.
    m_view->showBox(box, isTicked(box) && why.isEmpty(), isEnabled(box) && why.isEmpty(), why);
}

void OptionsRules::show(OptionSlider slider)
{
    if (!m_view)
        return;
    // The zoom and the transparency belong to the display.
    const bool displayPart = slider != OptionSlider::Refresh;
    // Zoom and transparency are shown disabled wherever the on-screen display is unavailable; the
    // refresh slider never depends on it.
    const bool usable = !displayPart || whyUnavailable(OptionBox::OSD).isEmpty();
    m_view->showSlider(slider, value(slider), isEnabled(slider) && usable, highlight(slider));
}

void OptionsRules::runBoxHandling(OptionBox box)
{
    // The OSD, tray-icon and Scroll Lock boxes go through OptionToggles, whose setters for them
    // return at once while the preferences are being applied. The shared preference is written
    // there, not here.
    const bool ticked = isTicked(box);
    switch (box) {
    case OptionBox::AutoStart:
        changeAutoStart();
        break;
    case OptionBox::Scroll:
        changeScroll();
        break;
    case OptionBox::FSLLed:
        m_toggles.setFlashScrollLock(ticked);
        break;
    case OptionBox::AltLeds:
        changeLedsType();
        break;
    case OptionBox::TrayIcons:
        m_toggles.setTrayIcons(ticked);
        break;
    case OptionBox::AddMargin:
        changeAddMargin();
        break;
    case OptionBox::Merge:
        changeMerge();
        break;
    case OptionBox::MergeSmall:
        changeMergeSmall();
        break;
    case OptionBox::SingleLedMode:
        changeSingleLedMode();
        break;
    case OptionBox::OSD:
        m_toggles.setOSD(ticked);
        break;
    case OptionBox::Sticky:
        m_toggles.setOSDSticky(ticked);
        break;
    }
}

void OptionsRules::runSliderHandling(OptionSlider slider)
{
    switch (slider) {
    case OptionSlider::Refresh:
        changeRefreshSpeed();
        break;
    case OptionSlider::Zoom:
        changeZoom();
        break;
    case OptionSlider::Transparency:
        changeTransparency();
        break;
    }
}

void OptionsRules::changeAutoStart()
{
    // While the preferences are applied, the box only shows the stored value and must not write it
    // back.
    if (m_toggles.applyingPreferences())
        return;
    // The session's autostart entry follows at the next save of the preferences.
    m_ctx.prefs.AutoStart = isTicked(OptionBox::AutoStart);
}

void OptionsRules::changeScroll()
{
    if (m_toggles.applyingPreferences())
        return;
    m_ctx.prefs.Scroll = isTicked(OptionBox::Scroll);
    Q_EMIT redrawDue();
}

void OptionsRules::changeLedsType()
{
    if (m_toggles.applyingPreferences())
        return;
    // The alternative layout is stored as 1, the standard one as 0.
    m_ctx.prefs.LedsType = isTicked(OptionBox::AltLeds) ? 1 : 0;
    // A new layout needs a new base image before the cycle repaints the LEDs on it.
    m_painter.DrawLeds(m_painter.picTrayIcon);
    m_scheme.DrawSampleLeds();
    Q_EMIT redrawDue();
    // The display's shape was cut for the other layout's LEDs and letters.
    if (m_ctx.prefs.OSD)
        Q_EMIT displayLayoutChanged();
}

void OptionsRules::changeAddMargin()
{
    if (m_toggles.applyingPreferences())
        return;
    m_ctx.prefs.AddMargin2TrayIcons = isTicked(OptionBox::AddMargin);
    Q_EMIT trayElementsChanged();
}

// This handler has no guard for applying preferences. When ApplyPreferences changes this box, the
// icons are rebuilt and the two dependent boxes are enabled or disabled with it.
void OptionsRules::changeMerge()
{
    m_ctx.prefs.MergeIcons = isTicked(OptionBox::Merge);
    Q_EMIT trayElementsChanged();
    enable(OptionBox::MergeSmall, m_ctx.prefs.MergeIcons);
    enable(OptionBox::SingleLedMode, m_ctx.prefs.MergeIcons);
}

void OptionsRules::changeMergeSmall()
{
    m_ctx.prefs.MergeSmall = isTicked(OptionBox::MergeSmall);
    Q_EMIT trayElementsChanged();
}

void OptionsRules::changeSingleLedMode()
{
    m_ctx.prefs.SingleLedMode = isTicked(OptionBox::SingleLedMode);
    Q_EMIT trayElementsChanged();
}

void OptionsRules::changeRefreshSpeed()
{
    if (m_toggles.applyingPreferences())
        return;
    // This undoes the mirror: slider 150 stores speed 55, slider 5 stores 200 and slider 200
    // stores 5.
    m_ctx.prefs.RefreshSpeed = qint16(RefreshMirror - value(OptionSlider::Refresh));
    // The nested setValue for the refresh slider finds 205 minus the new speed, which is its own
    // value, and returns. The rest of ApplyPreferences runs, including the new monitor interval.
    ApplyPreferences();
}

void OptionsRules::changeZoom()
{
    // The size is stored even with the display off; the signals go out only while it is on.
    m_ctx.prefs.OSDSize = qint16(value(OptionSlider::Zoom));
    if (!m_ctx.prefs.OSD)
        return;
    Q_EMIT displayZoomChanged();
    Q_EMIT redrawDue();
}

void OptionsRules::changeTransparency()
{
    m_ctx.prefs.OSDTransparency = qint16(value(OptionSlider::Transparency));
    if (m_ctx.prefs.OSD)
        Q_EMIT displayTransparencyChanged();
}

void OptionsRules::releaseOnDisplayFrame(int y)
{
    // Only the caption band counts: at y 12 the display toggles, while at y 13 and below the
    // method returns.
    if (y >= CaptionBand)
        return;
    // Going through setTicked, the OSD box's handling runs as for a click: first setOSD, then
    // follow and UpdateOSDCtrls through osdChanged.
    setTicked(OptionBox::OSD, !isTicked(OptionBox::OSD));
}

void OptionsRules::showSessionAutostart()
{
    // While this guard lives, setTicked shows the stored value but changeAutoStart returns, so the
    // preference is not written back.
    const OptionToggles::ApplyingPreferences applying(m_toggles);
    setTicked(OptionBox::AutoStart, m_ctx.prefs.AutoStart);
}

void OptionsRules::ApplyPreferences()
{
    const AppPreferences& p = m_ctx.prefs;
    // The tray menu takes its check marks from the preferences each time it opens, so the
    // steps that set them have nothing to do here.
    m_ctx.report.guard(FormNames::Main, QStringLiteral("ApplyPreferences"), [&](int& step) {
        // Each step number is set before its statement, so the report's guard can tell how far the
        // procedure got.
        step = 10;
        // The guard lasts to the lambda's end. Handlers that check it skip their writes; the
        // merge, small-merge, single-LED, sticky, zoom and transparency handling still runs on any
        // change.
        const OptionToggles::ApplyingPreferences applying(m_toggles);
        step = 30;
        setTicked(OptionBox::AutoStart, p.AutoStart);
        step = 40;
        setTicked(OptionBox::OSD, p.OSD);
        step = 60;
        setTicked(OptionBox::FSLLed, p.FlashScrollLock);
        step = 80;
        // A stored speed of 55 puts the slider at 150; a speed outside 5 to 200 is clamped by
        // setValue.
        setValue(OptionSlider::Refresh, RefreshMirror - p.RefreshSpeed);
        step = 90;
        setTicked(OptionBox::Sticky, p.OSDSticky);
        step = 110;
        setTicked(OptionBox::Scroll, p.Scroll);
        step = 190;
        setValue(OptionSlider::Zoom, p.OSDSize);
        step = 200;
        setValue(OptionSlider::Transparency, p.OSDTransparency);
        step = 210;
        // The interval comes from the stored speed, not from the clamped slider value.
        Q_EMIT monitorIntervalChanged(timerInterval(p.RefreshSpeed));
        step = 220;
        setTicked(OptionBox::TrayIcons, p.ShowTrayIcons);
        step = 240;
        setTicked(OptionBox::AddMargin, p.AddMargin2TrayIcons);
        step = 250;
        m_scheme.setSwatch(ColourScheme::ReadIdle, p.ReadOFF);
        step = 260;
        m_scheme.setSwatch(ColourScheme::ReadActive, p.ReadON);
        step = 270;
        m_scheme.setSwatch(ColourScheme::WriteIdle, p.WriteOFF);
        step = 280;
        m_scheme.setSwatch(ColourScheme::WriteActive, p.WriteON);
        step = 290;
        // The painter prints in OSDTextColor itself: the canvas's text colour is set with it.
        m_scheme.setSwatch(ColourScheme::DriveLetters, p.OSDTextColor);
        step = 310;
        setTicked(OptionBox::AltLeds, p.LedsType == 1);
        step = 320;
        setTicked(OptionBox::Merge, p.MergeIcons);
        step = 330;
        setTicked(OptionBox::MergeSmall, p.MergeSmall);
        step = 340;
        setTicked(OptionBox::SingleLedMode, p.SingleLedMode);
        step = 350;
        // These calls are repeated here because changeMerge runs only when the Merge tick changes,
        // and the tray-icon signal does not fire while the preferences are being applied.
        enable(OptionBox::MergeSmall, p.MergeIcons);
        step = 360;
        enable(OptionBox::SingleLedMode, p.MergeIcons);
        step = 370;
        enable(OptionBox::AddMargin, p.ShowTrayIcons);
        step = 390;
        Q_EMIT viewStyleDue(true);
        step = 400;
        // This call comes after the OSD and Sticky ticks are set, so the sliders and the Sticky
        // box follow the stored display preferences.
        UpdateOSDCtrls();
        step = 410;
        m_painter.SetDLFont(p.Font, false);
        step = 420; // the guard ends with the procedure, also when a step failed
    });
}

void OptionsRules::UpdateOSDCtrls()
{
    const AppPreferences& p = m_ctx.prefs;
    // The tray menu's "OSD" and "OSD Sticky" items read their marks and state from the
    // preferences when it opens.
    m_ctx.report.guard(FormNames::Main, QStringLiteral("UpdateOSDCtrls"), [&](int& step) {
        // With the display on, zoom and transparency are usable only while it is not sticky.
        if (p.OSD) {
            step = 20;
            enable(OptionSlider::Zoom, !p.OSDSticky);
            step = 30;
            enable(OptionSlider::Transparency, !p.OSDSticky);
            step = 40;
            setHighlight(OptionSlider::Transparency, TransparencyHighlight);
            step = 50;
            enable(OptionBox::Sticky, true);
            step = 60;
            Q_EMIT displayShown();
            step = 80;
            Q_EMIT redrawDue();
            return;
        }
        step = 120;
        enable(OptionSlider::Zoom, false);
        step = 130;
        // While the display is off, the transparency track takes the zoom slider's highlight,
        // which stays SliderHighlight because nothing here changes it.
        setHighlight(OptionSlider::Transparency, highlight(OptionSlider::Zoom));
        step = 140;
        enable(OptionSlider::Transparency, false);
        step = 150;
        enable(OptionBox::Sticky, false);
        step = 160;
        Q_EMIT displayUnloaded();
    });
}

// attempt swallows only std::exception; anything else thrown still leaves the method.
void OptionsRules::resetToDefaults()
{
    // Each step runs even when an earlier one failed, and none is reported.
    auto attempt = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    // The later steps read m_ctx.prefs, so the reset must come first.
    attempt([&] { PreferencesStore(m_ctx).resetToDefaults(); });
    attempt([&] { m_painter.SetDLFont(m_ctx.prefs.Font, true); });
    attempt([&] { Q_EMIT redrawDue(); });
    attempt([&] { Q_EMIT displayPositionReset(); });
    // This copies the defaults into the controls. Changed boxes without a guard, such as Merge,
    // run their handling and rebuild the icons.
    attempt([&] { ApplyPreferences(); });
    attempt([&] { m_scheme.DrawSampleLeds(); });
}
