#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace tavro::net {

// A request as the server read it. Header names are kept in lower case.
struct HttpServerRequest
{
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;
};

struct HttpServerAnswer
{
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool hold = false; // never answer: the connection stays open until the server goes
};

// A small HTTP/1.1 server on the loopback address (127.0.0.1) only, for tests and
// demonstrations: every request is recorded and answered by the responder, one request
// per connection. A request whose head passes 64 KB is dropped.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    using Responder = std::function<HttpServerAnswer(const HttpServerRequest &)>;

    explicit LoopbackHttpServer(Responder responder, QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Port 0 takes any free port. False, with errorString(), when it cannot listen.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString errorString() const;
    // "http://127.0.0.1:<port>"
    QByteArray baseUrl() const;

    void setResponder(Responder responder) { m_responder = std::move(responder); }
    const QList<HttpServerRequest> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const tavro::net::HttpServerRequest &request);

private:
    void acceptConnections();
    void readFrom(QTcpSocket *socket);

    QTcpServer *m_server;
    Responder m_responder;
    QList<HttpServerRequest> m_requests;
};

} // namespace tavro::net
