// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExporterClient.h"

#include "platform/Clock.h"
#include "platform/RemoteTiming.h"
#include "platform/remote/Gunzip.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

namespace {
// What Go's HTTP server answers to a plain request on a TLS port.
const QByteArray PlainOnTlsPort("Client sent an HTTP request to an HTTPS server.");

// Only the collectors whose families are read: a fifth of node_exporter's page, and a fifth of
// its work answering. The time collector gives the exporter's clock the rates run on.
QUrlQuery onlyWhatIsRead(ExporterKind kind)
{
    QUrlQuery query;
    if (kind == ExporterKind::Windows) {
        query.addQueryItem(QStringLiteral("collect[]"), QStringLiteral("logical_disk"));
        return query;
    }
    for (const char* collector : {"diskstats", "filesystem", "time"})
        query.addQueryItem(QStringLiteral("collect[]"), QString::fromLatin1(collector));
    return query;
}

bool sameButSizes(const ExportedVolume& a, const ExportedVolume& b)
{
    return a.identity == b.identity && a.mountPoint == b.mountPoint && a.device == b.device &&
           a.fileSystem == b.fileSystem && a.label == b.label && a.counterKey == b.counterKey &&
           a.wholeDisk == b.wholeDisk;
}

bool sameLayout(const ExporterSnapshot& a, const ExporterSnapshot& b)
{
    // Same kind and the same volumes in the same order, compared pairwise; with different volume
    // counts the four-iterator std::equal answers false.
    return a.kind == b.kind && std::equal(a.volumes.begin(), a.volumes.end(), b.volumes.begin(),
                                          b.volumes.end(), sameButSizes);
}
} // namespace

ExporterClient::ExporterClient(const QString& computer, QNetworkAccessManager& network,
                               const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_computer(computer)
    , m_address(ComputerAddress::parse(computer))
    , m_network(network)
    , m_clock(clock)
{
    // One shot per request: start() arms it and onFinished() stops it.
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(RemoteTiming::DeadlineMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        // Like a refused connection: the next candidate port still gets its turn.
        m_overdue = true;
        // abort() makes the reply finish, so onFinished() reports the overdue time and may go on
        // to the next port.
        m_reply->abort();
    });
}

ExporterClient::~ExporterClient()
{
    // Disconnected before the abort, so that the reply's finished() reaches no slot of an object
    // being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void ExporterClient::lookUp()
{
    // A request already in flight will answer by itself; starting a second would replace m_reply.
    if (busy())
        return;
    if (!m_address.isValid()) {
        // Answers come later, as they do from the network.
        QMetaObject::invokeMethod(
            this,
            [this] {
                fail(QStringLiteral("%1 is not a computer name (\\\\HOST or \\\\HOST:PORT)")
                         .arg(m_computer));
            },
            Qt::QueuedConnection);
        return;
    }
    // Until some port has answered, each look-up begins again at the first candidate. After that
    // it stays on the port that answered.
    if (!m_portKnown)
        m_port = 0;
    start();
}

void ExporterClient::start()
{
    // Reset for every request, including the ones onFinished() starts again for HTTPS, for the
    // whole page or for the next port.
    m_body.clear();
    m_abortReason.clear();
    m_overdue = false;
    QUrl url;
    url.setScheme(m_https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_address.host);
    url.setPort(m_address.ports.at(m_port));
    url.setPath(QStringLiteral("/metrics"));
    // Once the filter is refused it stays off, because m_wholePage is only ever set to true.
    m_filtered = !m_wholePage;
    if (m_filtered) {
        ExporterKind kind = m_report.snapshot.kind;
        // Until a page says which exporter answers, the port tells.
        if (kind == ExporterKind::Unknown)
            kind = url.port() == ComputerAddress::WindowsExporterPort ? ExporterKind::Windows
                                                                      : ExporterKind::Linux;
        url.setQuery(onlyWhatIsRead(kind));
    }
    QNetworkRequest request(url);
    // Exporters answer in place; a redirect could lead anywhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setRawHeader("Accept", "text/plain;version=0.0.4");
    // Unpacked here rather than by the toolkit, so that the size limit holds for what it
    // unpacks to as well.
    request.setRawHeader("Accept-Encoding", "gzip");
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &ExporterClient::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ExporterClient::onFinished);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // A Content-Length over the limit ends the request before the body is read. A missing
        // header reads as 0 and passes.
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > MaximumBytes)
            abortWith(QStringLiteral("the answer would be larger than 4 MiB"));
    });
    m_deadline.start();
}

void ExporterClient::abortWith(const QString& reason)
{
    // The first reason wins; an abort already pending ignores any later one.
    if (!m_reply || !m_abortReason.isEmpty())
        return;
    m_abortReason = reason;
    m_reply->abort();
}

