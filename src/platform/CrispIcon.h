#pragma once

#include <QIcon>
#include <QImage>

// A tray slot of another size than the picture would smooth the 16 px LEDs into a blur. The
// icon holds the picture and copies of it enlarged twice and three times by repeating every
// pixel, for slots of 32 and 48 px (large panels, doubled screens), and the picture itself
// centred in 22 and 24 px, the slots of most panels, which no whole multiple fits.
QIcon crispIcon(const QImage& picture);
