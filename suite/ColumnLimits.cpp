#include "suite/ColumnLimits.h"

#include "platform/db/sqlite/SqliteConnection.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavro::suite::detail {

namespace {

struct Column
{
    QString name;
    QString type;
};

// Wraps an identifier in double quotes, doubling any double quote inside it, so names read from
// the catalogue can be spliced into SQL text.
QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Makes an SQL string literal by doubling embedded single quotes; used for the RAISE messages.
QString literal(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QStringList tablesOf(db::SqliteConnection &connection, const QString &schema)
{
    // Internal sqlite_ tables are left out, and ordering by name fixes the order in which the
    // triggers are created.
    auto query = connection.prepare(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'"
                       " AND name NOT LIKE 'sqlite_%' ORDER BY name")
            .arg(quoted(schema)));
    QStringList tables;
    while (query->step())
        tables << query->value(0).toString();
    return tables;
}

std::vector<Column> columnsOf(db::SqliteConnection &connection,
                              const QString &schema,
                              const QString &table)
{
    auto query = connection.prepare(
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoted(schema), quoted(table)));
    std::vector<Column> columns;
    // In each row of table_info, column 1 is the column's name and column 2 its declared type
    // text.
    while (query->step())
        columns.push_back({query->value(1).toString(), query->value(2).toString()});
    return columns;
}

// The WHEN branches that refuse a value of one column.
QStringList checksOf(const QString &schema, const QString &table, const Column &column)
{
    // Matches VARCHAR, VARCHAR2, NVARCHAR or NVARCHAR2 with a length and an optional CHAR or BYTE,
    // in any case and spacing, and captures the length: "varchar2(30 char)" gives 30.
    static const QRegularExpression
        text(QStringLiteral("^\\s*N?VARCHAR2?\\s*\\(\\s*(\\d+)(?:\\s+(?:CHAR|BYTE))?\\s*\\)\\s*$"),
             QRegularExpression::CaseInsensitiveOption);
    // Matches NUMBER alone, NUMBER(p) or NUMBER(p,s), capturing the precision and the scale when
    // present.
    static const QRegularExpression
        number(QStringLiteral("^\\s*NUMBER\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"),
               QRegularExpression::CaseInsensitiveOption);

    const QString value = QStringLiteral("NEW.") + quoted(column.name);
    const QString where = QStringLiteral("\"%1\".\"%2\".\"%3\"").arg(schema, table, column.name);
    QStringList checks;
    if (const auto match = text.match(column.type); match.hasMatch()) {
        checks << QStringLiteral("WHEN length(%1) > %2 THEN RAISE(ABORT, %3)")
                      .arg(value,
                           match.captured(1),
                           literal(QStringLiteral("ORA-12899: value too large for column %1 "
                                                  "(maximum: %2)")
                                       .arg(where, match.captured(1))));
    } else if (const auto match = number.match(column.type); match.hasMatch()) {
        // Any NUMBER column, with or without precision, refuses a value whose stored type is text.
        checks << QStringLiteral("WHEN typeof(%1) = 'text' THEN RAISE(ABORT, %2)")
                      .arg(value, literal(QStringLiteral("ORA-01722: invalid number")));
        if (!match.captured(1).isEmpty()) {
            // Integer digits allowed are precision minus scale, and a missing scale reads as 0.
            // NUMBER(5,2) gives 3, so abs >= 1e3 refuses 1000 and lets 999.99 through. NUMBER(2,5)
            // gives -3, which is clamped to 0, so any value of 1 or more is refused.
            const int digits = match.captured(1).toInt() - match.captured(2).toInt();
            checks << QStringLiteral("WHEN abs(%1) >= 1e%2 THEN RAISE(ABORT, %3)")
                          .arg(value)
                          .arg(qMax(digits, 0))
                          .arg(literal(QStringLiteral("ORA-01438: value larger than specified "
                                                      "precision allowed for this column")));
        }
    }
    return checks;
}

} // namespace

void addColumnLimits(db::SqliteConnection &connection)
{
    for (const QString &schema : connection.schemas()) {
        for (const QString &table : tablesOf(connection, schema)) {
            QStringList checks;
            for (const Column &column : columnsOf(connection, schema, table))
                checks << checksOf(schema, table, column);
            if (checks.isEmpty())
                continue;
            // A CASE with no ELSE yields NULL when no WHEN holds, so the SELECT passes and the row
            // is written. The first WHEN that holds aborts the statement with its message.
            const QString body = QStringLiteral("BEGIN SELECT CASE %1 END; END")
                                     .arg(checks.join(u' '));
            for (const char *event : {"INSERT", "UPDATE"}) {
                // Each event gets its own trigger, named TG_<table>_LIMITES_<event> and created in
                // the table's own schema.
                connection.executeScript(
                    QStringLiteral("CREATE TRIGGER %1.%2 BEFORE %3 ON %4 %5")
                        .arg(quoted(schema),
                             quoted(QStringLiteral("TG_%1_LIMITES_%2").arg(table, event)),
                             QLatin1String(event),
                             quoted(table),
                             body));
            }
        }
    }
}

} // namespace tavro::suite::detail
