// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// A slider of the Options page: its caption above the track, the words for its two ends
// under it, and a track whose filled part shows the highlight colour while it takes input
// and grey while it does not.
class CaptionedSlider final : public QWidget {
    Q_OBJECT
public:
    CaptionedSlider(const QString& caption, const QString& left, const QString& right,
                    QWidget* parent = nullptr);

    QSlider& slider() { return *m_slider; }
    void setHighlight(const QColor& c);

private:
    QSlider* m_slider = nullptr;
};
