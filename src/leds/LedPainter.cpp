// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/LedPainter.h"

#include "leds/LetterOutline.h"

#include "core/FormNames.h"

#include "core/AppPreferences.h"
#include "core/DriveTable.h"
#include "core/ErrorReport.h"
#include "leds/LabelFont.h"
#include "leds/LedLayout.h"

namespace {
// Colours are 0x00BBGGRR, so 0x00FFFF is full red and green: yellow.
constexpr Colour White = 0xFFFFFF;
constexpr Colour Yellow = 0x00FFFF;
constexpr QStringView Colon = u":";

Colour opaque(Colour c)
{
    // Canvas reads give only the low 24 bits, so a stored colour must be cut to them before it can
    // be compared with a pixel.
    return c & 0xFFFFFF;
}

void paintGlint(LedCanvas& picture, QPoint at, Colour c)
{
    // An L of three pixels: the point, its right neighbour and the one below.
    picture.setPixel(at.x(), at.y(), c);
    picture.setPixel(at.x() + 1, at.y(), c);
    picture.setPixel(at.x(), at.y() + 1, c);
}

void paintBox(LedCanvas& picture, const LedBox& box, Colour c, Colour background)
{
    // The four corners go back to the background, rounding the box.
    picture.fillRect(box.x1, box.y1, box.x2, box.y2, c);
    picture.setPixel(box.x1, box.y1, background);
    picture.setPixel(box.x2, box.y1, background);
    picture.setPixel(box.x1, box.y2, background);
    picture.setPixel(box.x2, box.y2, background);
}

// An idle LED shows a glint in its own active colour, an active one a white glint.
Colour glintColour(Colour sample, Colour idle, Colour active)
{
    // The sample is a 24-bit canvas read, hence opaque(idle); any colour other than the idle one,
    // the active colour among them, gets white.
    return sample == opaque(idle) ? active : White;
}

bool boxLeds(qint32 ledsType)
{
    return ledsType == 0 || ledsType == 1;
}
} // namespace

LedPainter::LedPainter(const AppPreferences& prefs, ErrorReport& report)
    : m_prefs(prefs)
    , m_report(report)
{
    // Until SetDLFont runs, labels print in the built-in face at 11 pixels.
    m_fontChoice.Name = BuiltInFaceName.toString();
    m_fontChoice.Size = 11;
    m_font = makeLabelFont(m_fontChoice, m_fontChoice.Size);
}

LedPainter::~LedPainter() = default;

void LedPainter::setBackground(Colour c)
{
    m_background = opaque(c);
    picTrayIcon.setBackColour(m_background);
}

void LedPainter::DrawLeds(LedCanvas& picture)
{
    // Each step number is set before its part runs, so a failure reported by the guard names the
    // part that was reached.
    m_report.guard(FormNames::Main, QStringLiteral("DrawLeds"), [&](int& step) {
        step = 10;
        picture.setBackColour(m_background);
        picture.clear();
        step = 20;
        // For the single LED or an unknown LedsType the layout is null and the base image stays
        // plain background; the disc is drawn by paintLed each cycle.
        const BoxLayout* layout = boxLayout(m_prefs.LedsType, iconKind(m_prefs));
        if (!layout)
            return;
        step = 30;
        // Both boxes start idle; paintLed later floods them from their seeds.
        paintBox(picture, layout->read, m_prefs.ReadOFF, m_background);
        step = 40;
        paintBox(picture, layout->write, m_prefs.WriteOFF, m_background);
    });
}

void LedPainter::ReadLed(LedCanvas& picture, double value)
{
    m_report.guard(FormNames::Main, QStringLiteral("ReadLed"), [&](int& step) {
        step = 10;
        paintLed(picture, value, false);
    });
}

void LedPainter::WriteLed(LedCanvas& picture, double value)
{
    m_report.guard(FormNames::Main, QStringLiteral("WriteLed"), [&](int& step) {
        step = 10;
        paintLed(picture, value, true);
    });
}

