// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/LetterOutline.h"

#include "leds/ColourValue.h"
#include "leds/LedCanvas.h"

#include <QList>
#include <QPoint>

bool LetterOutline::isDark(Colour c)
{
    const QRgb rgb = toRgb(c);
    // Integer BT.601 weights sum to 1000, so the threshold is a weighted mean below 128. Example:
    // pure red gives 76245, dark; pure green gives 149685, light.
    return 299 * qRed(rgb) + 587 * qGreen(rgb) + 114 * qBlue(rgb) < 128 * 1000;
}

std::optional<Colour> LetterOutline::edgeFor(Colour letter, Colour panel)
{
    // One dark and one light: the letter already contrasts.
    if (isDark(letter) != isDark(panel))
        return std::nullopt;
    // Both dark gets a white edge, both light a black one.
    return isDark(letter) ? Colour(0xFFFFFF) : Colour(0);
}

void LetterOutline::draw(LedCanvas& canvas, int x1, int y1, int x2, int y2, Colour ink,
                         Colour paper, Colour edge)
{
    // Found first, painted after: an edge pixel must not count as ink for its neighbours.
    QList<QPoint> edges;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // Only paper pixels can become edge; LED colours and the ink itself are left alone.
            if (canvas.pixel(x, y) != paper)
                continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // Neighbours outside the rectangle never count, so nothing beyond the band is
                    // consulted.
                    touches =
                        nx >= x1 && nx <= x2 && ny >= y1 && ny <= y2 && canvas.pixel(nx, ny) == ink;
                }
            }
            if (touches)
                edges.append(QPoint(x, y));
        }
    }
    for (const QPoint& p : edges)
        canvas.setPixel(p.x(), p.y(), edge);
}
