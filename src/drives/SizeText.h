// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A size in bytes as the drive lists and tips show it: "512.00 bytes", "1.50 KB",
// "12.34 GB"; two decimals, a half going to the even neighbour.
QString SizeText(double bytes);
