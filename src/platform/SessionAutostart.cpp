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
} // namespace

namespace SessionAutostart {
QString entryPath(const QString& applicationName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + applicationName + QStringLiteral(".desktop");
}

QString execValue(const QString& program, const QStringList& arguments)
{
    QStringList parts{quotedArgument(program)};
    for (const QString& argument : arguments)
        parts.append(quotedArgument(argument));
    return escapedValue(parts.join(QLatin1Char(' ')));
}

bool write(const QString& applicationName, const QString& displayName, const QString& program,
           const QStringList& arguments)
{
    const QString path = entryPath(applicationName);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                          escapedValue(displayName) + QStringLiteral("\nExec=") +
                          execValue(program, arguments) + QStringLiteral("\nTerminal=false\n");
    file.write(entry.toUtf8());
    return file.commit();
}

void remove(const QString& applicationName) { QFile::remove(entryPath(applicationName)); }
} // namespace SessionAutostart
