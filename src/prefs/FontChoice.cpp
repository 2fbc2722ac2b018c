// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/FontChoice.h"

#include "leds/LabelFont.h"
#include "leds/LedPainter.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
// The size in whole points that `face` takes when asked for `points`.
int pointsTaken(const QString& face, bool bold, bool italic, int points)
{
    // The built-in face scales to any size.
    if (face == BuiltInFaceName)
        return points;
    QFont f(face);
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    return qRound(QFontInfo(f).pointSizeF());
}

// The number a text starts with, after blanks: sign, digits, decimals.
std::optional<double> leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toDouble();
}
} // namespace

FontChoice::FontChoice(AppPreferences& prefs, LedPainter& painter)
    : m_prefs(prefs)
    , m_painter(painter)
{
}

QStringList FontChoice::fontFaces()
{
    QStringList families = QFontDatabase::families();
    families.removeAll(BuiltInFaceName.toString());
    families.sort(Qt::CaseInsensitive);
    families.prepend(BuiltInFaceName.toString());
    return families;
}

QList<int> FontChoice::reproducibleSizes(const QString& face, bool bold, bool italic)
{
    QList<int> sizes;
    for (int s = 1; s <= LargestPixelSize; ++s) {
        const int taken = pointsTaken(face, bold, italic, PixelsToPoints(qint16(s)));
        if (taken > 0 && PointsToPixels(qint16(taken)) == s)
            sizes.append(s);
    }
    return sizes;
}

std::optional<int> FontChoice::selectSize(QList<int>& sizes, int size)
{
    const auto at = std::lower_bound(sizes.begin(), sizes.end(), size);
    if (at == sizes.end())
        return std::nullopt;
    const int i = int(at - sizes.begin());
    if (*at != size)
        sizes.insert(i, size);
    return i;
}

qint16 FontChoice::leadingSize(const QString& text)
{
    const std::optional<double> n = leadingNumber(text);
    if (!n)
        return 0;
    // Compared as a double: a number of any length holds to the bounds, none overflows.
    const double rounded = std::nearbyint(*n);
    if (rounded <= 0)
        return 0;
    return qint16(std::min(rounded, double(LargestPixelSize)));
}

qint16 FontChoice::previewSize(const QString& text)
{
    return std::max(leadingSize(text), qint16(1));
}

QString FontChoice::pointsCaption(qint16 pixels)
{
    return QCoreApplication::translate("FontChoice", "(%1 points)").arg(PixelsToPoints(pixels));
}

void FontChoice::chooseFont(const std::function<void()>& showDialog)
{
    DialogFont = m_painter.font();
    DialogFont.Accepted = false;
    showDialog();
    if (DialogFont.Accepted) {
        // The icons show it already from the last preview.
        m_prefs.Font = DialogFont;
        m_prefs.Font.Accepted = false;
        return;
    }
    m_painter.SetDLFont(m_prefs.Font, true);
}

void FontChoice::preview(const DriveLetterFont& font)
{
    DialogFont.Size = font.Size;
    m_painter.SetDLFont(font, true);
}

void FontChoice::accept(const DriveLetterFont& chosen, const QString& sizeText)
{
    const qint16 previewed = DialogFont.Size;
    DialogFont = chosen;
    // A size that is no number or below one pixel keeps the last preview.
    const qint16 size = leadingSize(sizeText);
    DialogFont.Size = size > 0 ? size : previewed;
    DialogFont.Accepted = true;
}

void FontChoice::cancel()
{
    DialogFont.Accepted = false;
}
