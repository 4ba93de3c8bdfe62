/*
 * Keeps a Query's edits in memory and writes them through its update object only when asked. Each
 * StoredRow carries its current values, the values read when it was opened and a status, while
 * deleted rows wait in m_deleted. applyUpdates writes the deletes first and then the modified and
 * inserted rows in row order, releasing one savepoint only after every row has succeeded. It
 * leaves every status as it was, so commitUpdates must follow to make the current values the new
 * baseline, and cancelUpdates instead restores old values, drops inserted rows and puts deleted
 * rows back. When a checked table is set, a modify or delete first rereads the stored row under
 * lock and compares it.
 */
#include "platform/db/Query.h"

#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/OracleSql.h"
#include "platform/db/QueryRow.h"
#include "platform/db/StoredRowConflict.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UpdateSql.h"

#include <algorithm>

// Cached updates: rows changed in memory, written through the update object on apply.

namespace tavro::db {

namespace {

const QString kApplySavepoint = QStringLiteral("tavro_apply");

const QString kChangedByOther = QStringLiteral(
    "O registro foi alterado por outro usuário. Nada foi gravado: abra-o novamente para ver a "
    "versão atual.");
const QString kDeletedByOther = QStringLiteral(
    "O registro foi excluído por outro usuário. Nada foi gravado.");

// Whether a value read now is the one read when the row was opened, in the field's type.
bool sameStoredValue(const QVariant &stored, const QVariant &old, FieldType type)
{
    // A null on either side matches only a null on the other, so a value cleared by another
    // session counts as a change.
    if (stored.isNull() || old.isNull())
        return stored.isNull() && old.isNull();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Float:
        // Both kinds of number compare as doubles, so an integer 5 read now equals a float 5.0
        // read at open.
        return stored.toDouble() == old.toDouble();
    case FieldType::DateTime: {
        const QString text = stored.toString();
        // A stored text of exactly 10 characters is taken as a date alone and gets midnight
        // appended, so that it can equal the old value formatted to seconds; any other text must
        // match that format exactly.
        const QString full = text.size() == 10 ? text + QStringLiteral(" 00:00:00") : text;
        return full == old.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss");
    }
    case FieldType::Blob:
        return stored.toByteArray() == old.toByteArray();
    default:
        // Every other type, including text, compares by its string form.
        return stored.toString() == old.toString();
    }
}

// The row is read by its key as it was read, locked until the save ends (FOR UPDATE; the
// embedded engine's save holds its write lock from its start), and the columns the modify
// sets from the row's own fields compared with the values read: another session's change
// in between refuses the save instead of being overwritten.
void checkStoredRow(const Query &query, const PackedRow &oldValues)
{
    // Only columns that the modify sets from a parameter and that are fields of this query are
    // compared; with none, the select reads the constant 1 and only proves that the row still
    // exists.
    QStringList compared;
    for (const QString &column :
         oraclesql::columnsSetToTheirParameter(joinLines(query.updateObject()->modifySql()))) {
        if (query.findField(column))
            compared << column;
    }
    QStringList conditions;
    // The key is matched through OLD_ parameters, so the row is found by the key as it was read,
    // even when the edit changed the key.
    for (const QString &key : query.updateObject()->keyFields())
        conditions << QStringLiteral("%1 = :OLD_%1").arg(key);
    const QString sql = QStringLiteral("select %1 from %2 where %3 for update")
                            .arg(compared.isEmpty() ? QStringLiteral("1") : compared.join(u", "),
                                 query.updateObject()->checkedTable(),
                                 conditions.join(QStringLiteral(" and ")));
    Connection &conn = query.database()->connection();
    const TranslatedStatement translated = conn.dialect().translate(sql).statements.at(0);
    auto statement = conn.prepare(translated.sql);
    // Each parameter is bound from the old values, with its first four characters cut off to find
    // the field; fieldByName throws if no field has that name.
    for (int i = 0; i < translated.parameters.size(); ++i)
        statement->bind(i + 1,
                        oldValues.value(
                            query.fieldByName(translated.parameters.at(i).mid(4)).index()));
    // No row under the old key means another session deleted it or changed its key, and nothing is
    // written.
    if (!statement->step())
        throw StoredRowConflict(kDeletedByOther);
    // Column c of the select is compared[c], so each value read is checked in that field's own
    // type.
    for (int c = 0; c < compared.size(); ++c) {
        const Field &field = query.fieldByName(compared.at(c));
        if (!sameStoredValue(statement->value(c), oldValues.value(field.index()), field.dataType()))
            throw StoredRowConflict(kChangedByOther);
    }
}

bool isDml(const QString &sql)
{
    // Only the first six characters after trimming are looked at, so a statement that opens with a
    // comment or WITH is not counted as DML.
    const QString head = sql.trimmed().left(6).toUpper();
    return head == u"INSERT" || head == u"UPDATE" || head == u"DELETE";
}

} // namespace

void Query::setCachedUpdates(bool on)
{
    // Switching is refused only while the set is open and the value actually changes; setting the
    // same value on an open set is allowed.
    if (isActive() && on != m_cachedUpdates)
        throw Error(QStringLiteral("%1: feche o conjunto de dados antes de mudar o cache")
                        .arg(objectName()));
    m_cachedUpdates = on;
}

bool Query::updatesPending() const
{
    if (!m_deleted.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [](const StoredRow &row) {
        return row.status() != UpdateStatus::Unmodified;
    });
}

