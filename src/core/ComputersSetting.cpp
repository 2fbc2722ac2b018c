// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ComputersSetting.h"

namespace {
const QLatin1Char EntryEnd('|');
}

QString encodeComputers(const QStringList& entries)
{
    QString text;
    for (const QString& entry : entries)
        text += entry + EntryEnd;
    return text;
}

QStringList decodeComputers(const QString& text)
{
    QStringList entries = text.split(EntryEnd);
    // Splitting always leaves one piece after the last "|". For "A|B|" that piece is empty and is
    // dropped, and for text without a closing "|" it is the unfinished tail.
    entries.removeLast();
    return entries;
}
