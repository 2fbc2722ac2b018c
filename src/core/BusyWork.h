// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Work that lets events run in its middle: the start-up, a full refresh, a rebuild of the drive
// table, a sampling cycle (through its message boxes and waits). An exit or a rebuild that such
// an event asks for must not land in that middle, where it would save a half-built table or
// wait for a cycle further down the stack; it waits instead, and idle() comes once the
// outermost piece of work has ended.
class BusyWork : public QObject {
    Q_OBJECT
public:
    class Scope {
    public:
        explicit Scope(BusyWork& work)
            : m_work(work)
        {
            ++m_work.m_depth;
        }
        ~Scope()
        {
            if (--m_work.m_depth == 0)
                Q_EMIT m_work.idle();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyWork& m_work;
    };

    bool busy() const { return m_depth > 0; }

Q_SIGNALS:
    // The last scope has closed. Receivers must not throw: it comes from a destructor.
    void idle();

private:
    int m_depth = 0;
};
