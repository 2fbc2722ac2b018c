// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DriveNames.h"

#include <QStringList>

namespace {
// Only the 26 Latin letters pass, in either case; digits, punctuation and other scripts fail.
bool isDriveLetter(QChar c)
{
    return c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('Z');
}
} // namespace

QString DriveNames::DriveText(const QString& letter, const QString& label)
{
    return letter + QStringLiteral(": ") + label;
}

QString DriveNames::DriveRoot(const QString& letter, const QString& computer,
                              const QString& localComputer)
{
    // The names are compared exactly, case included, so "\\server" is not the local computer when
    // LocalComputer is "\\SERVER".
    if (computer == localComputer)
        return letter + QStringLiteral(":\\");
    // The computer name already carries its leading "\\", so letter "D" on "\\SERVER" gives
    // "\\SERVER\D$\".
    return computer + QLatin1Char('\\') + letter + QStringLiteral("$\\");
}

QString DriveNames::CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString DriveNames::Text2Vertical(const QString& driveText)
{
    QString plain = driveText;
    plain.remove(QLatin1Char(':'));
    QString vertical;
    vertical.reserve(plain.size() * 3);
    // Example: "C: Sys" loses its colon to become "C Sys", then yields the five lines "C", " ",
    // "S", "y", "s" joined by CR LF; the space keeps a line of its own.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // A surrogate pair is one character and stays on one line.
        if (i > 0 && !plain[i].isLowSurrogate())
            vertical += QStringLiteral("\r\n");
        vertical += plain[i];
    }
    return vertical;
}

DriveNames::Root DriveNames::parseRoot(const QString& root)
{
    QString path = root;
    // Only one trailing backslash is dropped.
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    if (path.size() == 2 && path[1] == QLatin1Char(':') && isDriveLetter(path[0]))
        return {QString(), path[0].toUpper()};
    // \\COMPUTER\X$
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    // Example: for "\\SERVER\D$" (11 characters) the last backslash is at 8, 11 - 8 = 3, then "D"
    // and "$" follow. A last backslash inside the leading pair (slash < 2) is rejected.
    if (!path.startsWith(QStringLiteral("\\\\")) || slash < 2 || path.size() - slash != 3 ||
        !isDriveLetter(path[slash + 1]) || path[slash + 2] != QLatin1Char('$'))
        return {};
    // The computer keeps its case as written; only the letter is upper-cased.
    return {path.left(slash), path[slash + 1].toUpper()};
}
