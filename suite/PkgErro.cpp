// TAVRO.PKG_ERRO.MENSAGEM_ERRO: the user's wording of a raw database error.

#include "suite/RoutineCall.h"
#include "suite/Routines.h"

#include "platform/db/sqlite/SqliteConnection.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace tavro::suite::detail {

namespace {

// MENSAGEM with \1 to \9 replaced by the groups of the pattern's match.
QString withGroups(const QString &message, const QRegularExpressionMatch &match)
{
    QString result;
    result.reserve(message.size());
    // Only a backslash followed by a digit 1 to 9 is replaced; "\0" and a backslash before
    // anything else are kept as written. For example, "Campo \1 obrigatório" with group 1 "NOME"
    // gives "Campo NOME obrigatório", and "\12" gives group 1 followed by a literal "2". A group
    // the pattern does not have gives empty text.
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message.at(i);
        if (c == u'\\' && i + 1 < message.size() && message.at(i + 1).isDigit()
            && message.at(i + 1) != u'0') {
            result += match.captured(message.at(i + 1).digitValue());
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

// The text a suite procedure raised with RAISE_APPLICATION_ERROR (ORA-20000 to
// ORA-20999), without the error code and the lines of the call stack under it.
QString applicationMessage(const QString &raw)
{
    // The capture is lazy, so it stops at the first following ORA-nnnnn code or at the end.
    // DotMatchesEverything lets the message run over several lines. The expression is compiled
    // once and then reused.
    static const QRegularExpression pattern(QStringLiteral(
                                                "ORA-20\\d{3}: *(.*?)(?:\\s*ORA-\\d{5}|$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(raw);
    // No match yields an empty string, which wording takes to mean "no application message".
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString wording(sqlite3 *db, const QString &raw)
{
    // Patterns are tried in ORDEM order and the first that matches wins. A stored pattern that
    // fails to compile is skipped rather than failing the call.
    InnerStatement patterns(db,
                            "SELECT PADRAO, MENSAGEM FROM TAVRO.MENSAGEM_ERRO"
                            " ORDER BY ORDEM");
    while (patterns.next()) {
        const QRegularExpression pattern(patterns.value(0).toString());
        if (!pattern.isValid())
            continue;
        const QRegularExpressionMatch match = pattern.match(raw);
        if (match.hasMatch())
            return withGroups(patterns.value(1).toString(), match);
    }
    // With no table pattern matching, the text of a RAISE_APPLICATION_ERROR is used, and otherwise
    // the raw error comes back unchanged.
    const QString application = applicationMessage(raw);
    return application.isEmpty() ? raw : application;
}

void mensagemErro(sqlite3_context *context, int, sqlite3_value **argv)
{
    runRoutine(context, [&] {
        const QVariant raw = argument(argv[0]);
        if (raw.isNull())
            return QVariant();
        return QVariant(wording(connectionOf(context), raw.toString()));
    });
}

} // namespace

void registerPkgErro(db::SqliteConnection &connection)
{
    using Effect = db::SqliteConnection::RoutineEffect;
    connection.createRoutine(QStringLiteral("TAVRO.PKG_ERRO.MENSAGEM_ERRO"),
                             1,
                             &mensagemErro,
                             nullptr,
                             Effect::PureRead);
}

} // namespace tavro::suite::detail
