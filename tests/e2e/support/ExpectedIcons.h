// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PainterRig.h"
#include "core/DriveTable.h"
#include "leds/ColourValue.h"

#include <QImage>

// What an icon must show, painted by the program's painter with the default colours. The
// rig's background pixels are left out where the program shows icons: the tray makes them
// transparent, the on-screen display cuts them away.
class ExpectedIcons {
public:
    // `remote`: a drive of another computer, with its marker.
    QImage perDrive(const QString& letter, bool reading, bool writing, bool remote = false)
    {
        m_rig.prefs.MergeIcons = false;
        m_rig.painter.DrawLeds(m_rig.painter.picTrayIcon);
        DriveRecord drive;
        drive.Letter = letter;
        m_rig.painter.PaintDriveLabel(drive, false);
        return leds(reading, writing, remote);
    }

    QImage merged(bool reading, bool writing)
    {
        m_rig.prefs.MergeIcons = true;
        m_rig.painter.DrawLeds(m_rig.painter.picTrayIcon);
        return leds(reading, writing);
    }

    static bool transparent(QRgb pixel)
    {
        return (pixel & 0xFFFFFF) == (toRgb(PainterRig::Background) & 0xFFFFFF);
    }

private:
    QImage leds(bool reading, bool writing, bool remote = false)
    {
        m_rig.showActivity(reading ? 1 : 0, writing ? 1 : 0, remote);
        return m_rig.painter.picture().copy();
    }

    PainterRig m_rig;
};
