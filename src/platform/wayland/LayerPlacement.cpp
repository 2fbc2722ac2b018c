// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/LayerPlacement.h"

#include <limits>

namespace {
// How far `point` is from `area`, squared: 0 inside.
qint64 distanceSquared(QPoint point, const QRect& area)
{
    // Zero when x lies between left() and right(); right() is the last column inside. Example:
    // point (2000, 100) against (0, 0, 1920x1080): right() is 1919, so dx is 81, dy 0, distance
    // 6561.
    const qint64 dx = point.x() < area.left()    ? area.left() - point.x()
                      : point.x() > area.right() ? point.x() - area.right()
                                                 : 0;
    const qint64 dy = point.y() < area.top()      ? area.top() - point.y()
                      : point.y() > area.bottom() ? point.y() - area.bottom()
                                                  : 0;
    return dx * dx + dy * dy;
}
} // namespace

int LayerPlacement::outputFor(QPoint topLeft, const QList<QRect>& outputs,
                              const QList<int>& refused)
{
    int best = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < outputs.size(); ++i) {
        // Outputs with an empty rectangle can never be chosen.
        if (refused.contains(i) || outputs[i].isEmpty())
            continue;
        const qint64 d = distanceSquared(topLeft, outputs[i]);
        // The first of equals wins: outputs come in the order the compositor announced them.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QPoint LayerPlacement::margins(QPoint topLeft, QSize size, const QRect& output)
{
    // Clamped so the surface stays inside. Example: x 1900 on an output at x 0, 1920 wide, with a
    // surface 200 wide gives 1720; a surface wider than the output gets 0.
    const int left = qBound(0, topLeft.x() - output.x(), qMax(0, output.width() - size.width()));
    const int top = qBound(0, topLeft.y() - output.y(), qMax(0, output.height() - size.height()));
    return QPoint(left, top);
}
