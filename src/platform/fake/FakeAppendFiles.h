// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/GlintoraError.h"
#include "platform/AppendFiles.h"

#include <QHash>
#include <QSet>

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// Files kept in memory, by path: `contents` holds what was written, `synced` what a sync put
// on the disk. Paths in `refused` cannot be opened, as a folder without the right to write;
// with `failWrites` every append fails, as a full disk. A held disk keeps every write and sync
// waiting until it is let go, as a disk that does not answer. Files are written from the
// thread their user chooses; read the fields once that thread is done with them.
class FakeAppendFiles final : public AppendFiles {
public:
    std::unique_ptr<AppendFile> open(const QString& path) override
    {
        ++opens;
        if (refused.contains(path))
            throw GlintoraError(GlintoraError::PermissionDenied,
                                QStringLiteral("Permission denied: ") + path);
        return std::make_unique<File>(*this, path);
    }

    void holdDisk()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
        m_holder = std::this_thread::get_id();
    }
    void releaseDisk()
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    // Returns once a write or a sync waits on the held disk.
    void waitUntilSomeoneWaits()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waiting > 0; });
    }

    QHash<QString, QByteArray> contents;
    QHash<QString, QByteArray> synced;
    QSet<QString> refused;
    bool failWrites = false;
    int opens = 0;
    int syncs = 0;

private:
    void passHeldDisk()
    {
        std::unique_lock lock(m_mutex);
        // Nothing could ever let the disk go: the caller would wait for good.
        if (m_held && m_holder == std::this_thread::get_id())
            qFatal("The thread holding the disk waits for it");
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_held; });
        --m_waiting;
    }

    class File final : public AppendFile {
    public:
        File(FakeAppendFiles& owner, QString path)
            : m_owner(owner)
            , m_path(std::move(path))
        {
        }
        void append(const QByteArray& bytes) override
        {
            m_owner.passHeldDisk();
            if (m_owner.failWrites)
                throw GlintoraError(GlintoraError::DiskFull, QStringLiteral("Disk full"));
            m_owner.contents[m_path] += bytes;
        }
        void sync() override
        {
            m_owner.passHeldDisk();
            ++m_owner.syncs;
            m_owner.synced[m_path] = m_owner.contents.value(m_path);
        }

    private:
        FakeAppendFiles& m_owner;
        QString m_path;
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    std::thread::id m_holder;
    int m_waiting = 0;
};
