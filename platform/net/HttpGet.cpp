/*
 * Runs one HTTP GET at a time with Basic credentials and a time limit, follows redirects only
 * within the first request's origin, and reports the outcome once through finished. start aborts
 * any call in flight, builds a fresh network manager and connects the reply's redirected and
 * finished signals. cancel, a refused redirect and the timer each record why they ended the call
 * before aborting it. onFinished reads that recorded ending first; only when none was recorded
 * does it classify the reply by its status and network error.
 */
#include "platform/net/HttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tavro::net {

namespace {

int portOf(const QUrl &url)
{
    // A URL with no port takes its scheme's default, so an https URL without a port and one naming
    // 443 count as the same origin.
    return url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    // Scheme and host are compared case-insensitively; a change of scheme, host or port makes
    // another origin, so a redirect from https to http is refused.
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

} // namespace

HttpGet::HttpGet(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &HttpGet::onTimeout);
}

HttpGet::~HttpGet()
{
    if (m_reply) {
        // Disconnecting first keeps the abort from calling onFinished on an object that is being
        // destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void HttpGet::start(const HttpGetRequest &request)
{
    // Any call in flight is aborted as cancelled before the state below is cleared for the new
    // call.
    cancel();
    m_result = {};
    m_ending = Ending::None;
    m_origin = request.url;
    // A fresh manager per call: no connection, cookie or credential of an earlier call
    // is used again.
    m_manager = std::make_unique<QNetworkAccessManager>();
    // Under this policy a redirect is followed only after onRedirected emits redirectAllowed.
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);

    QNetworkRequest http(request.url);
    http.setMaximumRedirectsAllowed(maxRedirects);
    // The header carries the user and password joined by a colon and encoded in Base64.
    const QByteArray credentials = (request.user + u':' + request.password).toUtf8();
    http.setRawHeader("Authorization", "Basic " + credentials.toBase64());
    if (!request.contentType.isEmpty())
        http.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    m_reply = m_manager->sendCustomRequest(http, "GET", QByteArray());
    connect(m_reply, &QNetworkReply::redirected, this, &HttpGet::onRedirected);
    connect(m_reply, &QNetworkReply::finished, this, &HttpGet::onFinished);
    // The timer is started once here and stopped only in onFinished, so the time limit covers the
    // whole call, redirects included.
    m_timer->start(request.timeout);
}

void HttpGet::cancel()
{
    if (!m_reply)
        return;
    // The ending is set before the abort, because the abort leads to onFinished, which reads it.
    m_ending = Ending::Cancelled;
    m_reply->abort();
}

void HttpGet::onRedirected(const QUrl &target)
{
    // The credentials go only where the first request went.
    if (sameOrigin(m_origin, target)) {
        emit m_reply->redirectAllowed();
        return;
    }
    // A redirect to any other origin ends the call as a refused redirect.
    m_ending = Ending::RedirectRefused;
    m_reply->abort();
}

void HttpGet::onTimeout()
{
    if (!m_reply)
        return;
    // A reply that has not finished within request.timeout milliseconds is aborted and reported as
    // a transport failure.
    m_ending = Ending::Timeout;
    m_reply->abort();
}

void HttpGet::onFinished()
{
    m_timer->stop();
    // m_reply is cleared before the result is built, so a later cancel or timeout finds no reply;
    // deleteLater is used because the reply is still emitting its signal.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();

    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    result.body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    // A redirect error carries the 3xx status of the redirect itself, so it does not count as an
    // answer from the service.
    const bool answered = result.status > 0 && error != QNetworkReply::TooManyRedirectsError
                          && error != QNetworkReply::InsecureRedirectError;
    // A recorded ending takes precedence: a timeout gives Transport with its own message, whatever
    // status the aborted reply holds.
    switch (m_ending) {
    case Ending::Cancelled:
        result.outcome = HttpResult::Outcome::Cancelled;
        break;
    case Ending::Timeout:
        result.outcome = HttpResult::Outcome::Transport;
        result.transportError = tr("O serviço não respondeu no tempo limite.");
        break;
    case Ending::RedirectRefused:
        result.outcome = HttpResult::Outcome::Transport;
        result.transportError = tr("Redirecionamento recusado: o serviço indicou outro "
                                   "endereço.");
        break;
    case Ending::None:
        if (answered && result.status >= 200 && result.status < 300
            && error == QNetworkReply::NoError) {
            result.outcome = HttpResult::Outcome::Ok;
        } else if (answered && (result.status < 200 || result.status >= 300)) {
            result.outcome = HttpResult::Outcome::Refused;
        } else {
            result.outcome = HttpResult::Outcome::Transport;
            result.transportError = reply->errorString();
        }
        break;
    }
    m_result = std::move(result);
    // The result is stored before the signal is emitted, so a connected slot can read it.
    emit finished();
}

} // namespace tavro::net
