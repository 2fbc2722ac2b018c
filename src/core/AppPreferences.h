// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Colours are 0x00BBGGRR, red in the lowest byte, as the settings file stores them.
using Colour = qint32;

struct DriveLetterFont {
    QString Name;
    bool Italic = false;
    bool Bold = false;
    bool Underline = false;
    qint16 Size = 0;       // pixels
    bool Accepted = false; // only the font dialog's exchange copy uses it; never stored

    bool operator==(const DriveLetterFont&) const = default;
};

// The sampling tick for a stored speed, taken as it is: the tick never spins faster or idles
// slower than the slider allows.
inline int monitorIntervalMs(qint16 refreshSpeed)
{
    return qBound(5, int(refreshSpeed), 200);
}

// Every persisted option, one field per key. Before loading, all false, zero or empty.
struct AppPreferences {
    bool Scroll = false;
    qint16 RefreshSpeed = 0;
    Colour ReadON = 0;
    Colour ReadOFF = 0;
    Colour WriteON = 0;
    Colour WriteOFF = 0;
    bool OSD = false;
    qint16 OSDSize = 0;
    qint16 OSDTransparency = 0;
    bool FlashScrollLock = false;
    bool AutoStart = false;
    bool ShowTrayIcons = false;
    bool OSDSticky = false;
    qint32 ViewStyle = 0;
    Colour OSDTextColor = 0;
    bool AddMargin2TrayIcons = false;
    DriveLetterFont Font;
    qint32 LedsType = 0;
    bool MergeIcons = false;
    bool MergeSmall = false;
    bool SingleLedMode = false;

    bool operator==(const AppPreferences&) const = default;
};
