// SPDX-License-Identifier: GPL-3.0-or-later
#include "WatchedDrives.h"

#include "RunTool.h"
#include "VirtualDesktop.h"

#include <QSettings>
#include <QSysInfo>

// Writes the program's INI settings before it is launched. Each letter becomes "\\host>letter>0|",
// so {"C", "D"} on host rig gives "\\rig>C>0|\\rig>D>0|". It also sets merging, turns off the
// Scroll Lock flash and marks the hidden-dialog tip as shown. sync() puts all of it on disk before
// returning.
void watchDrives(const VirtualDesktop& desktop, const QStringList& letters, bool merged)
{
    const QString computer = QStringLiteral("\\\\") + QSysInfo::machineHostName();
    QString drives;
    for (const QString& letter : letters)
        drives += computer + QLatin1Char('>') + letter + QStringLiteral(">0|");
    QSettings settings(desktop.settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Preferences/Drives"), drives);
    settings.setValue(QStringLiteral("Preferences/MergeIcons"), merged ? "1" : "0");
    settings.setValue(QStringLiteral("Preferences/FlashScrollLock"), "0");
    settings.setValue(QStringLiteral("TipsSystem/glintora_RestoringtheGlintoradialog"), "1");
    settings.sync();
}
