// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// The icon of a drive root, size x size pixels (0 means 32): the icon theme's
// "drive-harddisk" for a local drive, "network-server" for one of another computer, or a
// drawing of our own when the theme has neither.
QImage DrawShellIcon(const QString& path, int size);