void LedPainter::paintLed(LedCanvas& picture, double value, bool write)
{
    // Not a number compares false: such a sample shows idle.
    const bool active = value > 0;
    // The stored colours go to the canvas unmasked; the canvas keeps only their low 24 bits.
    const Colour on = write ? m_prefs.WriteON : m_prefs.ReadON;
    const Colour off = write ? m_prefs.WriteOFF : m_prefs.ReadOFF;
    const IconKind kind = iconKind(m_prefs);
    if (kind == IconKind::SingleLed) {
        // The one disc shows writing over reading: an idle write leaves the read colour.
        if (write && !active)
            return;
        // MergeSmall picks the disc's size here as well as the box row.
        const DiscLayout disc = discLayout(m_prefs.MergeSmall);
        picture.fillCircle(disc.centre.x(), disc.centre.y(), disc.radius, active ? on : off);
        return;
    }
    const BoxLayout* layout = boxLayout(m_prefs.LedsType, kind);
    if (!layout)
        return;
    const QPoint seed = write ? layout->write.seed : layout->read.seed;
    // The flood replaces the seed's current colour, idle or last cycle's active, across the box;
    // the rounded corners stay background.
    picture.floodFill(seed.x(), seed.y(), active ? on : off);
}

void LedPainter::DrawShinning(LedCanvas& picture, bool remote)
{
    m_report.guard(FormNames::Main, QStringLiteral("DrawShinning"), [&](int& step) {
        step = 10;
        // Glints exist only for LedsType 0 and 1; the remote mark below is painted for any type.
        if (boxLeds(m_prefs.LedsType)) {
            const IconKind kind = iconKind(m_prefs);
            if (kind == IconKind::SingleLed) {
                const DiscLayout disc = discLayout(m_prefs.MergeSmall);
                // The disc's glint always uses the read colours: a disc painted in WriteON does
                // not match ReadOFF and so gets white.
                const Colour sample = picture.pixel(disc.centre.x(), disc.centre.y());
                paintGlint(picture, disc.glint,
                           glintColour(sample, m_prefs.ReadOFF, m_prefs.ReadON));
            } else if (const BoxLayout* layout = boxLayout(m_prefs.LedsType, kind)) {
                step = 20;
                const LedBox& r = layout->read;
                // Each glint reads its own sample pixel after the flood, so it reflects this
                // cycle's state.
                paintGlint(picture, r.glint(),
                           glintColour(picture.pixel(r.sample.x(), r.sample.y()), m_prefs.ReadOFF,
                                       m_prefs.ReadON));
                step = 30;
                const LedBox& w = layout->write;
                paintGlint(picture, w.glint(),
                           glintColour(picture.pixel(w.sample.x(), w.sample.y()), m_prefs.WriteOFF,
                                       m_prefs.WriteON));
            }
        }
        step = 40;
        // A yellow 3 by 3 square in the top-left corner, painted last over anything there.
        if (remote)
            picture.fillRect(0, 0, 2, 2, Yellow);
    });
}

void LedPainter::PaintDriveLabel(DriveRecord& drive, bool scrollStepDue)
{
    // Other LedsType values paint no label.
    switch (m_prefs.LedsType) {
    case 0:
        paintStandardLabel(drive, scrollStepDue);
        break;
    case 1:
        paintAlternateLabel(drive, scrollStepDue);
        break;
    default:
        break;
    }
}

