// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class DriveTable;

// One entry of the "Drives" preference: computer ">" letter ">" logging digit "|".
struct SavedDrive {
    QString computer;
    QString letter; // one upper-case letter
    bool logging = false;

    bool operator==(const SavedDrive&) const = default;
};

// The "Drives" preference: one entry per record in table order, computer ">" letter ">"
// "1" or "0" for logging, each closed by "|"; the empty text when nothing is watched.
QString encodeDrives(const DriveTable& table);

// The entries in text order. Text after the last "|" is ignored; an entry with fewer than
// three fields, a letter that is not one of A to Z, or a logging field that is no whole number
// is skipped, and the others still load.
QList<SavedDrive> decodeDrives(const QString& text);
