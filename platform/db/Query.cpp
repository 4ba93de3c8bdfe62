#include "platform/db/Query.h"

#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/UpdateSql.h"

#include <QBitArray>

#include <algorithm>

namespace tavro::db {

struct Query::Row
{
    QList<QVariant> values;
    QList<QVariant> oldValues; // as read, or as last written
    QBitArray modified;        // fields changed in the current edit
    UpdateStatus status = UpdateStatus::Unmodified;
    int position = 0;          // where a deleted row stood
};

namespace {

const QString kApplySavepoint = QStringLiteral("tavro_apply");
const QString kBlockSavepoint = QStringLiteral("tavro_block");

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

bool isDml(const QString &sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    return head == u"INSERT" || head == u"UPDATE" || head == u"DELETE";
}

} // namespace

Query::Query(QObject *parent) : QObject(parent) {}

Query::~Query()
{
    if (Database *db = Database::find(m_databaseName))
        db->unregisterDataSet(this);
}

void Query::setDatabaseName(const QString &name)
{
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
    m_params.clear();
    for (const QString &name : parameterNames(sqlText()))
        m_params.append(Param{name, FieldType::Unknown, QVariant()});
}

Param *Query::findParam(const QString &name)
{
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

void Query::bindParams(Statement &statement, const QStringList &names,
                       const QList<Param> &params) const
{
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

// --- open, close, run ------------------------------------------------------------------

void Query::open()
{
    if (isActive())
        return;
    if (events.beforeOpen)
        events.beforeOpen(*this);
    Database *db = database();
    Connection &conn = db->connection();
    const Translation translation = conn.dialect().translate(sqlText());
    if (translation.statements.size() != 1
        || translation.statements.front().kind != TranslatedStatement::Kind::Sql)
        throw DatabaseError(QStringLiteral("%1: a instrução não retorna linhas").arg(objectName()));
    const TranslatedStatement &translated = translation.statements.front();
    auto statement = conn.prepare(translated.sql);
    bindParams(*statement, translated.parameters, m_params);

    const int columns = statement->columnCount();
    std::vector<FieldType> types(size_t(columns), FieldType::Unknown);
    QStringList names;
    for (int c = 0; c < columns; ++c) {
        types[size_t(c)] = fieldTypeFromDeclaration(statement->declaredType(c));
        // A repeated column name gets a suffix, so every field can be found by name.
        QString name = statement->columnName(c);
        for (int n = 1; names.contains(name, Qt::CaseInsensitive); ++n)
            name = statement->columnName(c) + u'_' + QString::number(n);
        names << name;
    }
    // Values come as the engine stores them; the fields hold them typed.
    auto typed = [](QVariant &value, FieldType type) {
        if (value.isNull())
            return;
        switch (type) {
        case FieldType::Integer:
            if (value.typeId() == QMetaType::LongLong)
                return;
            break;
        case FieldType::Float:
            if (value.typeId() == QMetaType::Double)
                return;
            if (value.typeId() == QMetaType::LongLong) {
                value = QVariant(double(value.toLongLong()));
                return;
            }
            break;
        case FieldType::String:
            if (value.typeId() == QMetaType::QString)
                return;
            break;
        default:
            break;
        }
        try {
            value = coerce(value, type);
        } catch (const Error &) {
            // A value the declared type cannot hold is kept as stored.
        }
    };
    std::vector<std::unique_ptr<Row>> rows;
    while (statement->step()) {
        auto row = std::make_unique<Row>();
        row->values.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            QVariant value = statement->value(c);
            FieldType &type = types[size_t(c)];
            if (type == FieldType::Unknown && !value.isNull())
                type = fieldTypeFromValue(value);
            typed(value, type);
            row->values.append(std::move(value));
        }
        row->oldValues = row->values;
        rows.push_back(std::move(row));
    }
    statement.reset();

    m_fields.clear();
    for (int c = 0; c < columns; ++c) {
        const FieldType type = types[size_t(c)] == FieldType::Unknown ? FieldType::String
                                                                       : types[size_t(c)];
        auto field = std::make_unique<Field>(this, c, names.at(c), type);
        const auto kept = m_fieldSettings.constFind(names.at(c).toUpper());
        if (kept != m_fieldSettings.constEnd()) {
            field->setDisplayFormat(kept->displayFormat);
            field->setEditMask(kept->editMask);
            field->setDisplayLabel(kept->displayLabel);
            field->setVisible(kept->visible);
            field->setReadOnly(kept->readOnly);
        }
        m_fields.push_back(std::move(field));
    }
    m_rows = std::move(rows);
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

void Query::close()
{
    if (!isActive())
        return;
    if (events.beforeClose)
        events.beforeClose(*this);
    m_rows.clear();
    m_deleted.clear();
    m_buffer.reset();
    for (const auto &field : m_fields) {
        m_fieldSettings.insert(field->fieldName().toUpper(),
                               {field->displayFormat(), field->editMask(),
                                field->displayLabel() == field->fieldName()
                                    ? QString() : field->displayLabel(),
                                field->isVisible(), field->isReadOnly()});
    }
    m_fields.clear();
    m_current = -1;
    m_bof = m_eof = true;
    if (Database *db = Database::find(m_databaseName))
        db->unregisterDataSet(this);
    setState(DataSetState::Inactive);
    emit dataSetChanged();
    if (events.afterClose)
        events.afterClose(*this);
}

void Query::execSql()
{
    Connection &conn = connection();
    const Translation translation = conn.dialect().translate(sqlText());
    // A block runs whole or not at all, as Oracle runs an anonymous block.
    bool atomic = translation.statements.size() > 1;
    if (atomic)
        conn.savepoint(kBlockSavepoint);
    qint64 affected = 0;
    try {
        for (size_t i = 0; i < translation.statements.size(); ++i) {
            const TranslatedStatement &translated = translation.statements[i];
            const bool more = i + 1 < translation.statements.size();
            if (translated.kind != TranslatedStatement::Kind::Sql) {
                if (atomic)
                    conn.releaseSavepoint(kBlockSavepoint);
                if (translated.kind == TranslatedStatement::Kind::Commit)
                    conn.commit();
                else
                    conn.rollback();
                atomic = more;
                if (atomic)
                    conn.savepoint(kBlockSavepoint);
                continue;
            }
            auto statement = conn.prepare(translated.sql);
            bindParams(*statement, translated.parameters, m_params);
            while (statement->step()) {
            }
            affected += statement->rowsAffected();
        }
        if (atomic)
            conn.releaseSavepoint(kBlockSavepoint);
    } catch (...) {
        if (atomic) {
            conn.rollbackToSavepoint(kBlockSavepoint);
            conn.releaseSavepoint(kBlockSavepoint);
        }
        throw;
    }
    m_rowsAffected = affected;
}

// --- fields ----------------------------------------------------------------------------

Field *Query::findField(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

Field &Query::fieldByName(const QString &name) const
{
    if (Field *field = findField(name))
        return *field;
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
    if (m_rows.empty()) {
        m_bof = m_eof = true;
        return;
    }
    const int target = std::clamp(row, 0, recordCount() - 1);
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
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::next()
{
    if (m_current + 1 >= recordCount()) {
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
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw Error(QStringLiteral("%1: locate com %2 campos e %3 valores")
                        .arg(objectName()).arg(names.size()).arg(values.size()));
    QList<Field *> fields;
    for (const QString &name : names)
        fields << &fieldByName(name.trimmed());
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive
                                                           : Qt::CaseSensitive;
    for (int r = 0; r < recordCount(); ++r) {
        bool match = true;
        for (int i = 0; i < fields.size() && match; ++i) {
            const QVariant stored = m_rows[size_t(r)]->values.at(fields[i]->index());
            const QVariant wanted = values.at(i);
            if (stored.isNull() || wanted.isNull()) {
                match = stored.isNull() && wanted.isNull();
            } else if (fields[i]->dataType() == FieldType::String
                       || fields[i]->dataType() == FieldType::Memo) {
                const QString s = stored.toString();
                const QString w = wanted.toString();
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
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

QVariant Query::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    if (row == m_current && m_state == DataSetState::Edit && m_buffer)
        return m_buffer->values.at(fieldIndex);
    return m_rows[size_t(row)]->values.at(fieldIndex);
}

// --- editing ---------------------------------------------------------------------------

void Query::setState(DataSetState state)
{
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
    auto buffer = std::make_unique<Row>();
    if (inserting) {
        for (int c = 0; c < fieldCount(); ++c)
            buffer->values.append(QVariant());
        buffer->oldValues = buffer->values;
        buffer->status = UpdateStatus::Inserted;
    } else {
        *buffer = *m_rows[size_t(m_current)];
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
    beginEdit(true, recordCount());
    if (events.afterInsert)
        events.afterInsert(*this);
}

void Query::edit()
{
    requireActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (m_rows.empty())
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
    Row &buffer = *m_buffer;
    if (m_state == DataSetState::Edit) {
        Row &row = *m_rows[size_t(m_current)];
        if (m_cachedUpdates) {
            row.values = buffer.values;
            if (row.status == UpdateStatus::Unmodified)
                row.status = UpdateStatus::Modified;
        } else {
            Row written = row;
            written.values = buffer.values;
            applyRowNow(written, Kind::Modify);
            row.values = buffer.values;
            row.oldValues = row.values;
        }
    } else {
        auto row = std::make_unique<Row>(buffer);
        row->modified = QBitArray();
        if (m_cachedUpdates) {
            row->status = UpdateStatus::Inserted;
        } else {
            applyRowNow(*row, Kind::Insert);
            row->status = UpdateStatus::Unmodified;
            row->oldValues = row->values;
        }
        const int position = std::clamp(m_insertPosition, 0, recordCount());
        m_rows.insert(m_rows.begin() + position, std::move(row));
        m_current = position;
    }
    m_buffer.reset();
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
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_rows.empty())
        throw Error(QStringLiteral("%1: não é possível excluir de um conjunto de dados vazio")
                        .arg(objectName()));
    if (events.beforeDelete)
        events.beforeDelete(*this);
    Row &row = *m_rows[size_t(m_current)];
    if (!m_cachedUpdates)
        applyRowNow(row, Kind::Delete);
    std::unique_ptr<Row> removed = std::move(m_rows[size_t(m_current)]);
    m_rows.erase(m_rows.begin() + m_current);
    if (m_cachedUpdates && removed->status != UpdateStatus::Inserted) {
        removed->status = UpdateStatus::Deleted;
        removed->position = m_current;
        m_deleted.push_back(std::move(removed));
    }
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    m_eof = m_rows.empty();
    emit dataSetChanged();
    emit currentRowChanged(m_current);
    emit recordChanged(-1);
    if (events.afterDelete)
        events.afterDelete(*this);
}

QVariant Query::currentValue(int fieldIndex) const
{
    if (m_buffer && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return m_buffer->values.value(fieldIndex);
    if (m_current < 0 || m_current >= recordCount())
        return {};
    return m_rows[size_t(m_current)]->values.value(fieldIndex);
}

QVariant Query::currentOldValue(int fieldIndex) const
{
    if (m_state == DataSetState::Insert)
        return {};
    if (m_current < 0 || m_current >= recordCount())
        return {};
    return m_rows[size_t(m_current)]->oldValues.value(fieldIndex);
}

void Query::setCurrentValue(int fieldIndex, const QVariant &value)
{
    requireEditing("alteração de campo");
    const QVariant typed = coerce(value, m_fields.at(size_t(fieldIndex))->dataType());
    m_buffer->values[fieldIndex] = typed;
    m_buffer->modified.setBit(fieldIndex);
    emit recordChanged(fieldIndex);
}

bool Query::isCurrentModified(int fieldIndex) const
{
    return m_buffer && m_buffer->modified.size() > fieldIndex
           && m_buffer->modified.testBit(fieldIndex);
}

// --- cached updates --------------------------------------------------------------------

void Query::setCachedUpdates(bool on)
{
    if (isActive() && on != m_cachedUpdates)
        throw Error(QStringLiteral("%1: feche o conjunto de dados antes de mudar o cache")
                        .arg(objectName()));
    m_cachedUpdates = on;
}

bool Query::updatesPending() const
{
    if (!m_deleted.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [](const auto &row) {
        return row->status != UpdateStatus::Unmodified;
    });
}

UpdateStatus Query::updateStatus() const
{
    if (m_state == DataSetState::Insert)
        return UpdateStatus::Inserted;
    if (m_current < 0 || m_current >= recordCount())
        return UpdateStatus::Unmodified;
    return m_rows[size_t(m_current)]->status;
}

void Query::applyRowNow(Row &row, Kind kind)
{
    Connection &conn = connection();
    conn.savepoint(kApplySavepoint);
    try {
        applyRow(row, kind);
        conn.releaseSavepoint(kApplySavepoint);
    } catch (...) {
        conn.rollbackToSavepoint(kApplySavepoint);
        conn.releaseSavepoint(kApplySavepoint);
        throw;
    }
}

void Query::applyRow(Row &row, Kind kind)
{
    if (!m_updateObject)
        throw Error(QStringLiteral("%1: não há comandos de atualização para gravar o registro")
                        .arg(objectName()));
    const QStringList &lines = kind == Kind::Insert   ? m_updateObject->insertSql()
                               : kind == Kind::Modify ? m_updateObject->modifySql()
                                                      : m_updateObject->deleteSql();
    if (joinLines(lines).trimmed().isEmpty())
        return; // a work list whose changes are never written
    Connection &conn = connection();
    const Translation translation = conn.dialect().translate(joinLines(lines));
    for (const TranslatedStatement &translated : translation.statements) {
        if (translated.kind != TranslatedStatement::Kind::Sql)
            continue;
        auto statement = conn.prepare(translated.sql);
        for (int i = 0; i < translated.parameters.size(); ++i) {
            const QString &name = translated.parameters.at(i);
            QVariant value;
            if (name.startsWith(u"OLD_", Qt::CaseInsensitive)) {
                if (Field *field = findField(name.mid(4)))
                    value = row.oldValues.value(field->index());
            } else if (Field *field = findField(name)) {
                value = row.values.value(field->index());
            }
            statement->bind(i + 1, value);
        }
        while (statement->step()) {
        }
        // A row that is not found (changed or deleted by someone else) must not pass
        // for written.
        if (translation.statements.size() == 1 && isDml(translated.sql)
            && statement->rowsAffected() != 1)
            throw DatabaseError(QStringLiteral("Falha na atualização: o registro não foi "
                                               "encontrado ou foi alterado por outro usuário."));
    }
}

void Query::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    if (!updatesPending())
        return;
    Connection &conn = connection();
    conn.savepoint(kApplySavepoint);
    try {
        for (auto &row : m_deleted)
            applyRow(*row, Kind::Delete);
        for (auto &row : m_rows) {
            if (row->status == UpdateStatus::Modified)
                applyRow(*row, Kind::Modify);
            else if (row->status == UpdateStatus::Inserted)
                applyRow(*row, Kind::Insert);
        }
        conn.releaseSavepoint(kApplySavepoint);
    } catch (...) {
        conn.rollbackToSavepoint(kApplySavepoint);
        conn.releaseSavepoint(kApplySavepoint);
        throw;
    }
}

void Query::commitUpdates()
{
    for (auto &row : m_rows) {
        row->oldValues = row->values;
        row->status = UpdateStatus::Unmodified;
    }
    m_deleted.clear();
}

void Query::cancelUpdates()
{
    cancel();
    if (!updatesPending())
        return;
    std::vector<std::unique_ptr<Row>> kept;
    for (auto &row : m_rows) {
        if (row->status == UpdateStatus::Inserted)
            continue;
        row->values = row->oldValues;
        row->status = UpdateStatus::Unmodified;
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
    // Deleted rows return where they stood, the last deleted first.
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
        auto &row = *it;
        row->values = row->oldValues;
        row->status = UpdateStatus::Unmodified;
        const int position = std::clamp(row->position, 0, recordCount());
        m_rows.insert(m_rows.begin() + position, std::move(row));
    }
    m_deleted.clear();
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    if (m_current < 0 && !m_rows.empty())
        m_current = 0;
    m_eof = m_rows.empty();
    emit dataSetChanged();
    emit currentRowChanged(m_current);
    emit recordChanged(-1);
}

} // namespace tavro::db
