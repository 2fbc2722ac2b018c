// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// dd writing 64 KiB blocks of zeros past the page cache into a file of `folder`, again and
// again until stop(): a fast disk finishes one dd in well under a second, and a test that
// waits for seconds of writes must get them. A new dd starts from the event loop, so the
// writes go on while the test waits with QTest::qWait or an event-pumping loop.
class DiskWriter {
public:
    DiskWriter();
    ~DiskWriter() { stop(); }
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    bool start(const QString& folder);
    void stop();
    bool isRunning() const { return m_dd.state() != QProcess::NotRunning; }

private:
    void startDd();

    QProcess m_dd;
    QString m_folder;
    bool m_writing = false;
};
