#pragma once

#include <QObject>
#include <QStringList>

namespace tavro::db {

// The three statements that write a cached row. Parameters name the row's fields
// (":CODIGO") for new values and ":OLD_" + field name for the values as read.
class UpdateSql : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList &insertSql() const { return m_insert; }
    const QStringList &modifySql() const { return m_modify; }
    const QStringList &deleteSql() const { return m_delete; }
    void setInsertSql(const QStringList &lines) { m_insert = lines; }
    void setModifySql(const QStringList &lines) { m_modify = lines; }
    void setDeleteSql(const QStringList &lines) { m_delete = lines; }

    // Asks the apply to check each modify and delete against the stored row first, for
    // several users editing one table: the row of table is read by its key fields and
    // locked until the save ends, and a column the modify sets to its own parameter that
    // another session changed since the row was read refuses the save.
    void setConcurrencyCheck(const QString &table, const QStringList &keyFields)
    {
        m_checkedTable = table;
        m_keyFields = keyFields;
    }
    const QString &checkedTable() const { return m_checkedTable; }
    const QStringList &keyFields() const { return m_keyFields; }

private:
    QStringList m_insert;
    QStringList m_modify;
    QStringList m_delete;
    QString m_checkedTable;
    QStringList m_keyFields;
};

} // namespace tavro::db
