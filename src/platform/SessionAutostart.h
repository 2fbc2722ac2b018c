#pragma once

#include <QString>
#include <QStringList>

// The start-with-session entry: $XDG_CONFIG_HOME/autostart/<desktop id>.desktop, named and
// drawn like the installed menu entry. Like the settings area, it swallows failures: an entry
// that cannot be written is simply absent.
namespace SessionAutostart {
// Starts `program` with `arguments` at login; a changed entry replaces the file in one rename.
void write(const QString& desktopId, const QString& displayName, const QString& program,
           const QStringList& arguments);
void remove(const QString& desktopId);
} // namespace SessionAutostart
