// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LedPainter;

// The drive-letters font dialog's logic: the faces on offer, the pixel sizes a face
// reproduces, the size box's reading, and the exchange copy of the font with its preview on
// the live icons. OK keeps the choice in the preferences; anything else puts the stored font
// back on the icons.
class FontChoice {
public:
    FontChoice(AppPreferences& prefs, LedPainter& painter);

    // The exchange copy of the font; Accepted says the dialog was left with OK.
    DriveLetterFont DialogFont;

    // The built-in face under its name first, then every family of the font collection in
    // sorted order.
    static QStringList fontFaces();
    // The pixel sizes from 1 to LargestPixelSize that `face` reproduces through a whole
    // number of points.
    static QList<int> reproducibleSizes(const QString& face, bool bold, bool italic);
    // The position of `size` in `sizes`, inserted at its sorted place when missing; nullopt
    // when every listed size is smaller, which leaves the size box without a selection.
    static std::optional<int> selectSize(QList<int>& sizes, int size);
    // The leading number of the size box's text rounded to whole pixels, at most
    // LargestPixelSize; 0 without one or when it is below one pixel.
    static qint16 leadingSize(const QString& text);
    // The size a typed text previews: 1 to LargestPixelSize.
    static qint16 previewSize(const QString& text);
    // "(8 points)".
    static QString pointsCaption(qint16 pixels);

    // "Drive Letters Font" clicked: DialogFont starts as the icons' font; `showDialog` runs
    // the dialog modally and returns once it is hidden.
    void chooseFont(const std::function<void()>& showDialog);
    // A change in the dialog, shown at once on the icons.
    void preview(const DriveLetterFont& font);
    // OK with the dialog's controls; a size text without a usable number keeps the size last
    // previewed.
    void accept(const DriveLetterFont& chosen, const QString& sizeText);
    void cancel();

private:
    AppPreferences& m_prefs;
    LedPainter& m_painter;
};
