// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ActivityHistory;
class Clock;
class ColourScheme;
class DriveLists;
class FontChoice;
class MainController;
class OptionsRules;
class TrayMenus;

// What the main form's pages and buttons act on, handed to the form as it is attached.
struct FormLogic {
    MainController& controller;
    DriveLists& driveLists;
    OptionsRules& options;
    ColourScheme& scheme;
    FontChoice& fontChoice;
    TrayMenus& trayMenus;
    // The last ten minutes of every watched drive, for the history window.
    ActivityHistory& history;
    const Clock& clock;
};
