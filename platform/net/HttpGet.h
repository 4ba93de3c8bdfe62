#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace tavro::net {

// One GET and what it asks for. The user name and password travel in an
// "Authorization: Basic" header only, never in the address.
struct HttpGetRequest
{
    QUrl url;
    QString user;
    QString password;
    QByteArray contentType; // sent with an empty body; none when empty
    std::chrono::milliseconds timeout{30000};
};

struct HttpResult
{
    enum class Outcome {
        Ok,        // a status within 2xx
        Refused,   // the server answered with any other status
        Transport, // no answer: connection, TLS, timeout, a redirect refused or looping
        Cancelled,
    };

    Outcome outcome = Outcome::Transport;
    int status = 0; // the HTTP status when the server answered
    QString reason; // its reason phrase
    QByteArray body;
    QString transportError; // Outcome::Transport: what went wrong, for the user
};

// A GET on a fresh network access manager: nothing of an earlier call (cookies,
// cached credentials, connections) is reused. Redirects are followed only to the same
// scheme, host and port, at most maxRedirects times; certificates are always checked.
// The call ends by itself: answered, failed, timed out or cancelled, finished() comes
// exactly once.
class HttpGet : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxRedirects = 5;

    explicit HttpGet(QObject *parent = nullptr);
    ~HttpGet() override;

    void start(const HttpGetRequest &request);
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }
    const HttpResult &result() const { return m_result; }

signals:
    void finished();

private:
    void onRedirected(const QUrl &target);
    void onFinished();
    void onTimeout();

    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply *m_reply = nullptr; // the call running, owned by m_manager
    QTimer *m_timer;
    QUrl m_origin;
    HttpResult m_result;
    // Why the call was ended from here, when it was: the reply then only says "aborted".
    enum class Ending { None, Timeout, RedirectRefused, Cancelled } m_ending = Ending::None;
};

} // namespace tavro::net
