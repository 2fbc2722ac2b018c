// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// What counter binding and the sampling cycle report upward; the shell decides the answers.
class MonitorEvents final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The watched drives' elements changed or a cycle ended: the application's own icon may
    // have to come or go.
    void applicationIconDue();
    // Another start of the program asked for the dialog.
    void mainDialogRequested();
    // The drives are no longer what the table holds: everything is listed and bound anew.
    void fullRefreshDue();
};
