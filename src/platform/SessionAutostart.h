#pragma once

#include <QString>
#include <QStringList>

// The start-with-session entry: $XDG_CONFIG_HOME/autostart/<application>.desktop. Like the
// settings area, it swallows failures: an entry that cannot be written is simply absent.
namespace SessionAutostart {
QString entryPath(const QString& applicationName);

// The Exec value that runs `program` with `arguments`, quoted and escaped so that a path
// with blanks, quotes, backslashes or "%" runs as itself.
QString execValue(const QString& program, const QStringList& arguments);

// True when the entry was written; it replaces the file in one rename.
bool write(const QString& applicationName, const QString& displayName, const QString& program,
           const QStringList& arguments);
void remove(const QString& applicationName);
} // namespace SessionAutostart
