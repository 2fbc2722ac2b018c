// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DiskCounters.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A drive's watched counter: a handle in the source of its computer, which the counter
// binding owns.
struct DriveCounter {
    CounterSource* source = nullptr;
    CounterSource::Handle handle = 0;

    explicit operator bool() const { return source != nullptr; }
    ByteCounts sample() const { return source->sample(handle); }
};

// One watched drive. Field names follow the settings and log texts that other parts read.
struct DriveRecord {
    QString Letter;       // one upper-case letter, no colon
    QString DriveText;    // "C: System" as the watched-drives list shows it
    QString VerticalText; // DriveText without colons, one character per line
    qint16 ScrollX = 0;
    qint16 ScrollY = 0;
    double AvgRead = 0;
    double AvgWrite = 0;
    double ReadValue = 0;
    double WriteValue = 0;
    QString Computer; // "\\HOST", as LocalComputer is stored
    bool XPBased = false;
    bool Logging = false;
    DriveCounter Counter; // none until the counter binding watches one
    int ListRow = -1;     // row of the watched-drives list; -1 when none
    int LogFile = 0;      // handle of the open activity-log file; 0 when none
    QDateTime LastLogTime;
};

// The watched drives, indexed from 1; entry 0 exists and is never used. Rebuilt from the
// watched-drives list, never edited in place.
class DriveTable {
public:
    DriveTable() { makeEmpty(); }

    // Entry 0 only; DriveCount keeps its value until the next rebuild sets it.
    void makeEmpty();
    // A record with every field zero, false, empty or none, at the end; returns its index.
    int append();
    void swap(int i, int j);

    // The table's real highest index: loops between an emptying and a rebuild use this,
    // never DriveCount.
    int size() const { return int(m_records.size()) - 1; }
    DriveRecord& operator[](int index);
    const DriveRecord& operator[](int index) const;

    qint16 DriveCount = 0;

private:
    QList<DriveRecord> m_records;
};