void ExporterClient::onReadyRead()
{
    if (!m_reply || !m_abortReason.isEmpty())
        return;
    // Reads at most one byte beyond the limit, enough to see it was passed without holding more.
    // E.g. with exactly 4 MiB held, one byte is read and the size becomes MaximumBytes + 1.
    m_body += m_reply->read(MaximumBytes + 1 - m_body.size());
    if (m_body.size() > MaximumBytes)
        abortWith(QStringLiteral("the answer is larger than 4 MiB"));
}

void ExporterClient::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    // Cleared first, so busy() is false by the time fail(), accept() or start() runs below.
    m_reply = nullptr;
    m_deadline.stop();
    // deleteLater keeps the reply readable for the rest of this method.
    reply->deleteLater();
    reply->disconnect(this);
    if (!m_abortReason.isEmpty()) {
        fail(m_abortReason);
        return;
    }
    // Collects what the reply still buffers, under the same one-byte-over limit.
    if (reply->isOpen() && m_body.size() <= MaximumBytes)
        m_body += reply->read(MaximumBytes + 1 - m_body.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A plain request reached a TLS port, so the same port is asked again over HTTPS.
    if (!m_https && status == 400 && m_body.contains(PlainOnTlsPort)) {
        m_https = true;
        start();
        return;
    }
    // An exporter too old or too different to filter says so with a status; it is asked for
    // its whole page from then on.
    if (m_filtered && status == 400) {
        m_wholePage = true;
        start();
        return;
    }
    // A status of 0 means no HTTP answer came at all, as with a refused connection or the
    // deadline's abort.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        QString reason = reply->errorString();
        // An HTTP status takes precedence over the overdue note, which takes precedence over Qt's
        // error text.
        if (status != 0 && status != 200)
            reason = QStringLiteral("%1 answered HTTP status %2")
                         .arg(reply->url().toString(QUrl::RemoveUserInfo))
                         .arg(status);
        else if (m_overdue)
            reason = QStringLiteral("%1 did not answer within %2 s")
                         .arg(reply->url().toString(QUrl::RemoveUserInfo))
                         .arg(RemoteTiming::DeadlineMs / 1000);
        // Until a port has answered, the next candidate is tried straight away.
        if (!m_portKnown && m_port + 1 < m_address.ports.size()) {
            // E.g. "\\box" with nothing on 9100: the refusal moves m_port to 1, and 9182 is asked
            // next.
            ++m_port;
            // HTTPS found on one port is not assumed on the next.
            m_https = false;
            start();
            return;
        }
        fail(reason);
        return;
    }
    // The final read above can take the body one byte over the limit without an abort.
    if (m_body.size() > MaximumBytes) {
        fail(QStringLiteral("the answer is larger than 4 MiB"));
        return;
    }
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (encoding == "gzip") {
        QString error;
        // Unpacked under the same MaximumBytes limit; any failure's reason comes back in error.
        std::optional<QByteArray> page = Gunzip::unpack(m_body, MaximumBytes, &error);
        if (!page) {
            fail(error);
            return;
        }
        m_body = std::move(*page);
    } else if (!encoding.isEmpty() && encoding != "identity") {
        fail(QStringLiteral("the answer is packed as %1, which was not asked for")
                 .arg(QString::fromLatin1(encoding)));
        return;
    }
    accept(m_body);
}

void ExporterClient::accept(const QByteArray& body)
{
    QString error;
    ExporterSnapshot snapshot = ExporterPage::read(body, &error);
    m_body.clear();
    if (!error.isEmpty()) {
        fail(QStringLiteral("the exporter's page could not be read: %1").arg(error));
        return;
    }
    // Once set, this stays true, so later failures never move to another port.
    m_portKnown = true;
    const bool exporterClock = snapshot.sampleTime.has_value();
    // Exporter time and local time cannot be compared, so the rates start over whenever the clock
    // in use changes.
    if (exporterClock != m_exporterClock)
        m_report.rates.clear();
    m_exporterClock = exporterClock;
    m_report.rates.update(snapshot.totals,
                          exporterClock ? *snapshot.sampleTime : m_clock.monotonicMs() / 1000.0);
    // The first page always counts as a new layout.
    if (m_report.pages == 0 || !sameLayout(snapshot, m_report.snapshot))
        ++m_report.layouts;
    m_report.snapshot = std::move(snapshot);
    m_report.state = State::Answering;
    m_report.lastFailure.clear();
    ++m_report.pages;
    Q_EMIT answered();
}

void ExporterClient::fail(const QString& reason)
{
    m_body.clear();
    m_report.state = State::NotAnswering;
    // Totals from before the silence would make up a rate over all of it.
    m_report.rates.clear();
    m_report.lastFailure = QStringLiteral("%1: %2").arg(m_computer, reason);
    Q_EMIT answered();
}
