/*
 * Recreates the embedded suite database on a PostgreSQL server. The schema script is split into
 * statements, and the table names in its CREATE TABLE statements are collected; schemas and tables
 * are then made on the server. Each table's columns come from the embedded database's own
 * table_info, passed through the server's dialect. Index statements from schema.sql and plans.sql
 * follow, then every row is loaded with COPY over a plain libpq connection, and ANALYZE runs last.
 */
#include "bench/common/SuiteOnServer.h"

#include "bench/common/PgDirect.h"
#include "platform/core/Errors.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/postgresql/PgCopyText.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/Scripts.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavro::bench {

namespace {

// Cuts only at ';' symbol tokens and joins the other token texts back together. Blank pieces are
// dropped, so "A; ;B;" gives two statements.
QStringList statementsOf(const QString &script)
{
    QStringList statements;
    QString statement;
    for (const db::SqlToken &token : db::tokenizeSql(script)) {
        if (token.isSymbol(u";")) {
            if (!statement.trimmed().isEmpty())
                statements << statement;
            statement.clear();
        } else {
            statement += token.text;
        }
    }
    if (!statement.trimmed().isEmpty())
        statements << statement;
    return statements;
}

// One Oracle statement may translate to several server statements; each runs in turn.
void run(db::PgConnection &to, const QString &oracleSql)
{
    for (const auto &translated : to.dialect().translate(oracleSql).statements)
        to.executeScript(translated.sql);
}

// A value in COPY's text format.
void appendCopyValue(QByteArray &line, const db::Cell &cell)
{
    switch (cell.kind) {
    case db::Cell::Kind::Null:
        line += "\\N";
        return;
    case db::Cell::Kind::Integer:
        line += QByteArray::number(cell.integer);
        return;
    case db::Cell::Kind::Float:
        // 17 significant digits let a double be read back to the same value.
        line += QByteArray::number(cell.real, 'g', 17);
        return;
    case db::Cell::Kind::Blob:
        // COPY's text format treats a backslash as an escape, so the doubled one reaches the
        // server as bytea's \x hex prefix.
        line += "\\\\x" + QByteArray(cell.data, cell.size).toHex();
        return;
    case db::Cell::Kind::Text:
        db::appendCopyText(line, cell.data, cell.size);
        return;
    }
}

// The table's columns as the embedded database declares them (Oracle's types), with its
// key; the schema script's checks and defaults are the embedded engine's own SQL.
QString serverTable(db::SqliteConnection &from, db::PgConnection &to, const QString &table)
{
    // "TAVRO_FIN.CEP" reads table_info of CEP in schema TAVRO_FIN; a name with no dot reads schema
    // main.
    const QString schema = table.contains(u'.') ? table.section(u'.', 0, 0)
                                                : QStringLiteral("main");
    auto columns = from.prepare(
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table.section(u'.', -1)));
    QStringList definitions;
    QStringList key;
    while (columns->step()) {
        const QString name = columns->value(1).toString();
        const QString type = columns->value(2).toString();
        // A column declared without a type is given VARCHAR2(4000) before translation.
        definitions << name + u' ' + (type.isEmpty() ? QStringLiteral("VARCHAR2(4000)") : type);
        // Key columns are listed in column order, not in the order of their key position.
        if (columns->value(5).toInt() > 0)
            key << name;
    }
    if (!key.isEmpty())
        definitions << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(u", "));
    const QString create = QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definitions.join(u", "));
    // Only the first translated statement is kept as the table's definition.
    return to.dialect().translate(create).statements.at(0).sql;
}

bool createsIndex(const QString &statement)
{
    // MultilineOption lets ^ match at the start of any line, so a statement with comment lines
    // before CREATE still counts.
    static const QRegularExpression index(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\b"),
                                          QRegularExpression::MultilineOption);
    return index.match(statement).hasMatch();
}

void copyTable(db::SqliteConnection &from, PlainConnection &to, const QString &table)
{
    auto rows = from.prepare(QStringLiteral("SELECT * FROM %1").arg(table));
    QStringList columns;
    for (int c = 0; c < rows->columnCount(); ++c)
        columns << rows->columnName(c);
    QByteArray data;
    // One cell buffer, sized to the column count, is reused for every row.
    std::vector<db::Cell> cells(size_t(rows->columnCount()));
    while (rows->step()) {
        rows->readCells(cells.data(), int(cells.size()));
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                data += '\t';
            appendCopyValue(data, cells[c]);
        }
        data += '\n';
    }
    // The column list comes from SELECT *, so it names the columns in the same order as each
    // line's values.
    to.copyIn(QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(u", ")), data);
}

} // namespace

void copySuiteToServer(db::SqliteConnection &from, const QString &uri)
{
    const std::unique_ptr<db::PgConnection> server = db::PgConnection::open(uri);
    db::PgConnection &to = *server;
    PlainConnection plain(uri);
    const QString schema = suite::detail::script(QStringLiteral("schema.sql"));
    QStringList tables;
    // Only names made of capital letters, underscores and dots are captured.
    static const QRegularExpression created(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+([A-Z_.]+)"),
                                            QRegularExpression::MultilineOption);
    const QStringList statements = statementsOf(schema);
    for (const QString &statement : statements) {
        const QRegularExpressionMatch match = created.match(statement);
        if (match.hasMatch())
            tables << match.captured(1);
    }
    QStringList schemas;
    for (const QString &table : tables) {
        const QString owner = table.section(u'.', 0, 0);
        // A schema is created once, at the first table that names it.
        if (table.contains(u'.') && !schemas.contains(owner)) {
            schemas << owner;
            to.executeScript(QStringLiteral("CREATE SCHEMA %1").arg(owner));
        }
    }
    for (const QString &table : tables)
        to.executeScript(serverTable(from, to, table));
    for (const QString &statement : statements) {
        if (createsIndex(statement))
            run(to, statement);
    }
    // The indexes the module's statements read through; the statistics are the server's own.
    for (const QString &statement :
         statementsOf(suite::detail::script(QStringLiteral("plans.sql")))) {
        if (createsIndex(statement))
            run(to, statement);
    }
    for (const QString &table : tables)
        copyTable(from, plain, table);
    // Runs after every row is in, so the statistics reflect the loaded data.
    to.executeScript(QStringLiteral("ANALYZE"));
}

} // namespace tavro::bench
