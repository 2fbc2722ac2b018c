// SPDX-License-Identifier: GPL-3.0-or-later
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

// The computer's one stored and shown name however it was typed (see
// ComputerAddress::canonicalName), this computer's own name for this computer; empty when the
// text names no computer.
QString canonicalComputer(const QString& typed, const QString& localComputer);

// "SERVER", "\\SERVER" and "http://server:80/metrics" all name \\server; no name is this
// computer.
QString computerArgument(const QString& argument, const QString& localComputer);
