// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

struct DriveRecord;

// The icon canvas as the sampling cycle paints on it, one drive after the other.
class CyclePainter {
public:
    virtual ~CyclePainter() = default;
    // The base image of the current layout: both LEDs idle.
    virtual void DrawLeds() = 0;
    virtual void PaintDriveLabel(DriveRecord& drive, bool scrollStepDue) = 0;
    virtual void ReadLed(double value) = 0;
    virtual void WriteLed(double value) = 0;
    virtual void DrawShinning(bool remote) = 0;
    // The canvas as it stands now, for a tray element or the display.
    virtual const QImage& picture() const = 0;
};
