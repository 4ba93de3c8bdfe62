#include "platform/db/ReadOnlyQuery.h"

#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/TransactionGuard.h"

namespace tavro::db {

namespace {

const QString kSavepoint = QStringLiteral("tavro_read_only_query");

QString refusal()
{
    return QStringLiteral("A instrução deve ser uma única consulta que apenas lê os dados.");
}

} // namespace

// A function of the criterion that writes fails at once, instead of its rows being found
// afterwards (or, written into the table being read, feeding the read for ever); one that
// would change the session otherwise is refused before the statement runs.
WritesRefused::WritesRefused(Connection &connection)
    : m_connection(connection)
{
    m_connection.setWritesRefused(true);
}

WritesRefused::~WritesRefused()
{
    try {
        m_connection.setWritesRefused(false);
    } catch (const Error &) {
        // The session stays usable for reading; the next write says why.
    }
}

void checkReadOnlyStatement(Connection &connection, const QString &oracleSql)
{
    const Translation translation = connection.dialect().translate(oracleSql);
    if (translation.statements.size() != 1
        || translation.statements.front().kind != TranslatedStatement::Kind::Sql)
        throw DatabaseError(refusal());
    const WritesRefused refused(connection);
    if (!connection.prepare(translation.statements.front().sql)->isReadOnly())
        throw DatabaseError(refusal());
}

void runReadOnlyQuery(Connection &connection, const QString &oracleSql, const QList<Param> &params)
{
    const Translation translation = connection.dialect().translate(oracleSql);
    if (translation.statements.size() != 1
        || translation.statements.front().kind != TranslatedStatement::Kind::Sql)
        throw DatabaseError(refusal());
    const TranslatedStatement &translated = translation.statements.front();

    // Nothing written and everything rolled back: a list half read on the session is
    // parked for the run, not read to its end.
    const Connection::ReadOnlyWork work(connection);
    // Never released: even a read leaves nothing behind.
    SavepointGuard guard(connection, kSavepoint);
    std::unique_ptr<Statement> statement;
    {
        const WritesRefused refused(connection);
        statement = connection.prepare(translated.sql);
    }
    if (!statement->isReadOnly())
        throw DatabaseError(refusal());
    for (int i = 0; i < translated.parameters.size(); ++i) {
        QVariant value;
        for (const Param &param : params) {
            if (param.name.compare(translated.parameters.at(i), Qt::CaseInsensitive) == 0) {
                value = param.boundValue();
                break;
            }
        }
        statement->bind(i + 1, value);
    }
    {
        const WritesRefused refused(connection);
        statement->step();
    }
    if (!statement->isReadOnly())
        throw DatabaseError(refusal());
    statement.reset();
    guard.rollback();
}

} // namespace tavro::db
