// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

struct ForegroundWindow;

// Where the display puts its icons and how large its window is, in pixels.
namespace OsdGeometry {
// Width of a caption button of the title bar. Window managers draw their own buttons and do
// not tell their size; common themes make them about this wide.
constexpr int CaptionButtonWidth = 24;

// Distance from one drive's slot to the next; `zoom` is OSDSize.
int slotStep(int iconSize, int zoom, bool sticky);
// Left edge of drive `index` (1-based) of `count`: drive 1 takes the rightmost slot.
int slotLeft(int index, int count, int step);
// How far down the separator right of a slot reaches: the label band in the standard layout,
// the whole icon in the alternate one; 0 for any other layout (no separator).
int separatorLength(int iconSize, int ledsType);
// The window for `available` drives (1 in merged mode); may be narrower than what is drawn.
QSize windowSize(int available, int zoom, bool sticky);
// Top-left corner that puts a display of `size` on the title bar of `target`, just left of
// its caption buttons, centred in the title bar's height.
QPoint onTitleBar(const ForegroundWindow& target, QSize size);
// Top-left corner that keeps `window` whole on the screen it lies on most, or on the first of
// `screens` (the primary one) when it lies on none of them.
QPoint keptOnScreen(const QRect& window, const QList<QRect>& screens);
} // namespace OsdGeometry
