// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/ColourScheme.h"

#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "leds/ColourValue.h"
#include "leds/LedPainter.h"

namespace {

// Copies a block of `source` unchanged; pixels whose source lies outside it keep what the
// destination had.
void copyBlock(const LedCanvas& source, QPoint from, QSize size, QImage& dest, QPoint to)
{
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const Colour c = source.pixel(from.x() + x, from.y() + y);
            if (c < 0 || !dest.valid(to.x() + x, to.y() + y))
                continue;
            dest.setPixel(to.x() + x, to.y() + y, toRgb(c));
        }
    }
}

// The samples show one drive's icon whatever the merged options say.
class PerDriveLayout {
public:
    explicit PerDriveLayout(AppPreferences& prefs)
        : m_prefs(prefs)
        , m_merge(prefs.MergeIcons)
    {
        m_prefs.MergeIcons = false;
    }
    ~PerDriveLayout() { m_prefs.MergeIcons = m_merge; }
    PerDriveLayout(const PerDriveLayout&) = delete;
    PerDriveLayout& operator=(const PerDriveLayout&) = delete;

private:
    AppPreferences& m_prefs;
    bool m_merge;
};
} // namespace

ColourScheme::ColourScheme(AppPreferences& prefs, LedPainter& painter, ErrorReport& report)
    : picReadLeds(8, 32, QImage::Format_RGB32)
    , picWriteLeds(8, 32, QImage::Format_RGB32)
    , m_prefs(prefs)
    , m_painter(painter)
    , m_report(report)
{
    picReadLeds.fill(Qt::white);
    picWriteLeds.fill(Qt::white);
}

void ColourScheme::setView(View* view)
{
    m_view = view;
    if (!m_view)
        return;
    for (int s = 0; s < SwatchCount; ++s)
        m_view->showSwatch(Swatch(s), m_swatches[s]);
    m_view->showSamples();
}

void ColourScheme::setSwatch(Swatch s, Colour c)
{
    m_swatches[s] = c;
    if (m_view)
        m_view->showSwatch(s, c);
}

void ColourScheme::openPicker(Swatch s)
{
    m_edited = s;
    m_tag = m_swatches[s];
    if (m_view)
        m_view->showPicker(m_tag);
}

void ColourScheme::pickerChanged(Colour c)
{
    ColorChanged(c);
}

void ColourScheme::pickerConfirmed(Colour c)
{
    if (m_view)
        m_view->hidePicker();
    ColorChanged(c);
}

void ColourScheme::pickerCancelled()
{
    if (m_view) {
        m_view->hidePicker();
        m_view->setPickerColour(m_tag);
    }
    ColorChanged(m_tag);
}

void ColourScheme::ColorChanged(Colour picked)
{
    m_report.guard(FormNames::Main, QStringLiteral("ColorChanged"), [&](int& step) {
        step = 10;
        setSwatch(m_edited, picked);
        step = 20;
        // The painter prints with this colour, so it is the icon canvas's text colour too.
        if (m_swatches[DriveLetters] != m_prefs.OSDTextColor)
            m_prefs.OSDTextColor = m_swatches[DriveLetters];
        step = 30;
        DrawSampleLeds();
        step = 40;
        Q_EMIT redrawDue();
    });
}

void ColourScheme::DrawSampleLeds()
{
    m_report.guard(FormNames::Main, QStringLiteral("DrawSampleLeds"), [&](int& step) {
        step = 10;
        const PerDriveLayout perDrive(m_prefs);
        step = 20;
        m_prefs.ReadOFF = m_swatches[ReadIdle];
        m_prefs.ReadON = m_swatches[ReadActive];
        m_prefs.WriteOFF = m_swatches[WriteIdle];
        m_prefs.WriteON = m_swatches[WriteActive];
        step = 30;
        m_painter.DrawLeds(picSOFF);
        m_painter.DrawLeds(picSON);
        step = 40;
        // Glints before fills: the active sample shows its glint in the active colour.
        m_painter.DrawShinning(picSOFF, false);
        m_painter.DrawShinning(picSON, false);
        step = 50;
        m_painter.ReadLed(picSOFF, 0);
        m_painter.WriteLed(picSOFF, 0);
        m_painter.ReadLed(picSON, 1);
        m_painter.WriteLed(picSON, 1);
        step = 60;
        const QRgb background = toRgb(m_painter.background());
        picReadLeds.fill(background);
        picWriteLeds.fill(background);
        step = 70;
        copySamples();
    });
    if (m_view)
        m_view->showSamples();
}

void ColourScheme::copySamples()
{
    // Where each layout's read LED lies in the sample icons, where its idle and active copies
    // go in the read column, and the tops of the whole sample icons in twips.
    struct Copy {
        QPoint from;
        QSize size;
        int idleRow, activeRow;
        int offTop, onTop;
    };
    static constexpr Copy Standard{{0, 8}, {16, 16}, 4, 22, 532, 802};
    static constexpr Copy Alternate{{9, 0}, {16, 7}, 5, 23, 592, 862};
    const Copy* read = m_prefs.LedsType == 0   ? &Standard
                       : m_prefs.LedsType == 1 ? &Alternate
                                               : nullptr;
    if (!read)
        return;
    copyBlock(picSOFF, read->from, read->size, picReadLeds, {0, read->idleRow});
    copyBlock(picSON, read->from, read->size, picReadLeds, {0, read->activeRow});
    // The write LED lies in the same place in both layouts.
    copyBlock(picSOFF, {8, 8}, {16, 16}, picWriteLeds, {0, Standard.idleRow});
    copyBlock(picSON, {8, 8}, {16, 16}, picWriteLeds, {0, Standard.activeRow});
    picSOFFTop = read->offTop;
    picSONTop = read->onTop;
}
