/*
 * Serves fixed benefit-code JSON as the demo's fiscal web service over a loopback HTTP server. The
 * constructor keeps the path prefix and the expected Authorization value and hands the server a
 * callback into answer, which checks the header, then the method and prefix, and asks codesOf for
 * the state named by the rest of the path. ensureFiscalServiceCredentials fills in settings the
 * service reads.
 */
#include "host/FiscalServiceDemo.h"

#include "platform/core/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

QJsonObject code(
    const char *codigo, const char *cst, const char *inicio, const char *fim, const char *operacao)
{
    // A null pointer becomes JSON null, as for a code with no end of validity or no operation.
    const auto text = [](const char *value) {
        return value ? QJsonValue(QString::fromLatin1(value)) : QJsonValue(QJsonValue::Null);
    };
    return {{QStringLiteral("codigo_beneficio"), text(codigo)},
            {QStringLiteral("uf"), QStringLiteral("MS")},
            {QStringLiteral("cst"), text(cst)},
            {QStringLiteral("inicio_vigencia"), text(inicio)},
            {QStringLiteral("fim_vigencia"), text(fim)},
            {QStringLiteral("data_ultima_atualizacao"), QStringLiteral("2024-06-03T08:00:00")},
            {QStringLiteral("operacao"), text(operacao)}};
}

} // namespace

// The header is built once from user:password in Base64, so answer compares raw bytes; m_server is
// declared last, so path and header are set before its callback can reach them.
FiscalServiceDemo::FiscalServiceDemo(QString path, QString user, QString password)
    : m_path(path.toUtf8())
    , m_authorization("Basic " + (user + u':' + password).toUtf8().toBase64())
    , m_server([this](const tavro::net::HttpServerRequest &request) { return answer(request); })
{}

QByteArray FiscalServiceDemo::codesOf(const QString &uf)
{
    QJsonArray codes;
    // The codes the demo database's cache holds.
    if (uf == u"MS") {
        codes = {code("MS800001", "020", "2019-04-01T00:00:00", nullptr, "A"),
                 code("MS800010", "020", "2019-04-01T00:00:00", nullptr, "I"),
                 code("MS810003", "040", "2019-04-01T00:00:00", "2023-12-31T00:00:00", "I"),
                 code("MS810007", "040", "2024-01-01T00:00:00", nullptr, "I"),
                 code("MS810004", "040", "2019-04-01T00:00:00", nullptr, "F"),
                 code("MS820001", "051", "2019-04-01T00:00:00", nullptr, "A"),
                 code("MS890001", "090", "2020-01-01T00:00:00", nullptr, nullptr)};
    }
    // "result" holds one element: the array of the codes.
    QJsonArray result;
    // Appending an array nests it: the body is {"result":[[...]]}, and any state but MS gives
    // {"result":[[]]}.
    result.append(codes);
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), result}}).toJson();
}

tavro::net::HttpServerAnswer FiscalServiceDemo::answer(
    const tavro::net::HttpServerRequest &request) const
{
    using tavro::net::HttpServerAnswer;
    // Checked before the path, so a wrong password gets 401 even for an unknown resource.
    if (request.headers.value("authorization") != m_authorization)
        return {401, "Unauthorized", "Usuário ou senha inválidos.", {}};
    if (request.method != "GET" || !request.path.startsWith(m_path))
        return {404, "Not Found", "Recurso não encontrado.", {}};
    // The state is whatever follows the prefix: with prefix /a/ the path /a/MS gives MS, while
    // /a/MS/x gives MS/x, which matches no state and returns the empty list.
    const QString uf = QString::fromUtf8(request.path.mid(m_path.size()));
    return {200, "OK", codesOf(uf), {{"Content-Type", "application/json; charset=utf-8"}}};
}

bool FiscalServiceDemo::listen(quint16 port)
{
    return m_server.listen(port);
}

void ensureFiscalServiceCredentials()
{
    using tavro::Settings;
    if (Settings::value(QStringLiteral("TAVRO_FISCAL_WS_USER"), QStringLiteral("fiscal_ws/user"))
            .isEmpty())
        Settings::setValue(QStringLiteral("fiscal_ws/user"), QStringLiteral("demo"));
    // The user default was applied on its own above; an existing password is kept as it is.
    if (!Settings::value(QStringLiteral("TAVRO_FISCAL_WS_PASSWORD"),
                         QStringLiteral("fiscal_ws/password"))
             .isEmpty())
        return;
    // Sixteen random bytes, filled as four 32-bit words, stored as 32 hexadecimal characters.
    QByteArray password(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(password.data()), 4);
    Settings::setValue(QStringLiteral("fiscal_ws/password"), QString::fromLatin1(password.toHex()));
}
