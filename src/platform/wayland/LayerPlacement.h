// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a layer surface goes. A layer surface lives on one output and is placed by margins
// from that output's edges; the program thinks in desktop positions, as on X11.
namespace LayerPlacement {
// The output (index into `outputs`) that `topLeft` falls on; off every output, the nearest.
// Outputs listed in `refused` are passed over. -1 when none is left.
int outputFor(QPoint topLeft, const QList<QRect>& outputs, const QList<int>& refused = {});
// The top and left margins, as a point, that put a surface of `size` at `topLeft` on
// `output`; kept inside the output, where a compositor would put it anyway.
QPoint margins(QPoint topLeft, QSize size, const QRect& output);
} // namespace LayerPlacement
