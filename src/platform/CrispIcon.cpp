// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CrispIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {
class CrispIconEngine final : public QIconEngine {
public:
    explicit CrispIconEngine(const QImage& picture)
        : m_picture(picture)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        // The painter's device may be high-DPI: the picture is made for the rect's physical pixels
        // (a 22 px rect at ratio 2 asks for 44×44), and setting the ratio back on the image draws
        // it at the rect's logical size.
        const qreal ratio = painter->device()->devicePixelRatio();
        QImage image = imageFor((QSizeF(rect.size()) * ratio).toSize());
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect.topLeft(), image);
    }

    // Hosts that want a pixmap get the same pixels, made fresh for each call.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(imageFor(size));
    }

    // The icon fills any slot: the picture's margin is part of what it draws.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return m_picture.isNull() ? QSize() : size;
    }

    // Offered to hosts that choose among sizes (a StatusNotifierItem watcher).
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        if (m_picture.isNull())
            return {};
        // The picture's own size, the two common panel slots, and the slots that take a whole
        // factor of two or three.
        return {m_picture.size(), {22, 22}, {24, 24}, m_picture.size() * 2, m_picture.size() * 3};
    }

    bool isNull() override { return m_picture.isNull(); }
    QString key() const override { return QStringLiteral("crisp"); }
    QIconEngine* clone() const override { return new CrispIconEngine(m_picture); }

private:
    QImage imageFor(const QSize& size) const { return crispPicture(m_picture, size); }

    QImage m_picture;
};
} // namespace

QImage crispPicture(const QImage& picture, const QSize& size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // The smaller axis sets the factor so the aspect holds: a 16 px picture in a 24×24 slot gives
    // 1, in 48×48 gives 3, and in 48×32 gives 2.
    const int factor = qMin(size.width() / picture.width(), size.height() / picture.height());
    // Smaller than the picture: no whole factor is left, only smoothing keeps it readable.
    if (factor < 1)
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // FastTransformation repeats every pixel, which keeps the LED edges sharp; factor 1 skips the
    // scaling.
    const QImage enlarged = factor == 1
                                ? picture
                                : picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio,
                                                 Qt::FastTransformation);
    if (enlarged.size() == size)
        return enlarged;
    // The transparent canvas is the margin around the enlarged picture.
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    // Integer halving: a 16 px picture in 24 px sits at 4, and an odd leftover pixel goes to the
    // right or bottom.
    p.drawImage((size.width() - enlarged.width()) / 2, (size.height() - enlarged.height()) / 2,
                enlarged);
    return canvas;
}

QIcon crispIcon(const QImage& picture)
{
    return QIcon(new CrispIconEngine(picture));
}
