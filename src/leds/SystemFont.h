#pragma once

#include "leds/LabelFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPoint>

// A face of the system's font collection, rendered without antialiasing. Each character is
// rendered once into a list of pixels and then copied, so printing a known label on every
// tick allocates nothing.
class SystemFont final : public LabelFont {
public:
    explicit SystemFont(const QFont& font);

    int lineHeight() const override { return m_metrics.height(); }
    int width(QStringView line) override;
    void draw(QImage& image, int x, int y, QStringView line, QRgb colour) override;

private:
    struct Glyph {
        int advance = 0;
        QList<QPoint> pixels; // relative to the top-left corner of the character's cell
    };
    const Glyph& glyph(char32_t c);

    QFont m_font;
    QFontMetrics m_metrics;
    QHash<char32_t, Glyph> m_glyphs;
};
