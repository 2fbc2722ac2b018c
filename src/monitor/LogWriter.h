// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class AppendFile;

// Writes lines into append files on a thread of its own, so whoever hands a line over never
// waits for a disk. A line is written as soon as the thread gets to it; the files are synced at
// most once per sync interval, since every sync may stall a slow disk and lights its LED. The
// queue is bounded: a disk that is far behind gets no more lines until it catches up.
class LogWriter final : public QObject {
    Q_OBJECT
public:
    using FileId = quint64;
    // Hours of lines for a few dozen drives at one line a second each.
    static constexpr qsizetype DefaultCapacity = 65536;

    explicit LogWriter(qsizetype capacity = DefaultCapacity,
                       std::chrono::milliseconds syncInterval = std::chrono::seconds(1));
    // Writes and syncs everything still queued first: no line handed over is lost.
    ~LogWriter() override;

    // Takes the file over; its lines go through append() with the id returned.
    FileId adopt(std::unique_ptr<AppendFile> file);
    // Queues a line; false when the queue is full, the line then is not taken.
    bool append(FileId file, QByteArray line);
    // Every file adopted so far is synced and closed once its queued lines are written.
    void closeAll();
    // Waits until everything queued so far is written and synced.
    void flush();

Q_SIGNALS:
    // A file could not be written or synced: said once per file, from the writer's own thread.
    // The file is closed and its later lines are dropped.
    void failed(quint64 file, int code, const QString& description);

private:
    struct Job {
        enum Kind { Line, Adopt, CloseAll } kind;
        FileId file = 0;
        QByteArray line;
        std::unique_ptr<AppendFile> opened;
    };
    void push(Job job);
    void run();

    const qsizetype m_capacity;
    const std::chrono::milliseconds m_syncInterval;

    std::mutex m_mutex;
    std::condition_variable m_wake;    // the writer: work, a flush or the end
    std::condition_variable m_flushed; // flush(): the writer got further
    std::deque<Job> m_jobs;
    qsizetype m_queuedLines = 0;
    FileId m_lastId = 0;
    quint64 m_pushed = 0;     // jobs handed over so far
    quint64 m_synced = 0;     // jobs done, their lines written and synced
    quint64 m_flushAsked = 0; // a flush waits for the jobs up to this one
    bool m_stopping = false;
    std::thread m_thread;
};
