#include "leds/ColourScheme.h"

#include "core/ErrorReport.h"
#include "leds/ColourValue.h"
#include "leds/LedPainter.h"

namespace {
const QString FormName = QStringLiteral("frmMain");

// Copies a block of `source` unchanged; pixels whose source lies outside it keep what the
// destination had.
void copyBlock(const LedCanvas& source, int sx, int sy, int w, int h, QImage& dest, int dx, int dy)
{
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Colour c = source.pixel(sx + x, sy + y);
            if (c < 0 || !dest.valid(dx + x, dy + y))
                continue;
            dest.setPixel(dx + x, dy + y, toRgb(c));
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
    m_report.guard(FormName, QStringLiteral("ColorChanged"), [&](int& step) {
        step = 10;
        setSwatch(m_edited, picked);
        step = 20;
        // The painter prints with this colour, so it is the icon canvas's text colour too.
        if (m_swatches[DriveLetters] != m_prefs.OSDTextColor)
            m_prefs.OSDTextColor = m_swatches[DriveLetters];
        step = 30;
        DrawSampleLeds();
        step = 40;
        if (redrawCycle)
            redrawCycle();
    });
}

void ColourScheme::DrawSampleLeds()
{
    m_report.guard(FormName, QStringLiteral("DrawSampleLeds"), [&](int& step) {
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
    switch (m_prefs.LedsType) {
    case 0:
        copyBlock(picSOFF, 0, 8, 16, 16, picReadLeds, 0, 4);
        copyBlock(picSON, 0, 8, 16, 16, picReadLeds, 0, 22);
        picSOFFTop = 532;
        picSONTop = 802;
        break;
    case 1:
        copyBlock(picSOFF, 9, 0, 16, 7, picReadLeds, 0, 5);
        copyBlock(picSON, 9, 0, 16, 7, picReadLeds, 0, 23);
        picSOFFTop = 592;
        picSONTop = 862;
        break;
    default:
        return;
    }
    copyBlock(picSOFF, 8, 8, 16, 16, picWriteLeds, 0, 4);
    copyBlock(picSON, 8, 8, 16, 16, picWriteLeds, 0, 22);
}
