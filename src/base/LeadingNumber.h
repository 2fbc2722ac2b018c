// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The number a text begins with, as the classic Val() reads it: blanks before it are skipped,
// "145abc" gives 145, "-2.5e3x" gives -2500, and a text that begins with no number gives 0.
// Unlike strtod it reads no hexadecimal, "inf" or "nan".
double leadingNumber(const QString& text);
