#pragma once

#include <QProcess>
#include <QString>

// dd writing 64 KiB blocks of zeros past the page cache into a file of `folder`, for longer
// than any test waits, until stop() or the end of the writer.
class DiskWriter {
public:
    DiskWriter() = default;
    ~DiskWriter() { stop(); }
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    bool start(const QString& folder);
    void stop();
    bool isRunning() const { return m_dd.state() != QProcess::NotRunning; }

private:
    QProcess m_dd;
};
