// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DiskCounters.h"

#include <QHash>
#include <QList>

#include <optional>

// Disk counters laid out by a test: rows per kind, values that the next refresh publishes,
// failures to inject, and a record of what was opened, listed, watched and refreshed.
class FakeDiskCounters final : public DiskCounters {
public:
    struct Row {
        QString name; // empty: the listing has an entry without a name here
        ByteCounts counts;
    };
    struct Failure {
        int code;
        QString text;
    };
    struct Watch {
        const CounterSource* source;
        CounterSource::Handle handle;
        QString computer;
        QString name;
        CounterKind kind;
    };

    std::unique_ptr<CounterSource> open(const QString& computer) override;

    QList<Row>& rows(CounterKind kind);
    const Row* find(CounterKind kind, const QString& name) const;
    // Sets the values the next refresh hands out, rates measured over `overMs`; adds the row
    // when missing.
    void set(CounterKind kind, const QString& name, double read, double written, qint64 overMs = 0);
    void set(CounterKind kind, const QString& name, const ByteCounts& counts);
    // What `handle` of `source` watches; null when nothing.
    const Watch* watchOf(const CounterSource* source, CounterSource::Handle handle) const;
    // Calls every waking source's wake-up, as their threads do when the counters move.
    void wake() const;

    QList<Row> volumes;                  // CounterKind::VolumeRate
    QList<Row> disks;                    // CounterKind::DiskTotal
    QHash<QString, Failure> unreachable; // by computer ("\\PC")
    std::optional<Failure> namesFailure;
    std::optional<Failure> watchFailure;
    QStringList opened;        // computers, one entry per open()
    QList<CounterKind> listed; // names() calls
    QList<Watch> watches;
    int refreshes = 0;    // source refreshes (one per computer per cycle)
    int wakeAsks = 0;     // wakeOnChange() calls, answered yes or no
    QStringList wakeless; // computers whose sources cannot wake
    QHash<const CounterSource*, std::function<void()>> waking; // sources asked to wake, and how
};
