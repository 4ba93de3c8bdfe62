#include "platform/db/postgresql/PgHandles.h"

#include "platform/db/postgresql/PgDialect.h"

#include <QHash>
#include <QRegularExpression>

#include <libpq-fe.h>

namespace tavro::db {

void PgConnDeleter::operator()(pg_conn *connection) const
{
    PQfinish(connection);
}

void PgResultDeleter::operator()(pg_result *result) const
{
    PQclear(result);
}

bool pgSucceeded(const pg_result *result)
{
    if (!result)
        return false;
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_SINGLE_TUPLE;
}

DatabaseFailure pgFailure(const QString &sqlState)
{
    static const QHash<QString, DatabaseFailure> exact = {
        {QStringLiteral("23505"), DatabaseFailure::Unique},
        {QStringLiteral("23503"), DatabaseFailure::ForeignKey},
        {QStringLiteral("23502"), DatabaseFailure::NotNull},
        {QStringLiteral("23514"), DatabaseFailure::Check},
        {QStringLiteral("55P03"), DatabaseFailure::Busy}, // lock_not_available
        {QStringLiteral("40P01"), DatabaseFailure::Busy}, // deadlock_detected
        {QStringLiteral("40001"), DatabaseFailure::Busy}, // serialization_failure
        {QStringLiteral("57014"), DatabaseFailure::Interrupted},
        {QStringLiteral("53100"), DatabaseFailure::Full},
        {QStringLiteral("25006"), DatabaseFailure::ReadOnly},
        {QStringLiteral("42501"), DatabaseFailure::ReadOnly}, // insufficient_privilege
        {QStringLiteral("22003"), DatabaseFailure::Overflow},
        {QStringLiteral("22001"), DatabaseFailure::TooBig}, // string_data_right_truncation
        {QStringLiteral("54000"), DatabaseFailure::TooBig},
        {QStringLiteral("XX001"), DatabaseFailure::Corrupt},
        {QStringLiteral("XX002"), DatabaseFailure::Corrupt},
        {QStringLiteral("58030"), DatabaseFailure::InputOutput},
    };
    return exact.value(sqlState, DatabaseFailure::Other);
}

namespace {

// The server quotes the tables, columns and constraints it speaks of as it stores them,
// their letters' case swapped from the module's (PgDialect); they are told as the module
// and Oracle name them: relation "TAVRO_FIS.EMPRESA", not "tavro_fis.empresa". Only where
// the quoted words are names: a syntax error quotes the text it stopped at, a data
// exception the value it refused, and those stay as written.
QString namesAsWritten(const QString &sqlState, const QString &message)
{
    const bool names = (sqlState.startsWith(u"42") && sqlState != u"42601")
                       || sqlState.startsWith(u"23") || sqlState.startsWith(u"3F");
    if (!names)
        return message;
    static const QRegularExpression quoted(QStringLiteral(R"re("([^"]*)")re"));
    QString told;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &name : quoted.globalMatch(message)) {
        told += QStringView(message).mid(from, name.capturedStart(1) - from);
        told += PgDialect::swapCase(name.captured(1));
        from = name.capturedEnd(1);
    }
    return told + message.mid(from);
}

} // namespace

EngineError pgError(const pg_result *result, pg_conn *connection)
{
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary) {
        // No answer from the server (the connection went): libpq's own text.
        const char *text = result ? PQresultErrorMessage(result) : nullptr;
        if (!text || !*text)
            text = PQerrorMessage(connection);
        return EngineError(QString::fromUtf8(text).trimmed(), DatabaseFailure::Other);
    }
    const QString state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    QString message = QStringLiteral("%1 (SQLSTATE %2)")
                          .arg(namesAsWritten(state, QString::fromUtf8(primary)), state);
    if (const char *detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        message += u'\n' + QString::fromUtf8(detail);
    return EngineError(message, pgFailure(state));
}

} // namespace tavro::db
