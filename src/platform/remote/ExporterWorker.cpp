// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExporterWorker.h"

#include "platform/Clock.h"
#include "platform/RemoteTiming.h"
#include "platform/remote/ExporterExchange.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <utility>

ExporterWorker::ExporterWorker(const Clock& clock, ExporterExchange& exchange,
                               std::function<void()> wakeGui)
    : m_clock(clock)
    , m_exchange(exchange)
    , m_wakeGui(std::move(wakeGui))
{
}

ExporterWorker::~ExporterWorker()
{
    // The clients abort their requests while the manager still exists.
    m_computers.clear();
}

void ExporterWorker::takeQuestions()
{
    // A question with tell set keeps that flag until the next report, so that answer counts as
    // news even when its state is unchanged.
    for (const ExporterExchange::Question& q : m_exchange.takeQuestions()) {
        Computer& c = computer(q.computer);
        if (q.tell) {
            c.tell = true;
            start(c);
        } else {
            askWhenDue(c);
        }
    }
}

void ExporterWorker::askWhenDue(Computer& c)
{
    // A request in flight or a timer already set answers this question too; nothing more is
    // queued.
    if (c.client->busy() || c.due.isActive())
        return;
    // Time still to wait; negative once the interval is over. Example: last start at 1000 ms, now
    // 1400 ms and an interval of 1000 ms leave 600 ms for the timer.
    const qint64 wait = c.startedMs + RemoteTiming::MinimumIntervalMs - m_clock.monotonicMs();
    // A computer never asked before starts at once: started stays false until start() runs.
    if (c.started && wait > 0) {
        c.due.start(int(wait));
        return;
    }
    start(c);
}

void ExporterWorker::start(Computer& c)
{
    // Guards the tell path as well, which calls here without askWhenDue's checks.
    if (c.client->busy())
        return;
    c.started = true;
    c.startedMs = m_clock.monotonicMs();
    c.client->lookUp();
}

// Entries are never removed while the worker lives, and std::map keeps their addresses fixed,
// which the lambdas capturing &c below depend on.
ExporterWorker::Computer& ExporterWorker::computer(const QString& name)
{
    auto it = m_computers.find(name);
    if (it != m_computers.end())
        return it->second;
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        // Exporters sit on the computers' own network: no proxy stands between.
        m_network->setProxy(QNetworkProxy::NoProxy);
        // Finished replies are left to whoever handles them instead of being deleted by the
        // manager.
        m_network->setAutoDeleteReplies(false);
    }
    Computer& c = m_computers[name];
    c.client = std::make_unique<ExporterClient>(name, *m_network, m_clock);
    connect(c.client.get(), &ExporterClient::answered, this, [this, &c] { report(c); });
    c.due.setSingleShot(true);
    connect(&c.due, &QTimer::timeout, this, [this, &c] { askWhenDue(c); });
    return c;
}

void ExporterWorker::report(Computer& c)
{
    const ExporterClient& client = *c.client;
    // Pages that say what the last one said wait for the GUI thread's next poll.
    const bool news = std::exchange(c.tell, false) || client.report().state != c.told;
    c.told = client.report().state;
    // The GUI is woken only when the exchange answers true.
    if (m_exchange.report(client.computer(), client.report(), news))
        m_wakeGui();
}
