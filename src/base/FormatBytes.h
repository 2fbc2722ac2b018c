// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// A rate or size as the drive tips show it: two decimals in the user's number format, then
// "bytes" below 1024, "KB" below 1048576, "MB" from there ("1.50 KB", "1,234.00 MB").
QString FormatBytes(double value, const QLocale& locale = QLocale());
