#pragma once

#include <QIcon>
#include <QImage>

// A tray slot larger than the picture would smooth the 16 px LEDs into a blur. The icon holds
// the picture and copies of it enlarged twice and three times by repeating every pixel, so a
// tray of 16, 32 or 48 px (or a doubled screen) shows the LEDs as sharp as they were painted.
QIcon crispIcon(const QImage& picture);
