// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/LedLayout.h"

#include "core/AppPreferences.h"

namespace {
// Rows: per-drive, merged small, merged large.
constexpr BoxLayout Standard[] = {
    {{0, 9, 6, 15, {4, 10}, {5, 10}}, {9, 9, 15, 15, {13, 10}, {14, 10}}},
    {{0, 5, 6, 11, {4, 10}, {5, 10}}, {9, 5, 15, 11, {13, 10}, {14, 10}}},
    {{0, 0, 6, 15, {4, 10}, {5, 10}}, {9, 0, 15, 15, {13, 10}, {14, 10}}},
};
// Same row order as Standard; each box is given as x1, y1, x2, y2, seed, sample. Here read sits
// above write, while in Standard read sits left of write.
constexpr BoxLayout Alternate[] = {
    {{9, 0, 15, 6, {12, 3}, {12, 4}}, {9, 9, 15, 15, {12, 12}, {12, 12}}},
    {{5, 0, 11, 6, {8, 3}, {8, 4}}, {5, 9, 11, 15, {8, 12}, {8, 12}}},
    {{0, 0, 15, 6, {12, 3}, {12, 4}}, {0, 9, 15, 15, {12, 12}, {12, 12}}},
};
} // namespace

// With merging off, the single-LED and size settings are ignored.
IconKind iconKind(const AppPreferences& prefs)
{
    if (!prefs.MergeIcons)
        return IconKind::PerDrive;
    if (prefs.SingleLedMode)
        return IconKind::SingleLed;
    return prefs.MergeSmall ? IconKind::MergedSmall : IconKind::MergedLarge;
}

const BoxLayout* boxLayout(qint32 ledsType, IconKind kind)
{
    if (kind == IconKind::SingleLed)
        return nullptr;
    // The row index matches the table rows: PerDrive 0, MergedSmall 1, MergedLarge 2.
    const int row = kind == IconKind::PerDrive ? 0 : kind == IconKind::MergedSmall ? 1 : 2;
    switch (ledsType) {
    case 0:
        return &Standard[row];
    case 1:
        return &Alternate[row];
    default:
        return nullptr;
    }
}

DiscLayout discLayout(bool small)
{
    // The large disc of radius 7 spans columns and rows 0 to 14; the small one, of radius 4, spans
    // 3 to 11.
    return small ? DiscLayout{{7, 7}, 4, {5, 5}} : DiscLayout{{7, 7}, 7, {3, 3}};
}
