// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Which top-level window lies above which: tells when other windows come over one window
// that is to stay above them all.
class WindowStacking : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The window to keep watch over; 0 for none.
    virtual void watch(quintptr window) = 0;
    // Above all other top-level windows, at once.
    virtual void raise(quintptr window) = 0;

Q_SIGNALS:
    // Another window was mapped or raised, and may lie over the watched one now.
    void covered();
};
