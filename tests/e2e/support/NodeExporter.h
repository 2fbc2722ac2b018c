// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// The Debian prometheus-node-exporter on 127.0.0.1 at a port nobody uses, for the program to
// reach as another computer. It is stopped by its own process id, also when a test fails.
class NodeExporter {
public:
    NodeExporter();
    ~NodeExporter();
    NodeExporter(const NodeExporter&) = delete;
    NodeExporter& operator=(const NodeExporter&) = delete;

    static bool isInstalled();
    // Starts it (again, on the same port after a stop) and waits until it answers.
    bool start();
    // Kills it at once, as a crash would.
    void kill();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    quint16 port() const { return m_port; }
    // "\\127.0.0.1:PORT"
    QString computer() const;
    QString errorText() const { return m_error; }

private:
    static quint16 unusedPort();
    bool answers() const;

    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
