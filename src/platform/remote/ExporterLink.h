#pragma once

#include "platform/remote/ExporterWorker.h"

#include <functional>

class Clock;

// The GUI thread's side of one computer's exporter client: what its last request ended with,
// and requests handed to the network thread. Nothing here waits.
class ExporterLink {
public:
    using State = ExporterClient::State;
    using Asker = std::function<void(const QString& computer)>;

    ExporterLink(QString computer, const Clock& clock, Asker ask);

    // Asks again unless it was asked less than ExporterClient::MinimumIntervalMs ago; a
    // request still in flight on the network thread is not doubled.
    void poll();
    // Asks again now unless a request is in flight.
    void lookUp();
    void take(ExporterReport report) { m_report = std::move(report); }

    State state() const { return m_report.state; }
    const QString& computer() const { return m_computer; }
    // The last good page; empty before the first one.
    const ExporterSnapshot& snapshot() const { return m_report.snapshot; }
    const ByteRates& rates() const { return m_report.rates; }
    // Counts good pages: sources see whether anything new came.
    quint64 pages() const { return m_report.pages; }
    // Why the last request failed; empty after a good page.
    const QString& lastFailure() const { return m_report.lastFailure; }

private:
    QString m_computer;
    const Clock& m_clock;
    Asker m_ask;
    ExporterReport m_report;
    qint64 m_askedMs = 0;
    bool m_asked = false;
};
