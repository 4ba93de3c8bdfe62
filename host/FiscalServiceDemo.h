#pragma once

#include "platform/net/LoopbackHttpServer.h"

#include <QString>

// The fiscal web service as the demo database expects it: the benefit codes of the demo's
// state (MS) for GET <path>MS, an empty list for any other state, and 401 without the
// right basic authentication. Listens on the loopback address only.
class FiscalServiceDemo
{
public:
    // The address the demo configuration names (http://127.0.0.1:8089).
    static constexpr quint16 demoPort = 8089;

    FiscalServiceDemo(QString path, QString user, QString password);

    // The answer to one request.
    tavro::net::HttpServerAnswer answer(const tavro::net::HttpServerRequest &request) const;
    // The body of the codes of a state.
    static QByteArray codesOf(const QString &uf);

    bool listen(quint16 port = demoPort);
    tavro::net::LoopbackHttpServer &server() { return m_server; }

private:
    QByteArray m_path;
    QByteArray m_authorization;
    tavro::net::LoopbackHttpServer m_server;
};

// The installation's service user and password; the demo's when none is set yet: user
// "demo" and a random password, stored in the user's settings file (readable by its
// owner only), never in the code.
void ensureFiscalServiceCredentials();
