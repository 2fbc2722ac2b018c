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

} // namespace

namespace SessionAutostart {
void write(const QString& desktopId, const QString& displayName, const QString& program,
           const QStringList& arguments)
{
    const QByteArray entry =
        (QStringLiteral("[Desktop Entry]\nType=Application\nName=") + escapedValue(displayName) +
         QStringLiteral("\nIcon=") + escapedValue(desktopId) + QStringLiteral("\nExec=") +
         execValue(program, arguments) + QStringLiteral("\nTerminal=false\n"))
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
