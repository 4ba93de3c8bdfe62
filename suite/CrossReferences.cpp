/*
 * Finds the cross-schema foreign keys declared as comments in the schema script and enforces them
 * with temporary triggers. parseCrossReferences walks the script line by line. It gathers the
 * comment text of each CREATE TABLE block and hands it to addDeclared when the block's closing
 * line is reached. crossReferences parses the bundled schema.sql once and keeps the result.
 * enforceCrossReferences keeps only the references whose two tables exist on the connection and
 * runs one script with four triggers for each.
 */
#include "suite/CrossReferences.h"

#include "suite/Scripts.h"

#include "platform/db/sqlite/SqliteConnection.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tavro::suite {

namespace {

void addDeclared(const QString &schema,
                 const QString &table,
                 const QString &comments,
                 std::vector<CrossReference> &references)
{
    // Expects a schema-qualified parent table and one column on each side; the captured names are
    // upper-cased. Example: "constraint fk_a foreign key (cod) references tavro.empresa (codigo)"
    // inside TAVRO_FIN.CEP gives {FK_A, TAVRO_FIN, CEP, COD, TAVRO, EMPRESA, CODIGO}.
    static const QRegularExpression
        declaration(QStringLiteral(
                        "CONSTRAINT\\s+(\\w+)\\s+FOREIGN\\s+KEY\\s*\\(\\s*(\\w+)\\s*\\)\\s*"
                        "REFERENCES\\s+(\\w+)\\.(\\w+)\\s*\\(\\s*(\\w+)\\s*\\)"),
                    QRegularExpression::CaseInsensitiveOption);
    // globalMatch finds every declaration in the block's comment text, so one table may declare
    // several references.
    for (const QRegularExpressionMatch &match : declaration.globalMatch(comments)) {
        references.push_back({match.captured(1).toUpper(),
                              schema,
                              table,
                              match.captured(2).toUpper(),
                              match.captured(3).toUpper(),
                              match.captured(4).toUpper(),
                              match.captured(5).toUpper()});
    }
}

bool tableExists(db::SqliteConnection &connection, const QString &schema, const QString &table)
{
    // A schema not attached to the connection counts as absent, and no query is tried on it.
    if (!connection.schemas().contains(schema, Qt::CaseInsensitive))
        return false;
    auto statement = connection.prepare(
        QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type = 'table' "
                       "AND upper(name) = ?1")
            .arg(schema));
    // The name is compared with upper(name), so it must arrive upper-cased, as
    // parseCrossReferences gives it.
    statement->bind(1, table);
    return statement->step();
}

QString quoted(QString text)
{
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// One trigger: the message is raised when the condition holds for the row.
QString trigger(const CrossReference &reference,
                const QString &kind,
                const QString &event,
                const QString &table,
                const QString &condition,
                const QString &message)
{
    // Trigger names join the child schema, the constraint name and the kind, so IF NOT EXISTS
    // makes a repeated call create nothing new.
    return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS \"%1__%2__%3\" %4 ON %5 "
                          "FOR EACH ROW WHEN %6 BEGIN SELECT RAISE(ABORT, %7); END;\n")
        .arg(reference.childSchema, reference.name, kind, event, table, condition, quoted(message));
}

QString triggers(const CrossReference &r)
{
    const QString parent = r.parentSchema + u'.' + r.parentTable;
    const QString child = r.childSchema + u'.' + r.childTable;
    // For the parent-side triggers: some child row still holds the old key value.
    const QString childFound = QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = OLD.%3)")
                                   .arg(child, r.childColumn, r.parentColumn);
    // For the child-side triggers: a NULL child value is let through, and any other value must
    // exist as a parent key.
    const QString parentMissing
        = QStringLiteral("NEW.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 WHERE %3 = NEW.%1)")
              .arg(r.childColumn, parent, r.parentColumn);
    const QString childRecordFound
        = QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found")
              .arg(r.qualifiedName());
    const QString parentKeyNotFound
        = QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent key not found")
              .arg(r.qualifiedName());
    // PD and PU keep a parent key that is still referenced from being deleted or changed; CI and
    // CU keep a child from naming a missing key. PU uses IS NOT, so an update that keeps the same
    // key, NULL included, passes.
    return trigger(r, u"PD"_s, u"BEFORE DELETE"_s, parent, childFound, childRecordFound)
           + trigger(r,
                     u"PU"_s,
                     QStringLiteral("BEFORE UPDATE OF ") + r.parentColumn,
                     parent,
                     QStringLiteral("NEW.%1 IS NOT OLD.%1 AND ").arg(r.parentColumn) + childFound,
                     childRecordFound)
           + trigger(r, u"CI"_s, u"BEFORE INSERT"_s, child, parentMissing, parentKeyNotFound)
           + trigger(r,
                     u"CU"_s,
                     QStringLiteral("BEFORE UPDATE OF ") + r.childColumn,
                     child,
                     parentMissing,
                     parentKeyNotFound);
}

} // namespace

std::vector<CrossReference> parseCrossReferences(const QString &schemaScript)
{
    static const QRegularExpression createTable(QStringLiteral(
                                                    "^\\s*CREATE\\s+TABLE\\s+(\\w+)\\.(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tableEnd(QStringLiteral("^\\s*\\)\\s*;"));
    std::vector<CrossReference> references;
    QString schema;
    QString table;
    QString comments;
    // Lines outside a CREATE TABLE block are skipped because table is empty there.
    for (const QString &line : schemaScript.split(u'\n')) {
        const QRegularExpressionMatch start = createTable.match(line);
        if (start.hasMatch()) {
            schema = start.captured(1).toUpper();
            table = start.captured(2).toUpper();
            // Comments are reset at each CREATE TABLE, so text from one block never reaches
            // another.
            comments.clear();
            continue;
        }
        if (table.isEmpty())
            continue;
        const qsizetype comment = line.indexOf(QStringLiteral("--"));
        // Everything after -- is kept, joined by spaces, so one declaration may span several
        // comment lines.
        if (comment >= 0)
            comments += line.mid(comment + 2) + u' ';
        // The closing line's own comment is added before this check, so a declaration written
        // there still counts.
        if (tableEnd.match(line).hasMatch()) {
            addDeclared(schema, table, comments, references);
            table.clear();
        }
    }
    return references;
}

const std::vector<CrossReference> &crossReferences()
{
    // A function-local static: parsed on first use and kept for the rest of the process.
    static const std::vector<CrossReference> references = parseCrossReferences(
        detail::script(QStringLiteral("schema.sql")));
    return references;
}

namespace detail {

void enforceCrossReferences(db::SqliteConnection &connection)
{
    QString script;
    for (const CrossReference &reference : crossReferences()) {
        // A reference is skipped unless both of its tables exist, so a database lacking either
        // table still opens.
        if (tableExists(connection, reference.childSchema, reference.childTable)
            && tableExists(connection, reference.parentSchema, reference.parentTable))
            script += triggers(reference);
    }
    // All triggers are run as one script, and nothing is run when no reference qualifies.
    if (!script.isEmpty())
        connection.executeScript(script);
}

} // namespace detail
} // namespace tavro::suite
