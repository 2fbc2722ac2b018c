// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The StatusNotifierItem watcher's well-known name on the session bus, which a tray host that
// shows such items owns.
inline const QString StatusNotifierWatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");

// Whether a host shows StatusNotifierItems on the session bus now: the question Qt asks once,
// when it first chooses how to show a tray icon, and keeps to from then on.
bool statusNotifierHostRegistered();
