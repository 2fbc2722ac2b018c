// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"
#include "core/ErrorReport.h"
#include "leds/LedPainter.h"
#include "platform/fake/FakeMessageBox.h"

#include <QString>

// A painter with the default colours on a grey dialog background, and the art of its canvas:
// one character per pixel, rows separated by blanks.
struct PainterRig {
    static constexpr Colour Background = 0xF0F0F0;
    static constexpr Colour Text = 0x000000;

    PainterRig()
        : report(box)
        , painter(prefs, report)
    {
        prefs.ReadOFF = 0x6000;
        prefs.ReadON = 0xFF00;
        prefs.WriteOFF = 0x60;
        prefs.WriteON = 0xFF;
        prefs.OSDTextColor = Text;
        painter.setBackground(Background);
    }

    // The LED part of one drive's sampling cycle, in the cycle's order.
    void showActivity(double read, double write, bool remote = false)
    {
        painter.ReadLed(read);
        painter.WriteLed(write);
        painter.DrawShinning(remote);
    }

    // '.' background, 'T' text, 'g'/'G' ReadOFF/ReadON, 'r'/'R' WriteOFF/WriteON,
    // 'W' white, 'Y' yellow, '?' anything else.
    char symbol(Colour c) const
    {
        if (c == Background)
            return '.';
        if (c == Text)
            return 'T';
        if (c == prefs.ReadOFF)
            return 'g';
        if (c == prefs.ReadON)
            return 'G';
        if (c == prefs.WriteOFF)
            return 'r';
        if (c == prefs.WriteON)
            return 'R';
        if (c == 0xFFFFFF)
            return 'W';
        if (c == 0x00FFFF)
            return 'Y';
        return '?';
    }

    QString art(const LedCanvas& canvas) const
    {
        QString out;
        for (int y = 0; y < LedCanvas::Size; ++y) {
            if (y > 0)
                out += QLatin1Char(' ');
            for (int x = 0; x < LedCanvas::Size; ++x)
                out += QLatin1Char(symbol(canvas.pixel(x, y)));
        }
        return out;
    }
    QString art() const { return art(painter.picTrayIcon); }

    FakeMessageBox box;
    ErrorReport report;
    AppPreferences prefs;
    LedPainter painter;
};
