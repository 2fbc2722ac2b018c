// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

// The program's own pictures: the window icon in every size, and the tray's.
namespace ApplicationIcons {
// The theme's own, once installed; the program's copies otherwise.
QIcon windowIcon();
// The 16 px drawing itself, which the tray enlarges without blurring.
QImage trayPicture();
} // namespace ApplicationIcons
