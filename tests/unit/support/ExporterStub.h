// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// A tiny exporter on a loopback address: answers every "GET /metrics" with the page it is
// given (HTTP/1.1, connections kept open), or stays silent, or answers with another status,
// or sends the head and then lets the page trickle out a byte at a time.
// It listens on 127.0.0.0/8 only; asked for any other address it refuses to start.
class ExporterStub : public QObject {
public:
    explicit ExporterStub(QObject* parent = nullptr)
        : QObject(parent)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0)
    {
        if (!address.isLoopback())
            return false;
        return m_server.listen(address, port);
    }
    quint16 port() const { return m_server.serverPort(); }
    QHostAddress address() const { return m_server.serverAddress(); }
    // "\\127.0.0.1:PORT"
    QString computer() const
    {
        return QStringLiteral("\\\\%1:%2").arg(address().toString()).arg(port());
    }
    void close()
    {
        m_server.close();
        for (QTcpSocket* s : m_server.findChildren<QTcpSocket*>())
            s->abort();
    }

    // The page of every answer; `page` wins when set.
    QByteArray body;
    std::function<QByteArray()> page;
    int status = 200;
    bool silent = false;
    // When above 0, the page goes out one byte per this many milliseconds after the head.
    int trickleMs = 0;
    // Sent as the answer's Content-Encoding, with the page as it is.
    QByteArray contentEncoding;
    // Answers 400 to a request with a query, as node_exporter does to a collector it lacks.
    bool refusesFilters = false;
    // Every request's head, and the first bytes of every connection.
    QList<QByteArray> requests;
    QList<QByteArray> connectionStarts;

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_server);
            auto* pending = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, socket, [pending] { delete pending; });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, pending] {
                const bool first = pending->isEmpty() && socket->property("seen").isNull();
                *pending += socket->readAll();
                if (first) {
                    socket->setProperty("seen", true);
                    connectionStarts.append(pending->left(8));
                }
                // Bounded: a request head is never this long.
                if (pending->size() > 65536) {
                    socket->abort();
                    return;
                }
                for (qsizetype end; (end = pending->indexOf("\r\n\r\n")) >= 0;) {
                    const QByteArray head = pending->left(end);
                    pending->remove(0, end + 4);
                    requests.append(head);
                    answer(*socket, head);
                }
            });
        }
    }

    void answer(QTcpSocket& socket, const QByteArray& head)
    {
        if (silent)
            return;
        const bool refused = refusesFilters && head.left(head.indexOf('\n')).contains('?');
        const QByteArray content = refused ? QByteArray("missing collector\n")
                                   : page  ? page()
                                           : body;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(refused ? 400 : status) + " X\r\n";
        reply += "Content-Type: text/plain; version=0.0.4\r\n";
        if (!contentEncoding.isEmpty() && !refused)
            reply += "Content-Encoding: " + contentEncoding + "\r\n";
        reply += "Content-Length: " + QByteArray::number(content.size()) + "\r\n\r\n";
        if (trickleMs <= 0 || content.isEmpty()) {
            socket.write(reply + content);
            return;
        }
        socket.write(reply);
        // The timer goes with the connection.
        auto* drip = new QTimer(&socket);
        QObject::connect(drip, &QTimer::timeout, &socket,
                         [&socket, drip, rest = content]() mutable {
                             socket.write(rest.left(1));
                             rest.remove(0, 1);
                             if (rest.isEmpty())
                                 drip->deleteLater();
                         });
        drip->start(trickleMs);
    }

    QTcpServer m_server;
};
