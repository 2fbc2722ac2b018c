// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Suspend and resume notices of the system.
class PowerEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // true just before the system sleeps, false once it has resumed.
    void prepareForSleep(bool sleeping);
};
