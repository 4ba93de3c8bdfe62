/*
 * Runs a data set's statement and edits its rows. Parameters are rebuilt from the joined SQL text
 * each time it changes. close releases the rows and keeps the fields for a re-open. execSql runs
 * the dialect's translated statements inside a savepoint. An edit copies the current row's values,
 * or nulls for an insert, into an EditBuffer. setCurrentValue coerces each value to its field's
 * type and marks it modified. post packs the buffer into one PackedRow and then either marks it
 * with an UpdateStatus for cached updates or writes it at once through applyRowNow.
 * Before-handlers run ahead of any change, so a throw leaves the data set untouched.
 */
#include "platform/db/Query.h"

#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/QueryRow.h"
#include "platform/db/TransactionGuard.h"

#include <algorithm>
#include <optional>

// The data set's statement, its states and the events around them. Reading rows and
// moving among them is in QueryRead.cpp; cached updates and writing rows in
// QueryCachedUpdates.cpp.

namespace tavro::db {

namespace {

// One savepoint name serves every part of a block; each part's savepoint is released before the
// next one is opened.
const QString kBlockSavepoint = QStringLiteral("tavro_block");

} // namespace

Query::Query(QObject *parent)
    : QObject(parent)
{}

Query::~Query()
{
    closeCursor();
    // Looks the database up without database(), which would throw from the destructor once the
    // database is gone.
    if (Database *db = Database::find(m_databaseName))
        db->unregisterDataSet(this);
}

void Query::setDatabaseName(const QString &name)
{
    // close unregisters from the database found by the current name, so it has to run before the
    // name changes.
    close();
    m_databaseName = name;
}

Database *Query::database() const
{
    Database *db = Database::find(m_databaseName);
    if (!db)
        throw Error(QStringLiteral("%1: banco de dados '%2' desconhecido")
                        .arg(objectName(), m_databaseName));
    return db;
}

Connection &Query::connection() const
{
    return database()->connection();
}

// --- statement -----------------------------------------------------------------------

QString Query::sqlText() const
{
    return joinLines(m_sql);
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    rebuildParams();
}

void Query::setSqlText(const QString &text)
{
    QString t = text;
    // CRLF becomes LF, and the empty piece after a final line break is dropped, so "a\r\nb\r\n"
    // gives the two lines "a" and "b".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setSql(lines);
}

void Query::addSql(const QString &line)
{
    QStringList lines = m_sql;
    lines << line;
    setSql(lines);
}

void Query::clearSql()
{
    setSql({});
}

void Query::rebuildParams()
{
    // Every rebuild starts from Unknown types and null values, so values set before a statement
    // change are lost.
    m_params.clear();
    for (const QString &name : parameterNames(sqlText()))
        m_params.append(Param{name, FieldType::Unknown, QVariant()});
}

Param *Query::findParam(const QString &name)
{
    // Case-insensitive; with duplicate names the first one wins.
    for (Param &param : m_params) {
        if (param.name.compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

Param &Query::paramByName(const QString &name)
{
    if (Param *param = findParam(name))
        return *param;
    throw Error(QStringLiteral("%1: parâmetro '%2' não encontrado").arg(objectName(), name));
}

void Query::bindParams(Statement &statement,
                       const QStringList &names,
                       const QList<Param> &params) const
{
    // Binds by position, starting at 1, and binds every occurrence of a repeated name. A name with
    // no matching parameter is bound as a null QVariant.
    for (int i = 0; i < names.size(); ++i) {
        QVariant value;
        for (const Param &param : params) {
            if (param.name.compare(names.at(i), Qt::CaseInsensitive) == 0) {
                value = param.boundValue();
                break;
            }
        }
        statement.bind(i + 1, value);
    }
}

// --- close, run ----------------------------------------------------------------------

void Query::close()
{
    // When the set is inactive, the close handlers do not run either.
    if (!isActive())
        return;
    if (events.beforeClose)
        events.beforeClose(*this);
    closeCursor();
    m_rows.clear();
    m_deleted.clear();
    // The rows, including the deleted ones, are cleared before the arena, because rows built in an
    // arena have to go before it is cleared.
    m_arena.clear();
    m_buffer.reset();
    // The fields are kept for a re-open of the same statement; clearing after the move leaves
    // m_fields empty in every case.
    m_closedFields = std::move(m_fields);
    m_fields.clear();
    m_fieldIndexes.clear();
    m_current = -1;
    m_bof = m_eof = true;
    if (Database *db = Database::find(m_databaseName))
        db->unregisterDataSet(this);
    setState(DataSetState::Inactive);
    emit dataSetChanged();
    if (events.afterClose)
        events.afterClose(*this);
}

void Query::keepClosedFieldSettings()
{
    // Keyed by upper-case name. A label equal to the field name is stored as empty, so it is not
    // kept as a custom label.
    for (const auto &field : m_closedFields) {
        m_fieldSettings.insert(field->fieldName().toUpper(),
                               {field->displayFormat(),
                                field->editMask(),
                                field->displayLabel() == field->fieldName() ? QString()
                                                                            : field->displayLabel(),
                                field->isVisible(),
                                field->isReadOnly()});
    }
    m_closedFields.clear();
}

void Query::execSql()
{
    Connection &conn = connection();
    const Translation translation = conn.dialect().translate(sqlText());
    // A block runs whole or not at all, as Oracle runs an anonymous block; a COMMIT or
    // ROLLBACK inside it ends that part, and what follows is a part of its own.
    const size_t count = translation.statements.size();
    // Only a batch of two or more statements gets a savepoint; a single statement runs on its own.
    std::optional<SavepointGuard> block;
    if (count > 1)
        block.emplace(conn, kBlockSavepoint);
    qint64 affected = 0;
    for (size_t i = 0; i < count; ++i) {
        const TranslatedStatement &translated = translation.statements[i];
        if (translated.kind != TranslatedStatement::Kind::Sql) {
            // A COMMIT or ROLLBACK first releases the open savepoint, then ends the transaction. A
            // new savepoint opens only if statements remain. For example, [insert, COMMIT, update]
            // runs: savepoint, insert, release, commit, savepoint, update, release.
            if (block)
                block->release();
            block.reset();
            if (translated.kind == TranslatedStatement::Kind::Commit)
                conn.commit();
            else
                conn.rollback();
            if (i + 1 < count)
                block.emplace(conn, kBlockSavepoint);
            continue;
        }
        auto statement = conn.prepare(translated.sql);
        bindParams(*statement, translated.parameters, m_params);
        bindTranslatedValues(*statement, translated);
        // Steps the statement to its end and drops any rows it returns; the affected counts of the
        // SQL parts are added up.
        while (statement->step()) {
        }
        affected += statement->rowsAffected();
    }
    if (block)
        block->release();
    // Assigned only after every part succeeds; a throw keeps the previous count.
    m_rowsAffected = affected;
}

// --- editing ---------------------------------------------------------------------------

void Query::setState(DataSetState state)
{
    // stateChanged is emitted only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void Query::requireEditing(const char *what) const
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw Error(QStringLiteral("%1: o conjunto de dados não está em edição ou inserção (%2)")
                        .arg(objectName(), QString::fromLatin1(what)));
}

void Query::beginEdit(bool inserting, int position)
{
    emit editAboutToBegin();
    // All modified bits start clear, whether the buffer holds nulls for an insert or a copy of the
    // current row for an edit.
    auto buffer = std::make_unique<EditBuffer>();
    if (inserting) {
        for (int c = 0; c < fieldCount(); ++c)
            buffer->values.append(QVariant());
    } else {
        buffer->values = m_rows[size_t(m_current)].values().values();
    }
    buffer->modified = QBitArray(fieldCount());
    m_buffer = std::move(buffer);
    m_insertPosition = position;
    setState(inserting ? DataSetState::Insert : DataSetState::Edit);
    emit recordChanged(-1);
}

void Query::insert()
{
    requireActive();
    // Any pending edit is posted first; if that post throws, the insert does not begin.
    checkBrowseMode();
    if (events.beforeInsert)
        events.beforeInsert(*this);
    beginEdit(true, m_current < 0 ? 0 : m_current);
    if (events.afterInsert)
        events.afterInsert(*this);
}

void Query::append()
{
    requireActive();
    checkBrowseMode();
    if (events.beforeInsert)
        events.beforeInsert(*this);
    // recordCount reads every remaining row, so the new row lands after the last one.
    beginEdit(true, recordCount());
    if (events.afterInsert)
        events.afterInsert(*this);
}

void Query::edit()
{
    requireActive();
    // Calling edit again while editing does nothing, and no handlers run.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (isEmpty())
        throw Error(QStringLiteral("%1: não é possível editar um conjunto de dados vazio")
                        .arg(objectName()));
    if (events.beforeEdit)
        events.beforeEdit(*this);
    beginEdit(false, m_current);
    if (events.afterEdit)
        events.afterEdit(*this);
}

void Query::post()
{
    requireEditing("post");
    emit updateRecordRequested();
    if (events.beforePost)
        events.beforePost(*this);
    // Packed once. Outside cached updates, the values and the old values then share this one
    // block.
    const PackedRow values = PackedRow::fromValues(m_buffer->values);
    if (m_state == DataSetState::Edit) {
        StoredRow &current = m_rows[size_t(m_current)];
        if (m_cachedUpdates) {
            // Only Unmodified becomes Modified, so an Inserted row that is edited stays Inserted.
            if (current.status() == UpdateStatus::Unmodified)
                current.setStatus(UpdateStatus::Modified);
            current.setValues(values);
        } else {
            // The database write gets a copy, and the stored row changes only after the write
            // succeeds. On a failure the row, the buffer and the Edit state stay as they were.
            StoredRow written = current;
            written.setValues(values);
            applyRowNow(written, Kind::Modify);
            // Writing may have read the rest of the set: find the row again by index.
            StoredRow &stored = m_rows[size_t(m_current)];
            stored.setValues(values);
            // After a direct write the row matches the database, so its old values become the new
            // ones.
            stored.setOldValues(values);
        }
    } else {
        StoredRow row(values);
        if (m_cachedUpdates)
            row.setStatus(UpdateStatus::Inserted);
        else
            applyRowNow(row, Kind::Insert);
        // The position is clamped to the rows read; for example, a position of 5 with 3 rows read
        // becomes 3.
        const int position = std::clamp(m_insertPosition, 0, fetchedCount());
        m_rows.insert(m_rows.begin() + position, std::move(row));
        m_current = position;
    }
    m_buffer.reset();
    // Captured before setState turns the state into Browse.
    const bool inserted = m_state == DataSetState::Insert;
    setState(DataSetState::Browse);
    m_bof = m_eof = false;
    if (inserted) {
        emit dataSetChanged();
        emit currentRowChanged(m_current);
    }
    emit recordChanged(-1);
    if (events.afterPost)
        events.afterPost(*this);
}

void Query::cancel()
{
    // Outside Edit or Insert this does nothing, and no handlers run.
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (events.beforeCancel)
        events.beforeCancel(*this);
    m_buffer.reset();
    setState(DataSetState::Browse);
    emit recordChanged(-1);
    if (events.afterCancel)
        events.afterCancel(*this);
}

void Query::checkBrowseMode()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
}

void Query::remove()
{
    requireActive();
    // Removing while inserting only discards the new row; nothing is deleted.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    if (isEmpty())
        throw Error(QStringLiteral("%1: não é possível excluir de um conjunto de dados vazio")
                        .arg(objectName()));
    if (events.beforeDelete)
        events.beforeDelete(*this);
    // Without cached updates the delete is written first, so a failure leaves the row in the set.
    if (!m_cachedUpdates) {
        StoredRow written = m_rows[size_t(m_current)];
        applyRowNow(written, Kind::Delete);
    }
    StoredRow removed = std::move(m_rows[size_t(m_current)]);
    m_rows.erase(m_rows.begin() + m_current);
    // A cached row that was Inserted has never been written, so it simply disappears. Any other
    // row waits in m_deleted with the position it had.
    if (m_cachedUpdates && removed.status() != UpdateStatus::Inserted) {
        removed.setStatus(UpdateStatus::Deleted);
        removed.setPosition(m_current);
        m_deleted.push_back(std::move(removed));
    }
    // The row after the deleted one becomes current, read now if it was not yet.
    fetchUpTo(m_current);
    // Deleting the last row makes the new last row current; an empty set gives -1, and eof is
    // true.
    if (m_current >= fetchedCount())
        m_current = fetchedCount() - 1;
    m_eof = m_rows.empty();
    emit dataSetChanged();
    emit currentRowChanged(m_current);
    emit recordChanged(-1);
    if (events.afterDelete)
        events.afterDelete(*this);
}

QVariant Query::currentValue(int fieldIndex) const
{
    // While editing, values come from the buffer, and an index out of range gives null.
    if (m_buffer && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return m_buffer->values.value(fieldIndex);
    if (m_current < 0 || m_current >= fetchedCount())
        return {};
    return m_rows[size_t(m_current)].values().value(fieldIndex);
}

QVariant Query::currentOldValue(int fieldIndex) const
{
    // A row being inserted has no old values.
    if (m_state == DataSetState::Insert)
        return {};
    if (m_current < 0 || m_current >= fetchedCount())
        return {};
    return m_rows[size_t(m_current)].oldValues().value(fieldIndex);
}

void Query::setCurrentValue(int fieldIndex, const QVariant &value)
{
    requireEditing("alteração de campo");
    // Coerced to the field's type before it is stored; at() throws on an index with no field.
    const QVariant typed = coerce(value, m_fields.at(size_t(fieldIndex))->dataType());
    m_buffer->values[fieldIndex] = typed;
    m_buffer->modified.setBit(fieldIndex);
    emit recordChanged(fieldIndex);
}

bool Query::isCurrentModified(int fieldIndex) const
{
    // The size check keeps testBit within the bit array's range.
    return m_buffer && m_buffer->modified.size() > fieldIndex
           && m_buffer->modified.testBit(fieldIndex);
}
} // namespace tavro::db
