#pragma once

#include "monitor/CyclePainter.h"

// Paints nothing: the canvas stays a blank 16 x 16 picture until the LED painter exists.
class NullCyclePainter final : public CyclePainter {
public:
    NullCyclePainter()
        : m_picture(16, 16, QImage::Format_ARGB32)
    {
        m_picture.fill(Qt::transparent);
    }
    void PaintDriveLabel(DriveRecord&, bool) override {}
    void ReadLed(double) override {}
    void WriteLed(double) override {}
    void DrawShinning(bool) override {}
    const QImage& picture() const override { return m_picture; }

private:
    QImage m_picture;
};
