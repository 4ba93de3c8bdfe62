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

    // Whether running the statement only reads: it writes nothing itself, and nothing
    // has been written on its session since it was prepared (a function it called, say).
    virtual bool isReadOnly() const = 0;
};

// A session on a database engine. The public calls hold the rules every engine shares
// (one transaction at a time, commit and rollback outside one do nothing); an engine
// implements only the drv_ hooks. Statements handed to prepare() are already in the
// engine's dialect. Failures throw tavro::DatabaseError with the engine's message.
class Connection
{
public:
    Connection() = default;
    virtual ~Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    std::unique_ptr<Statement> prepare(const QString &engineSql) { return drv_prepare(engineSql); }

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return drv_inTransaction(); }

    // Nested points to roll back to; outside a transaction the first one starts it.
    void savepoint(const QString &name);
    void releaseSavepoint(const QString &name);
    void rollbackToSavepoint(const QString &name);

    // The translator from the module's Oracle SQL into this engine's dialect.
    virtual const OracleDialect &dialect() const = 0;

    // Objects whose life is the session's (package state of the suite, for instance).
    void keepAlive(std::shared_ptr<void> object) { m_keepAlive.push_back(std::move(object)); }

protected:
    virtual std::unique_ptr<Statement> drv_prepare(const QString &engineSql) = 0;
    virtual void drv_begin() = 0;
    virtual void drv_commit() = 0;
    virtual void drv_rollback() = 0;
    virtual bool drv_inTransaction() const = 0;
    virtual void drv_savepoint(const QString &name) = 0;
    virtual void drv_releaseSavepoint(const QString &name) = 0;
    virtual void drv_rollbackToSavepoint(const QString &name) = 0;

private:
    std::vector<std::shared_ptr<void>> m_keepAlive;
};

} // namespace tavro::db
