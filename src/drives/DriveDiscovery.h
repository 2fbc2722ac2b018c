// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drives/DrivesApi.h"

// A drive found on a computer, with what its volume information says.
struct FoundDrive {
    QString letter;
    QString root;
    VolumeInfo info;
};

// The drives of a computer in listing order: for this computer its fixed disks in the
// order the system gives them; for another one each letter from C to Z whose share can be
// listed (A and B are never tried). A letter that fails is skipped silently.
QList<FoundDrive> discoverDrives(DrivesApi& api, const QString& computer,
                                 const QString& localComputer);
