// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SessionAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {
// An argument holding any of these must be quoted.
const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Inside double quotes these take a backslash.
const QString EscapedInQuotes = QStringLiteral("\"`$\\");

QString quotedArgument(const QString& argument)
{
    // "%" starts a field code anywhere in the line, quoted or not.
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes = text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) {
                                 return Reserved.contains(c);
                             });
    if (!needsQuotes)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (EscapedInQuotes.contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The key file's own escapes apply to the whole value before the Exec quoting is read.
QString escapedValue(const QString& value)
{
    QString text;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            text += QStringLiteral("\\\\");
            break;
        case '\n':
            text += QStringLiteral("\\n");
            break;
        case '\t':
            text += QStringLiteral("\\t");
            break;
        case '\r':
            text += QStringLiteral("\\r");
            break;
        default:
            text += c;
        }
    }
    return text;
}

// Quoted and escaped so that a path with blanks, quotes, backslashes or "%" runs as itself.
QString execValue(const QString& program, const QStringList& arguments)
{
    QStringList parts{quotedArgument(program)};
    for (const QString& argument : arguments)
        parts.append(quotedArgument(argument));
    return escapedValue(parts.join(QLatin1Char(' ')));
}

QString entryPath(const QString& desktopId)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + desktopId + QStringLiteral(".desktop");
}

// Booleans of a desktop entry are "true" and "false"; older writers used other cases.
bool isTrue(QStringView value)
{
    return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
bool isFalse(QStringView value)
{
    return value.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}
} // namespace

namespace SessionAutostart {
State state(const QString& desktopId)
{
    QFile file(entryPath(desktopId));
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? State::Off : State::Absent;
    // Only the main group counts: actions and other groups may carry keys of the same name.
    bool inMainGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringView text = QStringView(line).trimmed();
        if (text.startsWith(QLatin1Char('['))) {
            inMainGroup = text == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        const QStringView key = text.first(equals).trimmed();
        const QStringView value = text.sliced(equals + 1);
        if (key == QLatin1String("Hidden") && isTrue(value))
            return State::Off;
        if (key == QLatin1String("X-GNOME-Autostart-enabled") && isFalse(value))
            return State::Off;
    }
    return State::On;
}

void write(const QString& desktopId, const QString& displayName, const QString& program,
           const QStringList& arguments)
{
    const QByteArray entry =
        (QStringLiteral("[Desktop Entry]\nType=Application\nName=") + escapedValue(displayName) +
         QStringLiteral("\nIcon=") + escapedValue(desktopId) + QStringLiteral("\nExec=") +
         execValue(program, arguments) +
         // The login starts the program from this entry; a session manager that also restored
         // it would start a second one.
         QStringLiteral("\nTerminal=false\nX-GNOME-AutoRestart=false\n"))
            .toUtf8();
    const QString path = entryPath(desktopId);
    // Every save asks for the entry; the disk is touched only when it changes.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == entry)
        return;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(entry);
    file.commit();
}

void remove(const QString& desktopId)
{
    QFile::remove(entryPath(desktopId));
}
} // namespace SessionAutostart
