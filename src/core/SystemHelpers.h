// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Small functions over the operating system that several parts share. None reports
// anything: a failure gives an empty, zero or false result.
namespace SystemHelpers {
QString LocalHostName();
// The four-part version embedded in an executable of ours ("1.2.3.4"), or "1.2" in the short
// form; the empty text for a file that carries none or cannot be read.
QString GetFileVersion(const QString& path, bool shortForm);
// A value from another program's settings kept in our layout
// ($XDG_CONFIG_HOME/<application>/<application>.ini), read fresh from its file, which is
// never written; the empty text when it is absent.
QString GetRegistryValue(const QString& application, const QString& section, const QString& key);
} // namespace SystemHelpers
