#include "indicators/OsdGeometry.h"

#include "platform/ForegroundWindows.h"

#include <cmath>

namespace OsdGeometry {

int slotStep(int iconSize, int zoom, bool sticky)
{
    const int k = (zoom == 1 || sticky) ? 1 : 0;
    return iconSize + 9 - k;
}

int slotLeft(int index, int count, int step)
{
    return step * (count - index);
}

int separatorLength(int iconSize, int ledsType)
{
    switch (ledsType) {
    case 0:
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
        width = 16 * available + (available == 1 ? 1 : 0);
        height = 16;
    } else {
        width = zoom * 16 * available;
        height = zoom * 16;
    }
    width = width + 10 * (available - 1) - available;
    if (available == 0 || width < 0)
        width = 0;
    return {width, height};
}

QPoint onTitleBar(const ForegroundWindow& target, QSize size)
{
    const int right = target.frame.x() + target.frame.width();
    const double buttons = (target.captionButtons + 0.5) * CaptionButtonWidth;
    // A title bar lower than the icon: the display sits at the window's top edge.
    const double offset =
        target.titleBarHeight > size.height() ? (target.titleBarHeight - size.height()) / 2.0 : 0;
    return {int(std::nearbyint(right - buttons)) - size.width(),
            target.frame.y() + int(std::nearbyint(offset))};
}

} // namespace OsdGeometry
