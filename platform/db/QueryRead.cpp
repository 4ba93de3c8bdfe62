/*
 * Opens a Query's single statement into typed fields and packed rows, then moves the current row
 * over them. open translates the text, prepares a reusable statement and reuses the previous
 * ColumnLayout when the same prepared statement and text come back. It then reads a first batch of
 * 50 rows and keeps the Cursor only while more rows remain. Fields are either taken back from
 * m_closedFields or built anew, and settings kept by upper-case name are applied to them. Every
 * move goes through moveTo, which reads rows on demand through fetchUpTo and fires the scroll
 * events; first, last, next and prior set the bof and eof flags after it.
 */
#include "platform/db/Query.h"

#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/QueryRow.h"

#include <algorithm>

// Reading: opening the statement into typed rows, finding fields, moving among rows.

namespace tavro::db {

namespace {

// A screen of a grid: what opening reads before anything is shown.
constexpr int kFirstBatchRows = 50;

} // namespace

// --- open ----------------------------------------------------------------------------

std::unique_ptr<Query::ColumnLayout> Query::readLayout(const Statement &statement,
                                                       const QString &engineSql)
{
    auto layout = std::make_unique<ColumnLayout>();
    layout->sql = engineSql;
    layout->statement = &statement;
    // The generation is recorded so that open can tell, after stepping, whether the statement's
    // columns changed.
    layout->generation = statement.columnsGeneration();
    const int columns = statement.columnCount();
    layout->types.assign(size_t(columns), FieldType::Unknown);
    for (int c = 0; c < columns; ++c) {
        layout->types[size_t(c)] = fieldTypeFromDeclaration(statement.declaredType(c));
        // A repeated column name gets a suffix, so every field can be found by name.
        QString name = statement.columnName(c);
        // Names are compared in upper case. Two columns named ID become ID and ID_1, and if ID_1
        // is already taken by an earlier column, the second ID becomes ID_2.
        for (int n = 1; layout->indexes.contains(name.toUpper()); ++n)
            name = statement.columnName(c) + u'_' + QString::number(n);
        layout->upperNames << name.toUpper();
        layout->indexes.insert(layout->upperNames.last(), c);
        layout->names << name;
    }
    return layout;
}

void Query::open()
{
    // Opening a set that is already open does nothing at all, not even the beforeOpen event.
    if (isActive())
        return;
    if (events.beforeOpen)
        events.beforeOpen(*this);
    Database *db = database();
    Connection &conn = db->connection();
    const Translation translation = conn.dialect().translate(sqlText());
    // Text that does not translate to exactly one SQL statement is refused before anything is
    // prepared.
    if (translation.statements.size() != 1
        || translation.statements.front().kind != TranslatedStatement::Kind::Sql)
        throw DatabaseError(QStringLiteral("%1: a instrução não retorna linhas").arg(objectName()));
    const TranslatedStatement &translated = translation.statements.front();
    auto statement = conn.prepareReusable(translated.sql);
    bindParams(*statement, translated.parameters, m_params);
    bindTranslatedValues(*statement, translated);

    // The layout is reused only when prepareReusable returned the very same Statement object,
    // compared by pointer, with the same text; otherwise the names and types are read again after
    // the current field settings are kept.
    const bool sameLayout = m_layout && m_layout->statement == statement.get()
                            && m_layout->sql == translated.sql;
    if (!sameLayout) {
        keepClosedFieldSettings();
        m_layout = readLayout(*statement, translated.sql);
    }
    auto cursor = std::make_unique<Cursor>();
    cursor->types = m_layout->types;
    cursor->statement = std::move(statement);
    cursor->sql = translated.sql;
    cursor->connection = &conn;
    RowList rows;
    rows.reserve(kFirstBatchRows);
    // The first batch is read before the generation is compared, so a change found afterwards
    // means these rows were packed in the old types.
    bool more = readRows(*cursor, m_arena, kFirstBatchRows, rows);
    if (cursor->statement->columnsGeneration() != m_layout->generation) {
        // The engine met other columns under the same text (a table changed since they were
        // read): they are read again, and the first rows in their types.
        rows.clear();
        // The rows and the arena are emptied, and the statement is reset and bound again with both
        // kinds of values before the layout is reread.
        m_arena.clear();
        Statement &changed = *cursor->statement;
        changed.reset();
        bindParams(changed, translated.parameters, m_params);
        bindTranslatedValues(changed, translated);
        keepClosedFieldSettings();
        m_layout = readLayout(changed, translated.sql);
        cursor->types = m_layout->types;
        // Without this reset, stepped would still count the discarded rows, and a read after
        // parking would step past that many rows too many.
        cursor->stepped = 0;
        more = readRows(*cursor, m_arena, kFirstBatchRows, rows);
    }
    const ColumnLayout &layout = *m_layout;
    const int columns = int(layout.names.size());
    // Columns whose first batch held no value are texts from here on.
    for (FieldType &type : cursor->types) {
        // Only the cursor's types change here. The layout keeps Unknown, so a later open that
        // reuses the layout starts again from the declared types.
        if (type == FieldType::Unknown)
            type = FieldType::String;
    }
    const std::vector<FieldType> &types = cursor->types;

    if (!m_closedFields.empty()) {
        // The same columns: the fields come back with what a form set on them, typed
        // by this batch (a column without a declared type takes its first value's).
        m_fields = std::move(m_closedFields);
        // The vector is cleared after the move because a moved-from vector's contents are not
        // specified, and the emptiness test above depends on it.
        m_closedFields.clear();
        for (int c = 0; c < columns; ++c)
            m_fields[size_t(c)]->m_type = types[size_t(c)];
    } else {
        m_fields.clear();
        for (int c = 0; c < columns; ++c) {
            auto field = std::make_unique<Field>(this, c, layout.names.at(c), types[size_t(c)]);
            // Settings are found by upper-case name, so a field keeps its format, mask, label,
            // visibility and read-only flag across a new layout as long as its name stays the
            // same.
            const auto kept = m_fieldSettings.constFind(layout.upperNames.at(c));
            if (kept != m_fieldSettings.constEnd()) {
                field->setDisplayFormat(kept->displayFormat);
                field->setEditMask(kept->editMask);
                field->setDisplayLabel(kept->displayLabel);
                field->setVisible(kept->visible);
                field->setReadOnly(kept->readOnly);
            }
            m_fields.push_back(std::move(field));
        }
    }
    m_fieldIndexes = layout.indexes;
    m_rows = std::move(rows);
    // The cursor is kept only when readRows reported more rows. It stores the parameter names and
    // values so that it can bind them again after parking, is registered as a pending reader, and
    // starts its parking timer; otherwise the statement is handed back to the connection under its
    // text.
    if (more) {
        m_cursor = std::move(cursor);
        m_cursor->parameterNames = translated.parameters;
        m_cursor->params = m_params;
        conn.addPendingReader(this);
        m_cursor->scheduleParking();
    } else {
        conn.recycle(cursor->sql, std::move(cursor->statement));
    }
    // Deletes waiting from before and any edit buffer are dropped. The current row is 0, or -1
    // when the set is empty, and bof starts true.
    m_deleted.clear();
    m_buffer.reset();
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    db->registerDataSet(this);
    setState(DataSetState::Browse);
    emit dataSetChanged();
    emit currentRowChanged(m_current);
    if (events.afterOpen)
        events.afterOpen(*this);
    if (events.afterScroll)
        events.afterScroll(*this);
}

// --- fields ----------------------------------------------------------------------------

Field *Query::findField(const QString &name) const
{
    // The lookup uses upper-case keys, so names match in any case; a repeated column is found only
    // by its suffixed name, and a name that matches nothing gives null.
    const auto found = m_fieldIndexes.constFind(name.toUpper());
    return found == m_fieldIndexes.constEnd() ? nullptr : m_fields[size_t(*found)].get();
}

Field &Query::fieldByName(const QString &name) const
{
    if (Field *field = findField(name))
        return *field;
    // Unlike findField, a missing name here throws instead of returning null.
    throw Error(QStringLiteral("%1: campo '%2' não encontrado").arg(objectName(), name));
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto &field : m_fields)
        names << field->fieldName();
    return names;
}

