// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/remote/ExporterClient.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class Clock;
class QNetworkAccessManager;

class ExporterExchange;

// The exporter clients of all other computers and their network access manager, on the
// network thread: replies and pages are handled there, away from the sampling cycle.
// Everything here runs on that thread; the manager is made there on first use.
class ExporterWorker final : public QObject {
    Q_OBJECT
public:
    // `wakeGui` is called on the network thread when the exchange holds news for the GUI.
    ExporterWorker(const Clock& clock, ExporterExchange& exchange, std::function<void()> wakeGui);
    ~ExporterWorker() override;

    // Asks the computers of the exchange's questions: a computer asked to tell its answer
    // straight away, any other one no sooner than RemoteTiming::MinimumIntervalMs after its
    // last request began. A request in flight is never doubled: its answer is the one asked for.
    void takeQuestions();

private:
    struct Computer {
        std::unique_ptr<ExporterClient> client;
        QTimer due; // the next request, when it was asked for too soon after the last one
        qint64 startedMs = 0;
        bool started = false;
        bool tell = false; // the next answer is news
        ExporterClient::State told = ExporterClient::State::NotAsked;
    };
    Computer& computer(const QString& name);
    void askWhenDue(Computer& c);
    void start(Computer& c);
    void report(Computer& c);

    const Clock& m_clock;
    ExporterExchange& m_exchange;
    std::function<void()> m_wakeGui;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::map<QString, Computer> m_computers;
};
