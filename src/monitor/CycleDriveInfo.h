// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What counter binding and the sampling cycle ask of the dialog's drive information.
class CycleDriveInfo {
public:
    virtual ~CycleDriveInfo() = default;
    // Brings the lists up to date soon when the dialog shows and no refresh is pending.
    virtual void keepDriveInfoCurrent() = 0;
    // The dialog shows the drives' rates, which follow every cycle.
    virtual bool showsRates() const = 0;
    // The watched-drives row whose tag is computer + drive text, -1 when none.
    virtual int findWatchedRow(const QString& tag) const = 0;
    // The status column of a watched-drives row; a row of -1 or out of range is left alone.
    virtual void setWatchedStatus(int row, const QString& status) = 0;
};
