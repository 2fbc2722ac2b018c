// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// Calls f(char32_t) for every character of `text`, a surrogate pair counting as one and a
// lone surrogate as itself; allocates nothing.
template <typename F> void forEachCodePoint(QStringView text, F&& f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
            continue;
        }
        f(char32_t(c.unicode()));
    }
}
