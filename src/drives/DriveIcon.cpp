// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DriveIcon.h"

#include "drives/DriveNames.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

namespace {
// A disk seen from the front: a grey case with a green light, or for another computer a
// grey box on a cable.
QImage drawnIcon(bool remote, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    if (remote) {
        p.setBrush(QColor(190, 190, 200));
        p.drawRoundedRect(QRectF(5, 3, 22, 20), 2, 2);
        p.drawLine(QPointF(16, 23), QPointF(16, 28));
        p.drawLine(QPointF(6, 28), QPointF(26, 28));
    } else {
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(3, 9, 26, 14), 3, 3);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 60));
    p.drawEllipse(remote ? QRectF(21, 17, 3, 3) : QRectF(23, 17, 3, 3));
    return image;
}
} // namespace

QImage DrawShellIcon(const QString& path, int size)
{
    if (size <= 0)
        size = 32;
    const auto root = DriveNames::parseRoot(path);
    const bool remote = root.isValid() && !root.isLocal();
    // Themes and pixmaps need a GUI application; without one the drawing serves.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return drawnIcon(remote, size);
    const QIcon themed = QIcon::fromTheme(remote ? QStringLiteral("network-server")
                                                 : QStringLiteral("drive-harddisk"));
    if (!themed.isNull())
        return themed.pixmap(size, size).toImage().scaled(size, size);
    return drawnIcon(remote, size);
}
