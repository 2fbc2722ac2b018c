// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

// A tray slot of another size than the picture would smooth the 16 px LEDs into a blur. The
// icon draws the picture enlarged by the largest whole factor that fits the slot, repeating
// every pixel, and centred in what is left: 16, 32 and 48 px slots get it one, two and three
// times; 22 and 24 px, the slots of most panels, get it once with a transparent margin.
// The pixels are made when asked for and go with the icon: nothing lands in the application's
// pixmap cache, which every new picture (up to 200 a second) would otherwise fill up.
QIcon crispIcon(const QImage& picture);

// The pixels the icon shows in a slot of `size`.
QImage crispPicture(const QImage& picture, const QSize& size);
