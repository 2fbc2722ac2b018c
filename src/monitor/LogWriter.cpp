// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/LogWriter.h"

#include "base/GlintoraError.h"
#include "platform/AppendFiles.h"

#include <map>
#include <set>

// The writer thread starts last, after every other member is built, because m_thread is declared
// last and run() uses the mutex, the queue and both intervals from its first instant.
LogWriter::LogWriter(qsizetype capacity, std::chrono::milliseconds syncInterval)
    : m_capacity(capacity)
    , m_syncInterval(syncInterval)
    , m_thread([this] { run(); })
{
}

LogWriter::~LogWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so that the writer's wait predicate cannot miss it between its check
        // and its sleep.
        m_stopping = true;
    }
    m_wake.notify_one();
    // The writer returns only once it has seen m_stopping with an empty queue, and stopping forces
    // a sync of every dirty file, so join() returns with every line handed over written and
    // synced.
    m_thread.join();
}

LogWriter::FileId LogWriter::adopt(std::unique_ptr<AppendFile> file)
{
    Job job{Job::Adopt, 0, {}, std::move(file)};
    {
        const std::lock_guard lock(m_mutex);
        // Ids come from ++ on a counter starting at 0, so the first file is 1 and 0 never names
        // one.
        job.file = ++m_lastId;
    }
    const FileId id = job.file;
    push(std::move(job));
    return id;
}

bool LogWriter::append(FileId file, QByteArray line)
{
    {
        const std::lock_guard lock(m_mutex);
        // Only Line jobs count against the capacity; Adopt and CloseAll are never refused.
        if (m_queuedLines >= m_capacity)
            return false;
        // Reserved here and given back by the writer when it takes the batch, not when the line
        // reaches the disk.
        ++m_queuedLines;
    }
    push(Job{Job::Line, file, std::move(line), nullptr});
    return true;
}

void LogWriter::closeAll()
{
    push(Job{Job::CloseAll, 0, {}, nullptr});
}

void LogWriter::flush()
{
    std::unique_lock lock(m_mutex);
    const quint64 target = m_pushed;
    // std::max keeps a larger target that an earlier, still waiting flush asked for.
    m_flushAsked = std::max(m_flushAsked, target);
    m_wake.notify_one();
    // Lines of a failed file are dropped but still count as done, so a failure never leaves a
    // flush waiting.
    m_flushed.wait(lock, [&] { return m_synced >= target; });
}

void LogWriter::push(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_pushed;
    }
    m_wake.notify_one();
}

void LogWriter::run()
{
    using Clock = std::chrono::steady_clock;
    // These containers live only on the writer thread and need no lock.
    std::map<FileId, std::unique_ptr<AppendFile>> files;
    std::set<FileId> dirty;   // written since their last sync
    std::set<FileId> closing; // closed by their owner, waiting for their last sync
    Clock::time_point nextSync = Clock::now();
    quint64 done = 0;
    std::deque<Job> batch;

    auto fail = [&](FileId id, const GlintoraError& e) {
        files.erase(id);
        dirty.erase(id);
        closing.erase(id);
        Q_EMIT failed(id, e.code(), e.description());
    };
    auto syncDirty = [&] {
        // dirty is emptied before the syncs, so fail() erases from the fresh set; files.at cannot
        // throw because fail() removes an id from files and dirty together.
        for (const FileId id : std::exchange(dirty, {})) {
            try {
                files.at(id)->sync();
            } catch (const GlintoraError& e) {
                fail(id, e);
            }
        }
        // A closing file is destroyed only here, after its last sync.
        for (const FileId id : std::exchange(closing, {}))
            files.erase(id);
        nextSync = Clock::now() + m_syncInterval;
    };
    auto write = [&](const Job& job) {
        const auto file = files.find(job.file);
        // A file that failed is gone, a closed one takes no more; what was still on its way to
        // them is dropped.
        if (file == files.end() || closing.count(job.file))
            return;
        try {
            file->second->append(job.line);
            dirty.insert(job.file);
        } catch (const GlintoraError& e) {
            fail(job.file, e);
        }
    };
    // Clean files are destroyed at once; dirty ones are kept as closing until syncDirty has synced
    // them.
    auto closeAll = [&] {
        for (auto file = files.begin(); file != files.end();) {
            if (dirty.count(file->first)) {
                closing.insert(file->first);
                ++file;
            } else {
                file = files.erase(file);
            }
        }
    };

    for (;;) {
        bool stopping = false;
        bool flushAsked = false;
        {
            std::unique_lock lock(m_mutex);
            const auto ready = [&] {
                return !m_jobs.empty() || m_stopping || m_flushAsked > m_synced;
            };
            // Nothing dirty means no sync is due, so no timeout; otherwise the wait ends at
            // nextSync for the next sync.
            if (dirty.empty())
                m_wake.wait(lock, ready);
            else
                m_wake.wait_until(lock, nextSync, ready);
            // batch was cleared after the last round, so the swap leaves m_jobs empty and takes
            // the whole queue at once.
            batch.swap(m_jobs);
            for (const Job& job : batch)
                m_queuedLines -= job.kind == Job::Line ? 1 : 0;
            stopping = m_stopping;
            flushAsked = m_flushAsked > m_synced;
        }
        for (Job& job : batch) {
            switch (job.kind) {
            case Job::Adopt:
                files.emplace(job.file, std::move(job.opened));
                break;
            case Job::Line:
                write(job);
                break;
            case Job::CloseAll:
                closeAll();
                break;
            }
        }
        done += batch.size();
        batch.clear();
        // A sync comes once the interval has passed, or at once when stopping or a flush waits.
        if (!dirty.empty() && (stopping || flushAsked || Clock::now() >= nextSync))
            syncDirty();
        const std::lock_guard lock(m_mutex);
        // m_synced advances only with nothing unsynced: with 5 jobs done but a file still dirty, a
        // flush for 5 keeps waiting until its request forces the sync on the next round.
        if (dirty.empty())
            m_synced = done;
        m_flushed.notify_all();
        if (stopping && m_jobs.empty())
            return;
    }
}
