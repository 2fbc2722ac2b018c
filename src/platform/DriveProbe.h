// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

// Whether a lettered volume of this computer can still be reached, cheaply enough to ask for
// every drive on every sampling cycle.
class DriveProbe {
public:
    virtual ~DriveProbe() = default;
    // Takes a fresh look at the volumes and their mount points (at binding, not per cycle).
    virtual void rescan() = 0;
    // The volume of `letter` is still mounted where it was at rescan() and answers.
    virtual bool available(QChar letter) = 0;
};
