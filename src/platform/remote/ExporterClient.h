// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/RemoteVolumes.h"
#include "platform/remote/ByteRates.h"
#include "platform/remote/ComputerAddress.h"
#include "platform/remote/ExporterPage.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class Clock;
class QNetworkAccessManager;
class QNetworkReply;

// What a computer's client knew when its last request ended. The GUI thread keeps a copy, so
// that reading it never waits for the network thread.
struct ExporterReport {
    // Whether the computer answers: the same three states its drives are reported in.
    RemoteVolumes::Reach state = RemoteVolumes::Reach::NotAsked;
    // The last good page; empty before the first one.
    ExporterSnapshot snapshot;
    ByteRates rates;
    // Counts good pages: sources see whether anything new came.
    quint64 pages = 0;
    // Counts the pages whose volumes differ from the page before in more than their sizes:
    // between two such pages, only the sizes, totals and rates move.
    quint64 layouts = 0;
    // Why the last request failed; empty after a good page.
    QString lastFailure;
};

// The exporter of one computer, asked over HTTP without ever waiting for it: one request in
// flight at a time, a time limit for each whole answer, a size limit per answer. What the last good
// page said is kept until a later page replaces it; the rates go to 0 while the computer
// does not answer.
class ExporterClient final : public QObject {
    Q_OBJECT
public:
    using State = RemoteVolumes::Reach;

    static constexpr qint64 MaximumBytes = 4 * 1024 * 1024;

    ExporterClient(const QString& computer, QNetworkAccessManager& network, const Clock& clock,
                   QObject* parent = nullptr);
    ~ExporterClient() override;

    // Asks again now unless a request is in flight.
    void lookUp();
    bool busy() const { return !m_reply.isNull(); }

    const QString& computer() const { return m_computer; }
    const ExporterReport& report() const { return m_report; }

Q_SIGNALS:
    // A request ended with a good page or for good with a failure (after every port and
    // the switch to HTTPS were tried).
    void answered();

private:
    void start();
    void onReadyRead();
    void onFinished();
    void accept(const QByteArray& body);
    void fail(const QString& reason);
    void abortWith(const QString& reason);

    QString m_computer;
    ComputerAddress m_address;
    QNetworkAccessManager& m_network;
    const Clock& m_clock;
    QPointer<QNetworkReply> m_reply;
    // Ends the request when the whole answer has not come in time: an idle limit alone lets
    // an exporter that sends a byte now and then hold the request, and the computer's
    // lights, for as long as it likes.
    QTimer m_deadline;
    bool m_overdue = false;
    QByteArray m_body;
    QString m_abortReason;
    qsizetype m_port = 0; // index into m_address.ports
    bool m_portKnown = false;
    bool m_https = false;
    bool m_filtered = false;      // the request in flight asks only for the families read
    bool m_wholePage = false;     // the exporter refused the filter
    bool m_exporterClock = false; // the rates run on the exporter's clock
    ExporterReport m_report;
};
