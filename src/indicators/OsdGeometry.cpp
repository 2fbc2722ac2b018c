// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/OsdGeometry.h"

#include "platform/ForegroundWindows.h"

#include <cmath>

namespace OsdGeometry {

// One icon plus 9 pixels, or 8 at zoom 1 or in sticky mode: an icon of 32 at zoom 2 steps 41.
int slotStep(int iconSize, int zoom, bool sticky)
{
    const int k = (zoom == 1 || sticky) ? 1 : 0;
    return iconSize + 9 - k;
}

int slotLeft(int index, int count, int step)
{
    // Drive 1 sits rightmost: with 3 drives and a step of 41, drive 1 starts at 82 and drive 3 at
    // 0.
    return step * (count - index);
}

int separatorLength(int iconSize, int ledsType)
{
    switch (ledsType) {
    case 0:
        // Whole blocks only: an icon of 32 gives 18.
        return iconSize / 16 * 9;
    case 1:
        return iconSize;
    default:
        return 0;
    }
}

QSize windowSize(int available, int zoom, bool sticky)
{
    int width = 0;
    int height = 0;
    if (sticky) {
        // Sticky mode ignores the zoom.
        width = 16 * available + (available == 1 ? 1 : 0);
        height = 16;
    } else {
        width = zoom * 16 * available;
        height = zoom * 16;
    }
    // Zoom 2 with 3 drives gives 96, plus 20 of gaps, less 3, so 113; no drives would give -10,
    // held at 0.
    width = width + 10 * (available - 1) - available;
    if (available == 0 || width < 0)
        width = 0;
    return {width, height};
}

QPoint onTitleBar(const ForegroundWindow& target, QSize size)
{
    const int right = target.frame.x() + target.frame.width();
    // The caption buttons plus half a button are left free at the frame's right edge.
    const double buttons = (target.captionButtons + 0.5) * CaptionButtonWidth;
    // A title bar lower than the icon: the display sits at the window's top edge.
    const double offset =
        target.titleBarHeight > size.height() ? (target.titleBarHeight - size.height()) / 2.0 : 0;
    return {int(std::nearbyint(right - buttons)) - size.width(),
            target.frame.y() + int(std::nearbyint(offset))};
}

QPoint keptOnScreen(const QRect& window, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return window.topLeft();
    // A window not yet sized lies where its corner is.
    const QRect area(window.topLeft(), window.size().expandedTo(QSize(1, 1)));
    QRect screen = screens.first();
    qint64 most = 0;
    // The screen sharing the most area with the window wins; a window overlapping none stays with
    // the first screen.
    for (const QRect& s : screens) {
        const QRect common = s.intersected(area);
        const qint64 shared = qint64(common.width()) * common.height();
        if (shared > most) {
            most = shared;
            screen = s;
        }
    }
    // A display larger than the screen keeps its top-left corner on it.
    return {
        qBound(screen.left(), area.left(), qMax(screen.left(), screen.right() + 1 - area.width())),
        qBound(screen.top(), area.top(), qMax(screen.top(), screen.bottom() + 1 - area.height()))};
}

} // namespace OsdGeometry
