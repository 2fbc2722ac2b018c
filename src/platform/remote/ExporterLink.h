#pragma once

#include "platform/remote/ExporterWorker.h"

#include <functional>

// The GUI thread's side of one computer's exporter client: what its last request ended with,
// and requests handed to the network thread, which keeps them apart in time. Nothing here
// waits.
class ExporterLink {
public:
    using State = ExporterClient::State;
    // Hands a request to the network thread; with `tell`, its answer is news.
    using Asker = std::function<void(const QString& computer, bool tell)>;
    // Brings in the routine pages that came for every computer since the last poll.
    using Collector = std::function<void()>;

    ExporterLink(QString computer, Asker ask, Collector collect);

    // Takes in the pages that came, then asks for the next one unless that is asked already.
    void poll();
    // Asks again now unless a request is in flight; its answer is told by the hub's answered().
    void lookUp();
    void take(ExporterReport report)
    {
        m_report = std::move(report);
        m_asking = false;
    }

    State state() const { return m_report.state; }
    const QString& computer() const { return m_computer; }
    // The last good page; empty before the first one.
    const ExporterSnapshot& snapshot() const { return m_report.snapshot; }
    const ByteRates& rates() const { return m_report.rates; }
    // Counts good pages: sources see whether anything new came.
    quint64 pages() const { return m_report.pages; }
    // Counts the pages whose volumes changed in more than their sizes.
    quint64 layouts() const { return m_report.layouts; }
    // Why the last request failed; empty after a good page.
    const QString& lastFailure() const { return m_report.lastFailure; }

private:
    QString m_computer;
    Asker m_ask;
    Collector m_collect;
    ExporterReport m_report;
    bool m_asking = false; // asked, and no answer taken since
};
