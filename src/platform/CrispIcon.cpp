#include "platform/CrispIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {
QImage centred(const QImage& picture, int side)
{
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    return canvas;
}
} // namespace

QIcon crispIcon(const QImage& picture)
{
    QIcon icon(QPixmap::fromImage(picture));
    if (picture.isNull())
        return icon;
    for (int side : {22, 24})
        icon.addPixmap(QPixmap::fromImage(centred(picture, side)));
    for (int factor : {2, 3})
        icon.addPixmap(QPixmap::fromImage(picture.scaled(
            picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}
