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

private:
    QStringList m_insert;
    QStringList m_modify;
    QStringList m_delete;
};

} // namespace tavro::db
