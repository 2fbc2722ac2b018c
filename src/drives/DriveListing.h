#pragma once

#include <QString>

class DrivesApi;
class QTextStream;

// glintora --list [COMPUTER]: the drives the Drives tab would list for a computer, one line
// each with letter, label, size, free space, file system and mount point. For people an
// aligned table; for scripts (`forPeople` false) tab-separated fields with sizes in bytes
// and no heading. Returns the exit status: 0, or 1 with a message on `err` when the
// computer yields no drive.
int printDriveList(DrivesApi& api, const QString& computer, const QString& localComputer,
                   bool forPeople, QTextStream& out, QTextStream& err);

// "SERVER" and "\\SERVER" both name \\SERVER; no name is this computer.
QString computerArgument(const QString& argument, const QString& localComputer);
