#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. The classic switches are found anywhere in the joined
// command line; the GNU-style ones are whole arguments.
struct CommandLine {
    bool startHidden = false; // "/min", any letter case
    int logMode = 0;          // "/log=errors" 1, "/log=messages" 2, "/log=both" 3
    bool showHelp = false;
    bool showVersion = false;
    bool listDrives = false; // "--list [COMPUTER]"
    QString listComputer;    // empty: this computer
    QStringList unknownOptions;

    // Where the program keeps things, as the help names them.
    struct Places {
        QString settingsFile;
        QString dataFolder;
        QString helpFolder;
    };

    static CommandLine parse(const QStringList& arguments);
    static QString helpText(const QString& programName, const Places& places);
};
