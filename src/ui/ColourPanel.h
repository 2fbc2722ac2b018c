// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

class QColorDialog;

// The colour panel (picColor): the frame "Select Color" with the picker, the toolkit's own
// colour dialog set into the page rather than opened as a window of its own.
class ColourPanel final : public QWidget {
    Q_OBJECT
public:
    explicit ColourPanel(QWidget* parent = nullptr);

    QColorDialog& cpkCtrl() { return *m_cpkCtrl; }
    // Shows the picker on `c`.
    void open(const QColor& c);
    // Moves the picker to `c` without announcing a change.
    void setColourQuietly(const QColor& c);

Q_SIGNALS:
    void colourChanged(const QColor& c);
    void confirmed(const QColor& c);
    void cancelled();

private:
    QColorDialog* m_cpkCtrl = nullptr;
};
