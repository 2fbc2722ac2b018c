// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DriveDiscovery.h"

#include "drives/DriveNames.h"

QList<FoundDrive> discoverDrives(DrivesApi& api, const QString& computer,
                                 const QString& localComputer)
{
    QList<FoundDrive> found;
    // A root whose volume information throws is left out, and the rest of the listing goes on.
    auto add = [&](const QString& letter, const QString& root) {
        try {
            found.append({letter, root, api.ReadVolumeInfo(root)});
        } catch (const std::exception&) {
        }
    };
    // For another computer each letter from C to Z is built into a root, and only roots that can
    // be listed are read.
    if (computer != localComputer) {
        for (char c = 'C'; c <= 'Z'; ++c) {
            const QString letter(QLatin1Char{c});
            const QString root = DriveNames::DriveRoot(letter, computer, localComputer);
            if (api.canListRoot(root))
                add(letter, root);
        }
        return found;
    }
    for (const QString& root : api.LogicalDriveRoots())
        add(root.left(1).toUpper(), root);
    return found;
}
