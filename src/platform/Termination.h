// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Requests from outside to end the program in order (SIGTERM, SIGINT, SIGHUP).
class Termination : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void requested();
};
