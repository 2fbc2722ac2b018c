// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"
#include "core/BusyWork.h"
#include "core/ComputerList.h"
#include "core/DriveTable.h"

#include <QString>

struct Platform;
class SettingsStore;
class ErrorReport;
class ErrorLog;

// The state that the whole program shares: one preferences record, one drive table and the
// services every part reaches for.
struct AppContext {
    AppContext(Platform& p, SettingsStore& s, ErrorReport& r, ErrorLog& l)
        : platform(p)
        , settings(s)
        , report(r)
        , log(l)
    {
    }

    Platform& platform;
    SettingsStore& settings;
    ErrorReport& report;
    ErrorLog& log;

    AppPreferences prefs;
    DriveTable drives;
    ComputerList computers;
    // Start-up, full refresh, rebuild and cycle under way: an exit waits for them.
    BusyWork busy;

    QString LocalComputer; // "\\" + host name
    QString ExePath;       // the running executable
    QString appFolder;     // error log, activity logs
};