void LedPainter::paintStandardLabel(DriveRecord& drive, bool scrollStepDue)
{
    LedCanvas& c = picTrayIcon;
    // Clears the label band, rows 0 to 8 across the full width, above the LEDs.
    c.fillRect(0, 0, 15, 8, m_background);
    // One pixel above the canvas: the font's top row is blank.
    constexpr int top = -1;
    if (m_prefs.Scroll) {
        if (scrollStepDue) {
            // Moves one column left per due step; once the whole text has left the canvas it
            // restarts at column 15. Example: text 20 pixels wide runs from 15 down to -20, then
            // back to 15.
            drive.ScrollX = qint16(drive.ScrollX - 1);
            if (drive.ScrollX <= -m_font->width(drive.DriveText))
                drive.ScrollX = 15;
        }
        c.print(*m_font, drive.ScrollX, top, drive.DriveText, m_prefs.OSDTextColor);
        outlineLabel(15, 8);
        // Only the scrolling path reports a changed shape; a fixed letter keeps the same pixels
        // each tick.
        unShapeDisplay();
        return;
    }
    const int letterWidth = m_font->width(drive.Letter);
    // Only the letter is centred; the colon follows it. Example: a letter 6 pixels wide starts at
    // 5 and the colon at 11.
    const int left = (16 - letterWidth) / 2;
    c.print(*m_font, left, top, drive.Letter, m_prefs.OSDTextColor);
    c.print(*m_font, left + letterWidth, top, Colon, m_prefs.OSDTextColor);
    outlineLabel(15, 8);
}

void LedPainter::paintAlternateLabel(DriveRecord& drive, bool scrollStepDue)
{
    LedCanvas& c = picTrayIcon;
    // The band is the left columns 0 to 8, full height; the same centring in 8 columns serves both
    // the fixed letter and the vertical text.
    c.fillRect(0, 0, 8, 15, m_background);
    const int left = (8 - m_font->width(drive.Letter)) / 2;
    if (m_prefs.Scroll) {
        if (scrollStepDue) {
            drive.ScrollY = qint16(drive.ScrollY - 1);
            // The text wraps back to row 15 once all its lines have scrolled above the top.
            if (drive.ScrollY <= -LedCanvas::textHeight(*m_font, drive.VerticalText))
                drive.ScrollY = 15;
        }
        c.print(*m_font, left, drive.ScrollY, drive.VerticalText, m_prefs.OSDTextColor);
        outlineLabel(8, 15);
        unShapeDisplay();
        return;
    }
    // Centres the letter's line height in 16 rows.
    const int top = (16 - LedCanvas::textHeight(*m_font, drive.Letter)) / 2;
    c.print(*m_font, left, top, drive.Letter, m_prefs.OSDTextColor);
    outlineLabel(8, 15);
}

void LedPainter::outlineLabel(int x2, int y2)
{
    // With no panel colour given, letters are never edged.
    if (!m_panel)
        return;
    const Colour ink = opaque(m_prefs.OSDTextColor);
    const auto edge = LetterOutline::edgeFor(ink, *m_panel);
    // An edge only where letter and panel are both dark or both light; the band's background
    // counts as paper and the masked text colour as ink.
    if (edge)
        LetterOutline::draw(picTrayIcon, 0, 0, x2, y2, ink, m_background, *edge);
}

void LedPainter::SetDLFont(const DriveLetterFont& font, bool redraw)
{
    m_report.guard(FormNames::Main, QStringLiteral("SetDLFont"), [&](int& step) {
        step = 10;
        // The canvas keeps its size in points, so a size passes through that unit and back.
        // A size beyond the bounds (a settings file edited by hand) takes the nearest one.
        const qint16 size = PointsToPixels(PixelsToPoints(qint16(boundedPixelSize(font.Size))));
        m_font = makeLabelFont(font, size);
        m_fontChoice = font;
        m_fontChoice.Size = size;
        // Whatever the caller passed as Accepted is stored as false.
        m_fontChoice.Accepted = false;
        // Without redraw only the font is swapped; the next label paint uses it.
        if (!redraw)
            return;
        step = 20;
        // The base image is redrawn before the signal, so the requested full cycle starts from it.
        DrawLeds(picTrayIcon);
        step = 30;
        Q_EMIT redrawDue();
        step = 40;
        unShapeDisplay();
    });
}

void LedPainter::unShapeDisplay()
{
    // The shape only matters while the display is on.
    if (m_prefs.OSD)
        Q_EMIT shapeChanged();
}