// --- navigation ------------------------------------------------------------------------

void Query::requireActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("%1: operação não permitida com o conjunto de dados fechado")
                        .arg(objectName()));
}

void Query::moveTo(int row)
{
    requireActive();
    checkBrowseMode();
    // Rows are read up to the target first. With 10 rows in all, moveTo(15) clamps to 9, and any
    // negative row clamps to 0.
    fetchUpTo(row);
    // On an empty set both flags are set, and no event or signal fires.
    if (m_rows.empty()) {
        m_bof = m_eof = true;
        return;
    }
    const int target = std::clamp(row, 0, fetchedCount() - 1);
    // Moving to the row that is already current fires no events or signals.
    if (target != m_current) {
        if (events.beforeScroll)
            events.beforeScroll(*this);
        m_current = target;
        emit currentRowChanged(m_current);
        emit recordChanged(-1);
        if (events.afterScroll)
            events.afterScroll(*this);
    }
}

void Query::setCurrentRow(int row)
{
    moveTo(row);
    // Both flags are cleared even when the row asked for was clamped.
    m_bof = m_eof = false;
}

void Query::first()
{
    moveTo(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::last()
{
    // All rows are read first, so the last row is final; on an empty set moveTo takes its empty
    // path and both flags end up true.
    fetchAll();
    moveTo(fetchedCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::next()
{
    // At the end the current row stays where it is, eof is set and no scroll events fire;
    // checkBrowseMode runs here because moveTo is not reached.
    if (!fetchUpTo(m_current + 1)) {
        checkBrowseMode();
        m_eof = true;
        return;
    }
    moveTo(m_current + 1);
    m_bof = false;
    m_eof = false;
}

void Query::prior()
{
    // On row 0, or -1 on an empty set, only bof is set and the row does not move.
    if (m_current <= 0) {
        checkBrowseMode();
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
    m_bof = false;
    m_eof = false;
}

bool Query::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    requireActive();
    // Names are separated by ';' and empty parts are skipped, so "A;;B" gives two names, which
    // then need exactly two values.
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw Error(QStringLiteral("%1: locate com %2 campos e %3 valores")
                        .arg(objectName())
                        .arg(names.size())
                        .arg(values.size()));
    QList<Field *> fields;
    for (const QString &name : names)
        fields << &fieldByName(name.trimmed());
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive
                                                           : Qt::CaseSensitive;
    // Rows not read yet are read as the search reaches them.
    for (int r = 0; fetchUpTo(r); ++r) {
        bool match = true;
        for (int i = 0; i < fields.size() && match; ++i) {
            const QVariant stored = m_rows[size_t(r)].values().value(fields[i]->index());
            const QVariant wanted = values.at(i);
            if (stored.isNull() || wanted.isNull()) {
                match = stored.isNull() && wanted.isNull();
            } else if (fields[i]->dataType() == FieldType::String
                       || fields[i]->dataType() == FieldType::Memo) {
                const QString s = stored.toString();
                const QString w = wanted.toString();
                // A partial key matches a prefix, for instance "Jo" matches "Jonas", and only
                // String and Memo fields allow it. Other types must be equal after the wanted
                // value is coerced, and a value that cannot be coerced counts as no match rather
                // than an error.
                match = options.partialKey ? s.startsWith(w, cs) : s.compare(w, cs) == 0;
            } else {
                try {
                    match = coerce(wanted, fields[i]->dataType()) == stored;
                } catch (const Error &) {
                    match = false;
                }
            }
        }
        if (match) {
            // The first matching row wins and becomes current through setCurrentRow, which clears
            // both flags and fires the scroll events.
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

QVariant Query::valueAt(int row, int fieldIndex)
{
    // An out-of-range row or field gives an invalid QVariant; rows are read up to the one asked
    // for.
    if (row < 0 || fieldIndex < 0 || fieldIndex >= fieldCount() || !fetchUpTo(row))
        return {};
    // While the current row is being edited, its unposted values come from the edit buffer; in the
    // Insert state the buffer is not consulted here.
    if (row == m_current && m_state == DataSetState::Edit && m_buffer)
        return m_buffer->values.at(fieldIndex);
    return m_rows[size_t(row)].values().value(fieldIndex);
}
} // namespace tavro::db
