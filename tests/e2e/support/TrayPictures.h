// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a tray slot shows one of the pictures the program's painter paints, the pixels that
// tell an LED's state, and how much the kernel wrote to a disk.

#include "ExpectedIcons.h"
#include "VirtualDesktop.h"
#include "platform/linux/DiskStats.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace TrayPictures {
constexpr int Icon = 16;
// Icon pixels (per drive, standard layout): the LED bodies and the first pixel of each glint.
constexpr QPoint ReadBody{4, 13};
constexpr QPoint WriteBody{13, 13};
constexpr QPoint ReadGlint{1, 10};
constexpr QPoint WriteGlint{10, 10};
// The default colours.
const QRgb ReadIdle = qRgb(0, 96, 0);
const QRgb ReadActive = qRgb(0, 255, 0);
const QRgb WriteIdle = qRgb(96, 0, 0);
const QRgb WriteActive = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);

inline QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Sectors written so far to the device holding `path`, as the kernel counts them.
inline quint64 sectorsWritten(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    const DeviceNumber device{major(st.st_dev), minor(st.st_dev)};
    DiskStats stats(QStringLiteral("/proc/diskstats"));
    quint64 written = 0;
    DiskStats::parse(stats.read(), [&](DeviceNumber d, quint64, quint64 w) {
        if (d == device)
            written = w;
    });
    return written;
}

// Where in a tray slot `expected` is shown with every one of its opaque pixels; the tray host
// centres the icon in a slot that may be larger. A null point when it is not shown.
inline std::optional<QPoint> shownAt(const QImage& slot, const QImage& expected)
{
    for (int top = 0; top + Icon <= slot.height(); ++top) {
        for (int left = 0; left + Icon <= slot.width(); ++left) {
            bool all = true;
            for (int y = 0; y < Icon && all; ++y) {
                for (int x = 0; x < Icon && all; ++x) {
                    const QRgb want = expected.pixel(x, y);
                    all = ExpectedIcons::transparent(want) ||
                          (slot.pixel(left + x, top + y) & 0xFFFFFF) == (want & 0xFFFFFF);
                }
            }
            if (all)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

// Waits until the tray slot `icon` shows one of `pictures`; returns its index, or -1. `frame`
// gets the slot as it was then.
inline int waitForPicture(const VirtualDesktop& desktop, const QRect& icon,
                          const QList<QImage>& pictures, int timeoutMs, QImage* frame = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    do {
        const QImage shown = desktop.grab(icon);
        for (int i = 0; i < pictures.size(); ++i) {
            if (!shownAt(shown, pictures[i]))
                continue;
            if (frame)
                *frame = shown;
            return i;
        }
        QTest::qWait(20);
    } while (clock.elapsed() < timeoutMs);
    return -1;
}

// Milliseconds from the kernel counting the first write to `path` to `lit` holding true;
// -1 when the light did not come within `timeoutMs` of that write, -2 when the kernel
// counted no write within `timeoutMs` (the writer, not the program, failed).
inline qint64 latency(const QString& path, const std::function<bool()>& lit, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const quint64 before = sectorsWritten(path);
    while (sectorsWritten(path) == before) {
        if (clock.elapsed() > timeoutMs)
            return -2;
        QTest::qWait(5);
    }
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    while (!lit()) {
        if (sinceWrite.elapsed() > timeoutMs)
            return -1;
        QTest::qWait(5);
    }
    return sinceWrite.elapsed();
}
} // namespace TrayPictures
