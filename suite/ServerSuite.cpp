#include "suite/ServerSuite.h"

#include "suite/Scripts.h"
#include "suite/ServerDataCopy.h"
#include "suite/ServerSchema.h"
#include "suite/SuiteDatabase.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QUrl>
#include <QUrlQuery>

#include <mutex>

using namespace Qt::StringLiterals;

namespace tavro::suite {

namespace {

// The comment on schema TAVRO that the last step of the making writes: a database with it
// holds the whole suite.
const QString kSuiteMark = u"tavro-suite 1"_s;

// Sessions making the suite at once take turns on this lock; the second then finds it made.
const QString kMakingLock = u"SELECT PG_ADVISORY_XACT_LOCK(7283460002)"_s;
// Making the suite takes seconds, more than a session waits for a row: a second session
// starting meanwhile waits this long for it.
const QString kMakingWait = u"SET LOCAL lock_timeout = '120s'"_s;

enum class Contents { Empty, Suite, Other };

QVariant single(db::Connection &connection, const QString &sql)
{
    auto query = connection.prepare(sql);
    return query->step() ? query->value(0) : QVariant();
}

Contents contents(db::Connection &connection)
{
    const QVariant mark = single(connection,
                                 u"SELECT OBJ_DESCRIPTION(OID, 'pg_namespace') FROM PG_NAMESPACE"
                                 " WHERE NSPNAME = 'tavro'"_s);
    if (mark.toString() == kSuiteMark)
        return Contents::Suite;
    // The Oracle functions every session of the engine makes are no one else's tables.
    const QVariant others = single(connection,
                                   u"SELECT COUNT(*) FROM PG_CLASS C"
                                   " JOIN PG_NAMESPACE N ON N.OID = C.RELNAMESPACE"
                                   " WHERE C.RELKIND IN ('r', 'p', 'v', 'm', 'f', 'S')"
                                   " AND N.NSPNAME NOT IN ('pg_catalog', 'information_schema',"
                                   " 'tavro_ora') AND N.NSPNAME NOT LIKE 'pg_toast%'"
                                   " AND N.NSPNAME NOT LIKE 'pg_temp%'"_s);
    return others.toLongLong() > 0 ? Contents::Other : Contents::Empty;
}

QString databaseName(const QString &uri)
{
    const QString path = QUrl(uri).path().mid(1);
    return path.isEmpty() ? u"padrão"_s : path;
}

// The suite's schemas as the server's catalog names them, for an IN list.
QString suiteSchemaNames()
{
    QStringList names;
    for (const QString &schema : schemas())
        names << u'\'' + schema.toLower() + u'\'';
    return names.join(u", ");
}

// The suite's routines, known to the dialect by their Oracle names: a server function
// schema.package__routine is schema.package.routine. A volatile one changes its session
// (the stable and immutable ones only read), and a query around a user's text may not
// call it.
void registerRoutines(db::PgConnection &connection)
{
    auto routines = connection.prepare(
        u"SELECT N.NSPNAME, P.PRONAME, P.PROVOLATILE FROM PG_PROC P JOIN PG_NAMESPACE N"
        " ON N.OID = P.PRONAMESPACE WHERE N.NSPNAME IN (%1)"_s.arg(suiteSchemaNames()));
    while (routines->step()) {
        QString name = routines->value(1).toString().toUpper();
        name.replace(u"__"_s, u"."_s);
        const bool changes = routines->value(2).toString() == u"v"_s;
        connection.addRoutine(routines->value(0).toString().toUpper() + u'.' + name,
                              changes ? db::RoutineEffect::Changes : db::RoutineEffect::PureRead);
    }
}

void setUpSession(db::PgConnection &connection)
{
    QStringList path = schemas();
    path << u"PUBLIC"_s;
    connection.executeScript(u"SET search_path TO "_s + path.join(u", "));
    // Bound values (the role's password among them) stay out of a server log that records
    // statements, when the login may say so; otherwise it is the server's setting.
    connection.executeScript(u"SELECT SET_CONFIG('log_parameter_max_length', '0', FALSE)"
                             " WHERE HAS_PARAMETER_PRIVILEGE('log_parameter_max_length', 'SET')"_s);
}

void runAll(db::PgConnection &connection, const QStringList &statements)
{
    for (const QString &sql : statements)
        connection.executeScript(sql);
}

// The role's password as the installation sets it, kept as a salted digest; without one
// the role is not password-protected, as on the embedded engine.
void storeRolePassword(db::Connection &connection)
{
    const QString password = Settings::value(u"TAVRO_ROLE_PASSWORD"_s, u"database/role_password"_s);
    if (password.isEmpty())
        return;
    auto insert = connection.prepare(
        u"INSERT INTO TAVRO.SENHA_ROLE (ROLE, SAL, RESUMO)"
        " SELECT 'TAVRO_USER', SAL, SHA256(SAL || CONVERT_TO($1, 'UTF8'))"
        " FROM (SELECT DECODE(MD5(GEN_RANDOM_UUID()::TEXT), 'hex') AS SAL) S"_s);
    insert->bind(1, password);
    insert->step();
}

// The embedded database the server's suite is made from: the same scripts, the same rows.
std::unique_ptr<db::SqliteConnection> demoImage()
{
    // Sessions may be opened on several threads; the engine's registry is set up once.
    static std::once_flag installed;
    std::call_once(installed, &install);
    auto image = openInMemory();
    createSchema(*image);
    loadDemoData(*image);
    return image;
}

// Whether this session made it (false: another made it meanwhile).
bool makeSuite(db::PgConnection &connection, const QString &uri)
{
    auto image = demoImage();
    const db::PgDialect &dialect = connection.pgDialect();
    db::TransactionGuard transaction(connection, db::TransactionGuard::Mode::Own);
    connection.executeScript(kMakingWait);
    connection.executeScript(kMakingLock);
    switch (contents(connection)) {
    case Contents::Suite:
        return false; // made by another session meanwhile
    case Contents::Other:
        throw Error(u"O banco de dados %1 já contém outras tabelas e não é um banco do Tavro; "
                    "nada foi criado."_s.arg(databaseName(uri)));
    case Contents::Empty:
        break;
    }
    for (const QString &schema : schemas())
        connection.executeScript(u"CREATE SCHEMA IF NOT EXISTS "_s + schema);
    runAll(connection, detail::serverStatements(detail::script(u"schema.sql"_s), dialect));
    try {
        connection.executeScript(detail::script(u"server/routines.sql"_s));
    } catch (const DatabaseError &error) {
        if (!error.message().contains(u"plperl"))
            throw;
        throw DatabaseError(u"O servidor não tem a linguagem PL/Perl, em que as rotinas do "
                            "Tavro guardam o estado da sessão (no Debian, o pacote "
                            "postgresql-plperl-15): %1"_s.arg(error.message()));
    }
    runAll(connection, detail::serverStatements(detail::script(u"session.sql"_s), dialect));
    // Inserted through the view, a hand-over row belongs to the session that wrote it.
    connection.executeScript(u"ALTER TABLE TAVRO.TAVRO_SESSION_ROW ALTER COLUMN SESSION_ID"
                             " SET DEFAULT TAVRO.TAVRO_SESSION_ID()"_s);
    runAll(connection, detail::serverStatements(detail::script(u"plans.sql"_s), dialect));
    runAll(connection, detail::sequences(*image));
    detail::copyTables(*image, connection, false);
    runAll(connection, detail::foreignKeys(*image));
    storeRolePassword(connection);
    connection.executeScript(u"ANALYZE"_s);
    connection.executeScript(u"COMMENT ON SCHEMA TAVRO IS '%1'"_s.arg(kSuiteMark));
    transaction.commit();
    return true;
}

// The suite's foreign keys as "table name definition", to drop and make again.
QStringList foreignKeyDefinitions(db::Connection &connection)
{
    auto keys = connection.prepare(
        u"SELECT C.CONRELID::REGCLASS::TEXT || ' ' || QUOTE_IDENT(C.CONNAME) || ' '"
        " || PG_GET_CONSTRAINTDEF(C.OID) FROM PG_CONSTRAINT C"
        " JOIN PG_NAMESPACE N ON N.OID = C.CONNAMESPACE"
        " WHERE C.CONTYPE = 'f' AND N.NSPNAME IN (%1) ORDER BY C.OID"_s.arg(suiteSchemaNames()));
    QStringList definitions;
    while (keys->step())
        definitions << keys->value(0).toString();
    return definitions;
}

std::unique_ptr<db::PgConnection> connect(const QString &uri)
{
    const QString password = Settings::value(u"TAVRO_DB_PASSWORD"_s, u"database/password"_s);
    auto connection = db::PgConnection::open(uri, password.toUtf8());
    setUpSession(*connection);
    return connection;
}

} // namespace

bool isServerLocation(const QString &location)
{
    return db::PgConnection::isUri(location);
}

QString shownLocation(const QString &location)
{
    if (!isServerLocation(location))
        return location;
    QUrl url(location);
    url.setPassword(QString());
    QUrlQuery query(url);
    query.removeAllQueryItems(u"password"_s);
    url.setQuery(query);
    return url.toString();
}

std::unique_ptr<db::PgConnection> openServerDatabase(const QString &uri, bool *made)
{
    auto connection = connect(uri);
    const bool makes = contents(*connection) != Contents::Suite && makeSuite(*connection, uri);
    if (made)
        *made = makes;
    registerRoutines(*connection);
    return connection;
}

bool isServerSuiteCreated(const QString &uri)
{
    return contents(*connect(uri)) == Contents::Suite;
}

void addServerLargeDemoData(db::PgConnection &connection,
                            const LargeDemoSizes &sizes,
                            const LargeDemoProgress &progress)
{
    auto image = demoImage();
    addLargeDemoData(*image, sizes);
    db::TransactionGuard transaction(connection, db::TransactionGuard::Mode::Own);
    // Rows go in table by table, a child before its parent at times, and checking a million
    // references one by one takes longer than checking them at once: the foreign keys are
    // set aside and made again when the rows are in, each checked by one join.
    const QStringList keys = foreignKeyDefinitions(connection);
    for (const QString &key : keys)
        connection.executeScript(
            u"ALTER TABLE %1 DROP CONSTRAINT %2"_s.arg(key.section(u' ', 0, 0),
                                                       key.section(u' ', 1, 1)));
    detail::copyTables(*image, connection, true, [&](const detail::TableCopy &copy) {
        if (!progress || copy.rows == 0)
            return;
        const qlonglong after = single(connection, u"SELECT COUNT(*) FROM "_s + copy.table)
                                    .toLongLong();
        progress({copy.table, after - copy.rows, after, copy.milliseconds});
    });
    // The sequences continue after the rows the image's sequences gave.
    for (const QString &schema : schemas()) {
        auto rows = image->prepare(
            u"SELECT NAME, LAST_VALUE FROM \"%1\".ORA_SEQUENCE WHERE LAST_VALUE > 0"_s.arg(schema));
        while (rows->step()) {
            auto advance = connection.prepare(
                u"SELECT SETVAL($1, GREATEST($2::BIGINT, (SELECT LAST_VALUE FROM %1.%2)))"_s
                    .arg(schema, rows->value(0).toString()));
            advance->bind(1, schema + u'.' + rows->value(0).toString());
            advance->bind(2, rows->value(1));
            advance->step();
        }
    }
    for (const QString &key : keys)
        connection.executeScript(u"ALTER TABLE %1 ADD CONSTRAINT %2"_s.arg(key.section(u' ', 0, 0),
                                                                           key.section(u' ', 1)));
    connection.executeScript(u"ANALYZE"_s);
    transaction.commit();
}

} // namespace tavro::suite
