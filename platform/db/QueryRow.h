#pragma once

// The rows a Query holds; shared by the files that make up Query, not by its users.

#include "platform/db/Connection.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/PackedRow.h"
#include "platform/db/Query.h"

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <vector>

namespace tavro::db {

// Binds the values a dialect took out of a statement's text, after its parameters.
inline void bindTranslatedValues(Statement &statement, const TranslatedStatement &translated)
{
    for (int i = 0; i < translated.values.size(); ++i)
        statement.bind(int(translated.parameters.size()) + i + 1, translated.values.at(i));
}

// The columns of the statement last opened, kept for a re-open of the same prepared
// statement (a list refreshed): reading 250 names and types again costs more than
// stepping its first screen.
struct Query::ColumnLayout
{
    QString sql;                          // the engine's text
    const Statement *statement = nullptr; // the prepared statement they were read from
    quint64 generation = 0;               // the statement's columnsGeneration() then
    QStringList names;                    // a repeated name suffixed
    QStringList upperNames;
    std::vector<FieldType> types; // as declared; Unknown for an expression
    QHash<QString, int> indexes;  // by upper-case name
};

// The values of the row being edited or inserted, unpacked.
struct Query::EditBuffer
{
    QList<QVariant> values;
    QBitArray modified; // fields changed in the current edit
};

// The statement of an open data set that still has rows to give.
struct Query::Cursor
{
    Connection *connection = nullptr;
    QString sql; // the engine's text, under which the statement is kept for reuse
    std::unique_ptr<Statement> statement;
    std::vector<FieldType> types;
    PackedRowBuilder builder;
    bool stepping = false;
    // Rows stepped so far. Between two reads the statement is rewound (parked), so that a
    // list the user looks at holds no lock on the database; the next read runs it again
    // and steps past these rows first.
    qint64 stepped = 0;
    bool parked = false;
    // What was bound at open: a parked statement is reset, and bound again to go on.
    QStringList parameterNames;
    QList<Param> params;
    std::unique_ptr<QTimer> parking; // restarted by every read

    // Parks the statement a moment after now, unless it is read again first.
    void scheduleParking();
    // Rewinds the statement now; false while it cannot (stepping, or inside the engine's
    // progress watcher, where it is tried again a moment later).
    bool park();
};

// The statement lines as one text, each ended by a line break.
inline QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

} // namespace tavro::db
