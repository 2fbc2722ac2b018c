// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The start-with-session entry: $XDG_CONFIG_HOME/autostart/<desktop id>.desktop, named and
// drawn like the installed menu entry. Like the settings area, it swallows failures: an entry
// that cannot be written is simply absent.
namespace SessionAutostart {
// What the desktop will do with the entry at the next login. The desktops' own autostart
// switches turn an entry off with "Hidden=true" (the standard way) or
// "X-GNOME-Autostart-enabled=false", or take the file away.
enum class State { Absent, Off, On };
State state(const QString& desktopId);

// Starts `program` with `arguments` at login; a changed entry replaces the file in one rename.
void write(const QString& desktopId, const QString& displayName, const QString& program,
           const QStringList& arguments);
void remove(const QString& desktopId);
} // namespace SessionAutostart
