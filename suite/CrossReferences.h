#pragma once

#include <QString>

#include <vector>

namespace tavro::db {
class SqliteConnection;
}

namespace tavro::suite {

// A reference from a column of one schema's table to the key of a table in another
// schema. SQLite checks foreign keys only inside one file, so the schema script declares
// these as comments, in Oracle's words, inside the child table:
//   -- CONSTRAINT FK_NAME FOREIGN KEY (COLUMN) REFERENCES SCHEMA.TABLE (KEY)
struct CrossReference
{
    QString name; // the constraint's name, without its schema (the child's)
    QString childSchema;
    QString childTable;
    QString childColumn;
    QString parentSchema;
    QString parentTable;
    QString parentColumn;

    QString qualifiedName() const { return childSchema + u'.' + name; }
};

// The cross-schema references declared in a schema script, in the order written.
std::vector<CrossReference> parseCrossReferences(const QString &schemaScript);

// Those of the suite's schema.
const std::vector<CrossReference> &crossReferences();

namespace detail {

// Creates on the connection the triggers that enforce every cross-schema reference whose
// two tables exist: a parent key others refer to cannot be deleted or changed (ORA-02292),
// a child cannot name a key that does not exist (ORA-02291). They are temporary triggers,
// as only those may read another schema's file, so each session creates its own and
// existing databases get them too. Idempotent.
void enforceCrossReferences(db::SqliteConnection &connection);

} // namespace detail
} // namespace tavro::suite
