// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/XEmbedPicture.h"

#include "platform/CrispIcon.h"

#include <QPainter>

QImage xembedPixels(const QImage& picture, const QSize& slot, const QImage& background)
{
    const QImage crisp = crispPicture(picture, slot);
    if (background.isNull()) {
        if (crisp.isNull()) {
            QImage blank(slot, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            return blank;
        }
        return crisp.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QImage shown = background.convertToFormat(QImage::Format_RGB32);
    if (shown.size() != slot)
        shown = shown.copy(QRect(QPoint(0, 0), slot));
    if (!crisp.isNull()) {
        QPainter p(&shown);
        p.drawImage(0, 0, crisp);
    }
    return shown;
}
