// SPDX-License-Identifier: GPL-3.0-or-later
#include "NodeExporter.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {
// Both isInstalled and start look this name up on PATH, so the exporter is only found when its
// directory is on the test's PATH.
const QString Program = QStringLiteral("prometheus-node-exporter");
} // namespace

// The port is chosen once, here, so a start after kill listens on the same port and computer()
// keeps naming the same address. When unusedPort gives 0, start refuses to run.
NodeExporter::NodeExporter()
    : m_port(unusedPort())
{
}

NodeExporter::~NodeExporter()
{
    // Killing here keeps the exporter from outliving the test, even when a test fails. kill does
    // nothing when the exporter is not running.
    kill();
}

bool NodeExporter::isInstalled()
{
    return !QStandardPaths::findExecutable(Program).isEmpty();
}

quint16 NodeExporter::unusedPort()
{
    // The kernel picks a free port; the exporter takes it over a moment later.
    QTcpServer probe;
    // Port 0 lets the kernel pick any free port. The probe stops listening when it goes out of
    // scope, which leaves the port free for the exporter to bind.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString NodeExporter::computer() const
{
    return QStringLiteral("\\\\127.0.0.1:%1").arg(m_port);
}

bool NodeExporter::answers() const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    // Each probe waits at most 200 ms. A finished TCP connection only shows that something listens
    // on the port.
    return socket.waitForConnected(200);
}

bool NodeExporter::start()
{
    if (m_port == 0) {
        m_error = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    // Output goes to the null device, so no pipe fills up and stalls the exporter while nothing
    // reads it.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // Only what the program reads: the filesystems, the disk counters and the clock.
    m_process.start(Program,
                    {QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(m_port),
                     QStringLiteral("--collector.disable-defaults"),
                     QStringLiteral("--collector.filesystem"),
                     QStringLiteral("--collector.diskstats"), QStringLiteral("--collector.time")});
    if (!m_process.waitForStarted(10000)) {
        m_error = Program + QStringLiteral(" did not start: ") + m_process.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // The loop polls for up to 10 s, with 50 ms sleeps and probes of up to 200 ms each. It checks
    // the process state first, so a port clash ends with its own message instead of running the
    // full 10 s.
    while (clock.elapsed() < 10000) {
        if (m_process.state() == QProcess::NotRunning) {
            m_error = Program + QStringLiteral(" ended at once (port %1 taken?)").arg(m_port);
            return false;
        }
        if (answers())
            return true;
        QThread::msleep(50);
    }
    m_error = Program + QStringLiteral(" never answered on port %1").arg(m_port);
    // The process is killed on timeout, so a started but silent exporter does not keep running.
    kill();
    return false;
}

void NodeExporter::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill(); // SIGKILL to the process id QProcess started
    // Waiting reaps the process, so its state turns NotRunning and a later start can launch it
    // again.
    m_process.waitForFinished(5000);
}
