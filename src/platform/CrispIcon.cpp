#include "platform/CrispIcon.h"

#include <QPixmap>

QIcon crispIcon(const QImage& picture)
{
    QIcon icon(QPixmap::fromImage(picture));
    if (picture.isNull())
        return icon;
    for (int factor : {2, 3})
        icon.addPixmap(QPixmap::fromImage(picture.scaled(
            picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}
