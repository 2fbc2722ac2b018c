#pragma once

#include "platform/remote/ExporterClient.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class Clock;
class QNetworkAccessManager;

// What a computer's client knew when its last request ended: the GUI thread keeps a copy,
// so that reading it never waits for the network thread.
struct ExporterReport {
    ExporterClient::State state = ExporterClient::State::NotAsked;
    ExporterSnapshot snapshot;
    ByteRates rates;
    quint64 pages = 0;
    QString lastFailure;
};

// The exporter clients of all other computers and their network access manager, on the
// network thread: replies and pages are handled there, away from the sampling cycle.
// Everything here runs on that thread; the manager is made there on first use.
class ExporterWorker final : public QObject {
    Q_OBJECT
public:
    // `report` is called on the network thread whenever a computer's request ended.
    using Reporter = std::function<void(const QString& computer, const ExporterReport& report)>;

    ExporterWorker(const Clock& clock, Reporter report);
    ~ExporterWorker() override;

    // Asks the computer now unless its request is in flight.
    void lookUp(const QString& computer);

private:
    ExporterClient& client(const QString& computer);

    const Clock& m_clock;
    Reporter m_report;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::map<QString, std::unique_ptr<ExporterClient>> m_clients;
};
