/*
 * Turns the suite's SQLite schema scripts and its embedded image into statements a PostgreSQL
 * server runs. serverStatements splits a script into statements and drops those only the embedded
 * engine needs. It rewrites each remaining statement and hands it to the dialect, which may return
 * several. foreignKeys and sequences read the embedded image's catalog and its ORA_SEQUENCE rows
 * rather than the scripts, so the caller runs them against an image that is already made. Both
 * walk schemas() in order.
 */
#include "suite/ServerSchema.h"

#include "suite/CrossReferences.h"
#include "suite/SuiteDatabase.h"

#include "platform/db/OracleSql.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/postgresql/PgDialect.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tavro::suite::detail {

namespace {

using db::SqlToken;

// The script's statements, comments dropped; a trigger's body (BEGIN ... END;) stays in
// its statement.
QStringList scriptStatements(const QString &script)
{
    QStringList statements;
    QString statement;
    // inTrigger marks a CREATE TRIGGER statement and inBody its BEGIN ... END block; a semicolon
    // ends the statement only outside a body.
    bool inTrigger = false;
    bool inBody = false;
    for (const SqlToken &token : db::tokenizeSql(script)) {
        if (token.type == SqlToken::Type::Comment)
            continue;
        // The first significant token of a new statement clears the trigger mark left by the
        // statement before it.
        if (token.isSignificant() && statement.trimmed().isEmpty())
            inTrigger = false;
        // TRIGGER starts a trigger only when the text so far is exactly CREATE, so a statement
        // such as CREATE TEMP TRIGGER is not marked.
        if (token.isWord(u"TRIGGER")
            && statement.trimmed().compare(u"CREATE"_s, Qt::CaseInsensitive) == 0)
            inTrigger = true;
        if (inTrigger && token.isWord(u"BEGIN"))
            inBody = true;
        if (inBody && token.isWord(u"END"))
            inBody = false;
        // For example, CREATE TRIGGER T ... BEGIN UPDATE X SET A = 1; END; yields one statement:
        // the inner semicolon falls inside the body and the one after END closes it. The closing
        // semicolon itself is not kept.
        if (token.isSymbol(u";") && !inBody) {
            if (!statement.trimmed().isEmpty())
                statements << statement.trimmed();
            statement.clear();
            continue;
        }
        statement += token.text;
    }
    // A last statement with no closing semicolon is still kept.
    if (!statement.trimmed().isEmpty())
        statements << statement.trimmed();
    return statements;
}

// Statements arrive trimmed, so ^ meets the statement's first word; any mention of sqlite_
// anywhere in the text leaves the whole statement out.
bool leftOut(const QString &statement)
{
    static const QRegularExpression
        embeddedOnly(u"^CREATE\\s+TABLE\\s+\\w+\\.ORA_SEQUENCE\\b|^CREATE\\s+TRIGGER\\b|^ANALYZE\\b"
                     "|\\bsqlite_"_s,
                     QRegularExpression::CaseInsensitiveOption);
    return embeddedOnly.match(statement).hasMatch();
}

QString serverText(QString statement)
{
    // A table of the embedded engine's main file (DUAL) belongs to TAVRO.
    static const QRegularExpression unqualifiedTable(u"^(CREATE\\s+TABLE\\s+)(\\w+)(\\s*\\()"_s,
                                                     QRegularExpression::CaseInsensitiveOption);
    // Only an unqualified name directly followed by ( matches. In CREATE TABLE TAVRO_FIS.X ( the
    // dot stops \w+ before the parenthesis, so a qualified table stays as it is, while CREATE
    // TABLE DUAL ( becomes CREATE TABLE TAVRO.DUAL (.
    statement.replace(unqualifiedTable, u"\\1TAVRO.\\2\\3"_s);
    static const QRegularExpression inlineReference(u"\\s+REFERENCES\\s+\\w+\\s*\\(\\s*\\w+\\s*\\)"_s,
                                                    QRegularExpression::CaseInsensitiveOption);
    // An inline REFERENCES to an unqualified table and one column is cut out together with the
    // whitespace before it; the key comes back through foreignKeys().
    statement.remove(inlineReference);
    static const QRegularExpression localNow(u"DEFAULT\\s*\\(\\s*strftime\\s*\\([^)]*\\)\\s*\\)"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    // [^)]* stops at the first closing parenthesis, so this rewrites a strftime default only when
    // its arguments hold no parentheses.
    statement.replace(localNow, u"DEFAULT LOCALTIMESTAMP(0)"_s);
    return statement;
}

// Names of the ordinary tables of one attached schema, sorted by name, with SQLite's own sqlite_
// tables excluded; schema is inserted as a quoted identifier.
QStringList tables(db::SqliteConnection &image, const QString &schema)
{
    QStringList names;
    auto query = image.prepare(u"SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite_%' ORDER BY name"_s.arg(schema));
    while (query->step())
        names << query->value(0).toString();
    return names;
}

} // namespace

QStringList serverStatements(const QString &script, const db::PgDialect &dialect)
{
    QStringList statements;
    for (const QString &statement : scriptStatements(script)) {
        if (leftOut(statement))
            continue;
        // One statement may translate into several server statements, which keep their order.
        for (const db::TranslatedStatement &translated :
             dialect.translate(serverText(statement)).statements)
            statements << translated.sql;
    }
    return statements;
}

QStringList foreignKeys(db::SqliteConnection &image)
{
    // DEFERRABLE INITIALLY IMMEDIATE checks at each statement unless a transaction sets the
    // constraints deferred.
    const QString constraint = u"ALTER TABLE %1.%2 ADD %3FOREIGN KEY (%4) REFERENCES %5.%6 (%7) "
                               "DEFERRABLE INITIALLY IMMEDIATE"_s;
    QStringList statements;
    for (const QString &schema : schemas()) {
        for (const QString &table : tables(image, schema)) {
            auto keys = image.prepare(
                u"SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list('%1', '%2')"_s
                    .arg(table, schema));
            while (keys->step())
                statements << constraint.arg(schema,
                                             table,
                                             QString(),
                                             keys->value(1).toString(),
                                             schema,
                                             keys->value(0).toString(),
                                             keys->value(2).toString());
        }
    }
    // Cross-schema references come from crossReferences() and keep their own constraint names.
    for (const CrossReference &r : crossReferences())
        statements << constraint.arg(r.childSchema,
                                     r.childTable,
                                     u"CONSTRAINT %1 "_s.arg(r.name),
                                     r.childColumn,
                                     r.parentSchema,
                                     r.parentTable,
                                     r.parentColumn);
    return statements;
}

QStringList sequences(db::SqliteConnection &image)
{
    QStringList statements;
    for (const QString &schema : schemas()) {
        auto rows = image.prepare(
            u"SELECT NAME, LAST_VALUE, INCREMENT_BY FROM \"%1\".ORA_SEQUENCE ORDER BY NAME"_s.arg(
                schema));
        while (rows->step()) {
            const qlonglong last = rows->value(1).toLongLong();
            const qlonglong step = rows->value(2).toLongLong();
            // With LAST_VALUE 41 and INCREMENT_BY 1 this gives START WITH 42 and MINVALUE 0. With
            // LAST_VALUE -10 it gives START WITH -9 and MINVALUE -9, the lower of 0 and the start.
            // The chained arg calls fill %3, %4 and %5 in turn, each taking the lowest placeholder
            // left.
            statements << u"CREATE SEQUENCE %1.%2 INCREMENT BY %3 MINVALUE %4 START WITH %5"_s
                              .arg(schema, rows->value(0).toString())
                              .arg(step)
                              .arg(qMin<qlonglong>(0, last + step))
                              .arg(last + step);
        }
    }
    return statements;
}

} // namespace tavro::suite::detail
