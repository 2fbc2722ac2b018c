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

// The exporter of one computer, asked over HTTP without ever waiting for it: one request in
// flight at a time, a time limit for each whole answer, a size limit per answer. What the last good
// page said is kept until a later page replaces it; the rates go to 0 while the computer
// does not answer.
class ExporterClient final : public QObject {
    Q_OBJECT
public:
    // Whether the computer answers: the same three states its drives are reported in.
    using State = RemoteVolumes::Reach;

    static constexpr qint64 MaximumBytes = 4 * 1024 * 1024;

    ExporterClient(const QString& computer, QNetworkAccessManager& network, const Clock& clock,
                   QObject* parent = nullptr);
    ~ExporterClient() override;

    // Asks again now unless a request is in flight.
    void lookUp();
    bool busy() const { return !m_reply.isNull(); }

    State state() const { return m_state; }
    const QString& computer() const { return m_computer; }
    // The last good page; empty before the first one.
    const ExporterSnapshot& snapshot() const { return m_snapshot; }
    const ByteRates& rates() const { return m_rates; }
    // Counts good pages: sources see whether anything new came.
    quint64 pages() const { return m_pages; }
    // Counts the pages whose volumes differ from the page before in more than their sizes:
    // between two such pages, only the sizes, totals and rates move.
    quint64 layouts() const { return m_layouts; }
    // Why the last request failed; empty after a good page.
    const QString& lastFailure() const { return m_lastFailure; }

Q_SIGNALS:
    // A request ended with a good page or for good with a failure (after every port and
    // the switch to HTTPS were tried).
    void answered();
    void failed(const QString& reason);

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
    State m_state = State::NotAsked;
    ExporterSnapshot m_snapshot;
    ByteRates m_rates;
    quint64 m_pages = 0;
    quint64 m_layouts = 0;
    QString m_lastFailure;
};
