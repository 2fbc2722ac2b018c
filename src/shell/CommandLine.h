// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Every switch is a whole argument: the classic ones
// ("/min", "/log=...") and their GNU-style twins ("--minimized", "--log=...") alike.
struct CommandLine {
    bool startHidden = false; // "/min" in any letter case, or "--minimized"
    int logMode = 0;          // errors 1, messages 2, both 3; of several, the highest wins
    bool showHelp = false;
    bool showVersion = false;
    bool listDrives = false; // "--list [COMPUTER]"
    QString listComputer;    // empty: this computer
    QString usageError;      // an unknown option or a stray argument: nothing else is done

    // Where the program keeps things, as the help names them.
    struct Places {
        QString settingsFile;
        QString dataFolder;
        QString helpFolder;
    };

    static CommandLine parse(const QStringList& arguments);
    static QString helpText(const QString& programName, const Places& places);
};
