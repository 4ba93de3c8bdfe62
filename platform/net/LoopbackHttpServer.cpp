/*
 * Serves HTTP on the loopback address. acceptConnections takes each pending socket and routes its
 * readyRead to readFrom, which gathers bytes until the blank line that ends the head, then parses,
 * records and answers the request. The partial head and an "answered" flag are kept as dynamic
 * properties on each socket, so no table of connections is needed. The answer is written with a
 * Content-Length and "Connection: close", and then the socket is closed; a held answer leaves the
 * socket open.
 */
#include "platform/net/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace tavro::net {

namespace {

// How many bytes a head may reach without its closing blank line before the connection is aborted.
constexpr qsizetype maxHead = 64 * 1024;
const QByteArray headEnd = QByteArrayLiteral("\r\n\r\n");

// Splits on LF and trims each line, so both CRLF and bare LF endings work; "GET /a HTTP/1.1" gives
// method "GET" and path "/a". Lines without a colon, or starting with one, are skipped, and a
// repeated header keeps its last value.
HttpServerRequest parseHead(const QByteArray &head)
{
    HttpServerRequest request;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    return request;
}

QByteArray formatAnswer(const HttpServerAnswer &answer)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
    for (const auto &[name, value] : answer.headers)
        out += name + ": " + value + "\r\n";
    // Content-Length is always computed from the body, so a responder never sets it.
    out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + answer.body;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Responder responder, QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_responder(std::move(responder))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::acceptConnections);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

bool LoopbackHttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

QString LoopbackHttpServer::errorString() const
{
    return m_server->errorString();
}

QByteArray LoopbackHttpServer::baseUrl() const
{
    return "http://127.0.0.1:" + QByteArray::number(port());
}

void LoopbackHttpServer::acceptConnections()
{
    // Loops because a single newConnection signal can stand for several queued sockets.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Parenting to the server ties any socket still open, such as a held one, to the server's
        // lifetime.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket *socket)
{
    // Once a socket has been answered, any later bytes are read and dropped, so each connection
    // yields one request.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // Data may arrive in pieces, so the head read so far is stored on the socket between calls.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf(headEnd);
    if (end < 0) {
        if (head.size() > maxHead)
            socket->abort();
        else
            socket->setProperty("head", head);
        return;
    }
    // The body of a GET is empty and ignored; only the head decides the answer.
    const HttpServerRequest request = parseHead(head.left(end));
    // Marked and recorded before the responder runs, so the request is already in requests() when
    // requestReceived and the responder see it.
    socket->setProperty("answered", true);
    m_requests.append(request);
    emit requestReceived(request);
    // Without a responder, the default answer is 200 OK with an empty body.
    const HttpServerAnswer answer = m_responder ? m_responder(request) : HttpServerAnswer{};
    if (answer.hold)
        return;
    socket->write(formatAnswer(answer));
    // Closes once written, as the Connection header promised; disconnected then deletes the
    // socket.
    socket->disconnectFromHost();
}

} // namespace tavro::net
