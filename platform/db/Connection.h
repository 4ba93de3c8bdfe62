#pragma once

#include "platform/db/FieldType.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace tavro::db {

class OracleDialect;
class PackedRowBuilder;

// A cell of a statement's current row as the engine holds it, read without building a
// QVariant. Text and blob bytes stay valid until the statement steps again.
struct Cell
{
    enum class Kind { Null, Integer, Float, Text, Blob };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    const char *data = nullptr; // UTF-8 text or blob bytes
    qsizetype size = 0;
};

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
    virtual Cell cell(int column) const = 0;
    // The first count cells of the current row, at once (one call per row, not per cell).
    virtual void readCells(Cell *cells, int count) const = 0;
    // Packs the first count cells of the current row as fields of types hold them (see
    // packCell), each cell's kind looked at once as it is read.
    virtual void packCells(PackedRowBuilder &builder, FieldType *types, int count) const = 0;
    // Changes each time the engine finds the statement's columns may be others than it
    // said before (SQLite prepares it again after a schema change, at the step that meets
    // the change; a server's cursor may bring a new description). Read after a step.
    virtual quint64 columnsGeneration() const = 0;

    virtual qint64 rowsAffected() const = 0;

    // Whether running the statement only reads: it writes nothing itself, and nothing
    // has been written on its session since it was prepared or reset (a function it
    // called, say).
    virtual bool isReadOnly() const = 0;
};

// Something reading rows from an open statement of a connection, a few at a time.
class PendingReader
{
public:
    // Reads the rows the statement has left, so that its connection can write or end a
    // transaction without the rows changing under the reader or its statement aborting.
    virtual void readRemainingRows() = 0;
    // Lets go of the engine's cursor and keeps its place: the next read runs the statement
    // again and steps past the rows already read. False when it cannot let go now.
    virtual bool park() = 0;

protected:
    ~PendingReader() = default;
};

// A session on a database engine. The public calls hold the rules every engine shares
// (one transaction at a time, commit and rollback outside one do nothing); an engine
// implements only the drv_ hooks. Statements handed to prepare() are already in the
// engine's dialect. Failures throw tavro::DatabaseError with the engine's message.
class Connection
{
public:
    Connection() = default;
    virtual ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // A statement that writes first has every pending reader read its remaining rows
    // (parks them during ReadOnlyWork).
    std::unique_ptr<Statement> prepare(const QString &engineSql);
    // The same, taken from the statements kept by recycle() when one has this text:
    // forms open the same statements again and again (a list refreshed, a row reloaded).
    // Only statements that read are kept.
    std::unique_ptr<Statement> prepareReusable(const QString &engineSql);
    // Keeps a statement for prepareReusable, reset; a few recent texts are kept.
    void recycle(const QString &engineSql, std::unique_ptr<Statement> statement);
    // Finalizes the kept statements (an engine closing its session first).
    void dropReusableStatements();

    // Sees the text of every statement handed out, kept ones included: for tools and tests
    // that count or explain what a screen runs. An empty observer stops watching.
    using StatementObserver = std::function<void(const QString &engineSql)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return drv_inTransaction(); }

    // Nested points to roll back to; outside a transaction the first one starts it.
    void savepoint(const QString &name);
    void releaseSavepoint(const QString &name);
    void rollbackToSavepoint(const QString &name);

    // While set, the engine refuses every write on this session, whatever asks for it (a
    // function called by a query included): for running text a user typed.
    void setWritesRefused(bool refused) { drv_setWritesRefused(refused); }

    // Half-read statements of this connection. Before a statement that writes is handed
    // out and before a transaction or savepoint starts or ends, each reads what it has
    // left: an engine may otherwise show it rows twice or not at all (rows changed under
    // a cursor), abort it (SQLite on ROLLBACK) or close it (a server at commit).
    void addPendingReader(PendingReader *reader);
    void removePendingReader(PendingReader *reader);
    void finishPendingReaders();

    // Work that writes nothing and ends rolled back to where it began (a check of text a
    // user typed, run while writes are refused) changes no row a half-read statement
    // reads: while it lives, the transaction and savepoint boundaries (and a statement
    // that would write, which the engine refuses) park those statements instead of
    // reading them to their end.
    class ReadOnlyWork
    {
    public:
        explicit ReadOnlyWork(Connection &connection);
        ~ReadOnlyWork();
        ReadOnlyWork(const ReadOnlyWork &) = delete;
        ReadOnlyWork &operator=(const ReadOnlyWork &) = delete;

    private:
        Connection &m_connection;
    };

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
    virtual void drv_setWritesRefused(bool refused) = 0;

private:
    // Before a transaction or savepoint starts or ends: readers finished, or parked
    // during read-only work.
    void settlePendingReaders();

    std::vector<std::shared_ptr<void>> m_keepAlive;
    std::vector<PendingReader *> m_pendingReaders;
    int m_readOnlyWork = 0;
    struct KeptStatement
    {
        QString sql;
        std::unique_ptr<Statement> statement;
    };
    std::vector<KeptStatement> m_kept; // oldest first
    StatementObserver m_observer;
};

} // namespace tavro::db
