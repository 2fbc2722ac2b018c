// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// How the drives of a computer are counted.
enum class CounterKind {
    VolumeRate, // bytes per second of one volume between the last two refreshes
    DiskTotal,  // running byte totals of the whole disk that a volume lies on
};

struct ByteCounts {
    double read = 0;
    double written = 0;
    // The time each rate was measured over: longer than one refresh after refreshes slept
    // through while the counters moved steadily. 0 where the source does not tell.
    qint64 readOverMs = 0;
    qint64 writtenOverMs = 0;
    // The counter moved in that time but stood still at its end: its light is out.
    bool readStopped = false;
    bool writtenStopped = false;
};

// The disk counters of one computer. Every watched counter is renewed by one refresh().
class CounterSource {
public:
    using Handle = int;

    virtual ~CounterSource() = default;
    // What can be watched, in the source's order: volumes ("C:") for VolumeRate, whole disks
    // with the letters of their volumes ("0 C: D:") for DiskTotal. Throws GlintoraError when
    // the computer cannot be asked.
    virtual QStringList names(CounterKind kind) = 0;
    // Starts renewing the counter of `name`, one of names(kind); throws GlintoraError when
    // there is no such counter.
    virtual Handle watch(const QString& name, CounterKind kind) = 0;
    // Renews every watched counter, reading what the watched counters need and nothing else.
    // Never waits for a slow peer: a remote source publishes the last values it fetched.
    virtual void refresh() = 0;
    // A watched counter's values as of the last refresh(); allocates nothing.
    virtual ByteCounts sample(Handle handle) const = 0;

    // Lets the caller sleep while no light changes. A source that can tell by itself when its
    // counters start or stop moving reads them on a thread of its own, every `intervalMs`
    // while all stands still and a picture interval apart while a counter moves or is shown
    // moving (faster blinking is not seen), and calls `moved` there after a read in which a
    // watched counter started or stopped moving, at most once per picture interval. Until
    // stopWaking(), refresh() takes what that thread's last read found, with rates over the time
    // the counters really moved in. Watching another counter ends the waking. False: this source
    // cannot tell.
    virtual bool wakeOnChange(int /*intervalMs*/, std::function<void()> /*moved*/) { return false; }
    virtual void stopWaking() {}
};

// Opens the counter source of a computer.
class DiskCounters {
public:
    virtual ~DiskCounters() = default;
    // The source of `computer` ("\\HOST"); throws GlintoraError (RemoteMachineNotAvailable)
    // when it cannot be reached.
    virtual std::unique_ptr<CounterSource> open(const QString& computer) = 0;
};
