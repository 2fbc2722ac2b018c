// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/LayerPicture.h"

#include <QPainter>

void LayerPicture::paint(const QImage& canvas, QImage& buffer) const
{
    buffer.fill(Qt::transparent);
    QPainter painter(&buffer);
    // Whole blocks of pixels: no smoothing between them.
    painter.scale(m_scale, m_scale);
    if (m_shape)
        painter.setClipRegion(*m_shape);
    // Drawn over nothing at the opacity: every pixel's alpha is the canvas' alpha times it.
    painter.setOpacity(m_alpha / 255.0);
    painter.drawImage(QPoint(0, 0), canvas);
}

QRect LayerPicture::damage(const QRect& changed, QSize size)
{
    return changed.intersected(QRect(QPoint(0, 0), size));
}
