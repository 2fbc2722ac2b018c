// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// How often and for how long other computers are asked. The network thread, the sampling
// cycle, the letters' store and the command line's --list all keep to these, so a change here
// is a change everywhere.
namespace RemoteTiming {
// A computer is asked no more often than this, whatever the refresh speed.
constexpr qint64 MinimumIntervalMs = 250;
// The whole answer must come within this, or the request ends.
constexpr int DeadlineMs = 2000;
// Ports tried for a computer named without one: the Linux exporter's, then the Windows one's.
constexpr int CandidatePorts = 2;
// A drive of another computer that answers but is not bound asks for a full refresh at most
// this often: rebuilding on every tick would never let the table rest.
constexpr qint64 UnboundRefreshMs = 10000;
// New letters, labels and file systems reach the settings file at most this often.
constexpr qint64 LetterWriteIntervalMs = 10000;
// --list waits this long for a computer: every candidate port may take its whole deadline.
constexpr int ListWaitMs = CandidatePorts * DeadlineMs + 500;
} // namespace RemoteTiming
