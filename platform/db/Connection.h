#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace tavro::db {

class OracleDialect;

// One prepared statement of an engine. Parameters are bound by position, 1-based.
// A null QVariant binds NULL; QDate/QDateTime bind as ISO text "yyyy-MM-dd hh:mm:ss";
// QByteArray binds a blob; bool binds 1/0.
class Statement
{
public:
    virtual ~Statement() = default;

    virtual int parameterCount() const = 0;
    virtual void bind(int position, const QVariant &value) = 0;
    // Runs the statement or advances to the next row; true while a row is available.
    virtual bool step() = 0;
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The declared type of a table column ("NUMBER(10)", "VARCHAR2(60)", "DATE", "BLOB"),
    // empty for an expression.
    virtual QString declaredType(int column) const = 0;
    // Value of the current row: null, qlonglong, double, QString or QByteArray.
    virtual QVariant value(int column) const = 0;

    virtual qint64 rowsAffected() const = 0;
};

// A session on a database engine: the narrow interface every engine offers.
// Statements handed to prepare() are already in the engine's dialect.
class Connection
{
public:
    virtual ~Connection() = default;

    virtual std::unique_ptr<Statement> prepare(const QString &engineSql) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Nested points to roll back to; outside a transaction the first one starts it.
    virtual void savepoint(const QString &name) = 0;
    virtual void releaseSavepoint(const QString &name) = 0;
    virtual void rollbackToSavepoint(const QString &name) = 0;

    // The translator from the module's Oracle SQL into this engine's dialect.
    virtual const OracleDialect &dialect() const = 0;

    // Objects whose life is the session's (package state of the suite, for instance).
    void keepAlive(std::shared_ptr<void> object) { m_keepAlive.push_back(std::move(object)); }

private:
    std::vector<std::shared_ptr<void>> m_keepAlive;
};

} // namespace tavro::db
