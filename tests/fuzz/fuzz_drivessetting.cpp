// SPDX-License-Identifier: GPL-3.0-or-later
// The "Drives" preference: the watched drives the program restores at start-up.
#include "FuzzInput.h"
#include "core/DriveTable.h"
#include "core/DrivesSetting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<SavedDrive> drives = decodeDrives(FuzzInput::text(data, size));
    DriveTable table;
    for (const SavedDrive& drive : drives) {
        FuzzInput::require(drive.letter.size() == 1 && drive.letter[0] >= QLatin1Char('A') &&
                           drive.letter[0] <= QLatin1Char('Z'));
        DriveRecord& record = table[table.append()];
        record.Computer = drive.computer;
        record.Letter = drive.letter;
        record.Logging = drive.logging;
    }
    // What the program saves for the drives it restored restores the same drives.
    FuzzInput::require(decodeDrives(encodeDrives(table)) == drives);
    return 0;
}
