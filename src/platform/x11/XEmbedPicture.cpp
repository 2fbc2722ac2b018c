// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/XEmbedPicture.h"

#include "platform/CrispIcon.h"

#include <QPainter>

namespace {
// `over` (premultiplied) over `under`, channel by channel.
QRgb blend(QRgb over, QRgb under)
{
    const int rest = 255 - qAlpha(over);
    const auto channel = [rest](int o, int u) { return o + (u * rest + 127) / 255; };
    return qRgba(channel(qRed(over), qRed(under)), channel(qGreen(over), qGreen(under)),
                 channel(qBlue(over), qBlue(under)), channel(qAlpha(over), qAlpha(under)));
}
} // namespace

QImage xembedPixels(const QImage& picture, const QSize& slot, const QImage& background)
{
    QImage shown;
    if (background.isNull()) {
        shown = QImage(slot, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
    } else {
        shown = background.convertToFormat(QImage::Format_RGB32);
        if (shown.size() != slot)
            shown = shown.copy(QRect(QPoint(0, 0), slot));
    }
    if (picture.isNull() || slot.isEmpty())
        return shown;
    const int factor = qMin(slot.width() / picture.width(), slot.height() / picture.height());
    if (factor < 1) {
        // A slot smaller than the picture is no tray's; the smoothed picture is good enough.
        QPainter p(&shown);
        p.drawImage(0, 0, crispPicture(picture, slot));
        return shown;
    }
    // Pixel by pixel, as crispPicture places them: each a whole square of `factor`, the picture
    // centred. A picture is every few hundred pixels; a painter would cost more than they do.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int left = (slot.width() - picture.width() * factor) / 2;
    const int top = (slot.height() - picture.height() * factor) / 2;
    for (int y = 0; y < picture.height() * factor; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y / factor));
        auto* to = reinterpret_cast<QRgb*>(shown.scanLine(top + y)) + left;
        for (int x = 0; x < picture.width() * factor; ++x) {
            const QRgb over = from[x / factor];
            if (qAlpha(over) == 255)
                to[x] = over;
            else if (qAlpha(over) != 0)
                to[x] = blend(over, to[x]);
        }
    }
    return shown;
}
