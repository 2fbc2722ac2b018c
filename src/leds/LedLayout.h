// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

struct AppPreferences;

// Which icon is being painted: one drive's, or the merged icon in one of its three forms.
enum class IconKind { PerDrive, MergedSmall, MergedLarge, SingleLed };

IconKind iconKind(const AppPreferences& prefs);

// One LED of a box layout. The glint is three pixels: the box's top-left corner moved by
// (1, 1), (2, 1) and (1, 2).
struct LedBox {
    int x1, y1, x2, y2; // inclusive corners
    QPoint seed;        // where the fill starts
    QPoint sample;      // the pixel that tells the LED's state to the glint
    QPoint glint() const { return {x1 + 1, y1 + 1}; }
};

struct BoxLayout {
    LedBox read;
    LedBox write;
};

// The boxes of LedsType 0 (standard) or 1 (alternate) for a box icon; nullptr for the
// single LED and for any other LedsType.
const BoxLayout* boxLayout(qint32 ledsType, IconKind kind);

// The single LED: a disc around (7, 7) whose glint starts at `glint`.
struct DiscLayout {
    QPoint centre;
    int radius;
    QPoint glint;
};

DiscLayout discLayout(bool small);