UpdateStatus Query::updateStatus() const
{
    // A row still being inserted is reported as Inserted before it reaches m_rows.
    if (m_state == DataSetState::Insert)
        return UpdateStatus::Inserted;
    // With no current row, for instance -1 on an empty set, the status is Unmodified.
    if (m_current < 0 || m_current >= fetchedCount())
        return UpdateStatus::Unmodified;
    return m_rows[size_t(m_current)].status();
}

void Query::applyRowNow(const StoredRow &row, Kind kind)
{
    // The single row gets its own savepoint, and release is reached only if applyRow did not
    // throw.
    SavepointGuard savepoint(connection(), kApplySavepoint);
    applyRow(row, kind);
    savepoint.release();
}

void Query::applyRow(StoredRow row, Kind kind)
{
    if (!m_updateObject)
        throw Error(QStringLiteral("%1: não há comandos de atualização para gravar o registro")
                        .arg(objectName()));
    // The lines used are chosen by kind. Text that is blank after joining writes nothing and also
    // skips the stored-row check.
    const QStringList &lines = kind == Kind::Insert   ? m_updateObject->insertSql()
                               : kind == Kind::Modify ? m_updateObject->modifySql()
                                                      : m_updateObject->deleteSql();
    if (joinLines(lines).trimmed().isEmpty())
        return; // a work list whose changes are never written
    // An insert has no stored row to compare, so only a modify or a delete is checked.
    if (kind != Kind::Insert && !m_updateObject->checkedTable().isEmpty())
        checkStoredRow(*this, row.oldValues());
    Connection &conn = connection();
    const Translation translation = conn.dialect().translate(joinLines(lines));
    for (const TranslatedStatement &translated : translation.statements) {
        if (translated.kind != TranslatedStatement::Kind::Sql)
            continue;
        auto statement = conn.prepare(translated.sql);
        for (int i = 0; i < translated.parameters.size(); ++i) {
            const QString &name = translated.parameters.at(i);
            QVariant value;
            // An OLD_ parameter takes the value read at open, and any other parameter takes the
            // current value; a name that matches no field is bound as an empty QVariant.
            if (name.startsWith(u"OLD_", Qt::CaseInsensitive)) {
                if (Field *field = findField(name.mid(4)))
                    value = row.oldValues().value(field->index());
            } else if (Field *field = findField(name)) {
                value = row.values().value(field->index());
            }
            statement->bind(i + 1, value);
        }
        // The statement is stepped until it finishes, and any rows it returns are ignored.
        while (statement->step()) {
        }
        // A row that is not found (changed or deleted by someone else) must not pass
        // for written.
        if (translation.statements.size() == 1 && isDml(translated.sql)
            && statement->rowsAffected() != 1) {
            if (kind != Kind::Insert)
                throw StoredRowConflict(kDeletedByOther);
            throw DatabaseError(QStringLiteral("Falha na atualização: o registro não foi "
                                               "encontrado ou foi alterado por outro usuário."));
        }
    }
}

void Query::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    if (!updatesPending())
        return;
    SavepointGuard savepoint(connection(), kApplySavepoint);
    // The deletes go first, then the modified and inserted rows in list order.
    for (StoredRow &row : m_deleted)
        applyRow(row, Kind::Delete);
    // Rows read while writing come unmodified at the end: indexes, not iterators.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        // Statuses are not changed here, so calling applyUpdates twice without commitUpdates in
        // between writes the same rows twice.
        if (m_rows[r].status() == UpdateStatus::Modified)
            applyRow(m_rows[r], Kind::Modify);
        else if (m_rows[r].status() == UpdateStatus::Inserted)
            applyRow(m_rows[r], Kind::Insert);
    }
    savepoint.release();
}

void Query::commitUpdates()
{
    // No database work happens here: the current values become the old ones that the next conflict
    // check compares against.
    for (StoredRow &row : m_rows) {
        row.setOldValues(row.values());
        row.setStatus(UpdateStatus::Unmodified);
    }
    m_deleted.clear();
}

void Query::cancelUpdates()
{
    cancel();
    // The edit in progress is cancelled first; if nothing else is pending, the list and its
    // signals are left alone.
    if (!updatesPending())
        return;
    RowList kept;
    kept.reserve(m_rows.size());
    for (StoredRow &row : m_rows) {
        // Inserted rows are dropped, and every other row gets back the values it was read with.
        if (row.status() == UpdateStatus::Inserted)
            continue;
        row.setValues(row.oldValues());
        row.setStatus(UpdateStatus::Unmodified);
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
    // Deleted rows return where they stood, the last deleted first.
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
        StoredRow &row = *it;
        // The rows go back in the reverse order of their deletion, each one clamped to the current
        // length. For example, from A B C, deleting B at 1 and then A at 0 leaves C; A then
        // returns at 0 to give A C, and B returns at 1 to give A B C.
        const int position = std::clamp(row.position(), 0, fetchedCount());
        row.setValues(row.oldValues());
        row.setStatus(UpdateStatus::Unmodified);
        row.setPosition(0);
        m_rows.insert(m_rows.begin() + position, std::move(row));
    }
    m_deleted.clear();
    // A current row past the end moves to the last row, and -1 moves to 0 when rows exist.
    if (m_current >= fetchedCount())
        m_current = fetchedCount() - 1;
    if (m_current < 0 && !m_rows.empty())
        m_current = 0;
    m_eof = m_rows.empty();
    emit dataSetChanged();
    emit currentRowChanged(m_current);
    emit recordChanged(-1);
}
} // namespace tavro::db
