// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <optional>

// The display's picture as a Wayland buffer holds it: premultiplied ARGB, the window's
// opacity in every pixel's alpha, and whatever the shape cuts away fully transparent. A
// compositor has no window opacity and no shape of its own for a layer surface.
class LayerPicture {
public:
    void setOpacity(int alpha) { m_alpha = qBound(0, alpha, 255); }
    int opacity() const { return m_alpha; }
    // Only `visible` shows; std::nullopt shows the whole rectangle.
    void setShape(std::optional<QRegion> visible) { m_shape = std::move(visible); }
    const std::optional<QRegion>& shape() const { return m_shape; }
    // Buffer pixels per canvas pixel: an output of scale 2 shows each LED pixel as a sharp
    // block of four, not as the compositor's blurred enlargement.
    void setScale(int scale) { m_scale = qMax(1, scale); }
    int scale() const { return m_scale; }
    // Writes `canvas` into `buffer` (Format_ARGB32_Premultiplied, the canvas' size times the
    // scale) as the compositor is to show it.
    void paint(const QImage& canvas, QImage& buffer) const;
    // The part of a buffer of `size` to tell the compositor about when `changed` changed.
    static QRect damage(const QRect& changed, QSize size);

private:
    int m_alpha = 255;
    int m_scale = 1;
    std::optional<QRegion> m_shape;
};
