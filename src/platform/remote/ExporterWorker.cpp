#include "platform/remote/ExporterWorker.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

ExporterWorker::ExporterWorker(const Clock& clock, Reporter report)
    : m_clock(clock)
    , m_report(std::move(report))
{
}

ExporterWorker::~ExporterWorker()
{
    // The clients abort their requests while the manager still exists.
    m_clients.clear();
}

void ExporterWorker::lookUp(const QString& computer)
{
    client(computer).lookUp();
}

ExporterClient& ExporterWorker::client(const QString& computer)
{
    auto it = m_clients.find(computer);
    if (it != m_clients.end())
        return *it->second;
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        // Exporters sit on the computers' own network: no proxy stands between.
        m_network->setProxy(QNetworkProxy::NoProxy);
        m_network->setAutoDeleteReplies(false);
    }
    auto& c = m_clients[computer];
    c = std::make_unique<ExporterClient>(computer, *m_network, m_clock);
    connect(c.get(), &ExporterClient::answered, this, [this, client = c.get()] {
        m_report(client->computer(), {client->state(), client->snapshot(), client->rates(),
                                      client->pages(), client->lastFailure()});
    });
    return *c;
}
