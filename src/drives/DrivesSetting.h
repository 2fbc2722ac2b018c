#pragma once

#include <QString>

class DriveTable;

// The "Drives" preference: one entry per record in table order, computer ">" letter ">"
// "1" or "0" for logging, each closed by "|"; the empty text when nothing is watched.
QString encodeDrives(const DriveTable& table);
