/*
 * Adds the rules every engine shares on top of the drv_ hooks. Statements pass the optional
 * observer. Readers are kept, by exact text, in a list of at most 32 with the oldest first.
 * Half-read statements register as pending readers. Before a writing statement or a transaction or
 * savepoint boundary, they are settled: read to their end, or parked while any ReadOnlyWork is
 * alive.
 */
#include "platform/db/Connection.h"

#include "platform/core/Errors.h"
#include "platform/db/ProgressWatch.h"

#include <algorithm>

namespace tavro::db {

namespace {

// A savepoint name goes into the engine's SQL as a quoted identifier.
void requireSavepointName(const QString &name)
{
    // A double quote would end the quoted identifier, so it is refused, as is an empty name.
    if (name.isEmpty() || name.contains(u'"'))
        throw DatabaseError(QStringLiteral("Nome de ponto de salvamento inválido: %1").arg(name));
}

// Statements kept for reuse; each holds the engine's compiled form of a statement.
constexpr size_t kKeptStatements = 32;

} // namespace

Connection::~Connection()
{
    forgetProgressWatcher(*this);
}

std::unique_ptr<Statement> Connection::prepareReusable(const QString &engineSql)
{
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        // The kept entry is taken out, so a text in use twice at once gets a fresh prepare for the
        // second use.
        if (it->sql == engineSql) {
            std::unique_ptr<Statement> statement = std::move(it->statement);
            m_kept.erase(it);
            if (m_observer)
                m_observer(engineSql);
            return statement;
        }
    }
    return prepare(engineSql);
}

void Connection::recycle(const QString &engineSql, std::unique_ptr<Statement> statement)
{
    if (!statement)
        return;
    // Resetting first matters because isReadOnly also looks at writes made since the last reset. A
    // statement not kept is destroyed when this function returns.
    statement->reset();
    if (!statement->isReadOnly())
        return; // finalized: a statement that writes is prepared each time, readers finished
    // At 32 kept, the front (oldest) entry is dropped before the new one is appended, so the list
    // never exceeds 32.
    if (m_kept.size() >= kKeptStatements)
        m_kept.erase(m_kept.begin());
    m_kept.push_back({engineSql, std::move(statement)});
}

void Connection::dropReusableStatements()
{
    m_kept.clear();
}

std::unique_ptr<Statement> Connection::prepare(const QString &engineSql)
{
    if (m_observer)
        m_observer(engineSql);
    std::unique_ptr<Statement> statement = drv_prepare(engineSql);
    // A statement that only reads leaves half-read statements as they are.
    if (!m_pendingReaders.empty() && !statement->isReadOnly())
        settlePendingReaders();
    return statement;
}

void Connection::addPendingReader(PendingReader *reader)
{
    // Adding a reader twice keeps a single entry.
    if (std::find(m_pendingReaders.begin(), m_pendingReaders.end(), reader)
        == m_pendingReaders.end())
        m_pendingReaders.push_back(reader);
}

void Connection::removePendingReader(PendingReader *reader)
{
    std::erase(m_pendingReaders, reader);
}

void Connection::finishPendingReaders()
{
    // A reader removes itself once it has read everything; one that is stepping at this
    // moment (a function of its own statement writing) stays as it is.
    const std::vector<PendingReader *> readers = m_pendingReaders;
    // The loop walks a copy because reading to the end removes the reader from m_pendingReaders.
    // The membership check skips a reader already removed while another was read.
    for (PendingReader *reader : readers) {
        if (std::find(m_pendingReaders.begin(), m_pendingReaders.end(), reader)
            != m_pendingReaders.end())
            reader->readRemainingRows();
    }
}

void Connection::settlePendingReaders()
{
    // With no ReadOnlyWork alive, every reader is read to its end.
    if (m_readOnlyWork == 0) {
        finishPendingReaders();
        return;
    }
    const std::vector<PendingReader *> readers = m_pendingReaders;
    for (PendingReader *reader : readers) {
        if (std::find(m_pendingReaders.begin(), m_pendingReaders.end(), reader)
                != m_pendingReaders.end()
            && !reader->park())
            reader->readRemainingRows();
    }
}

Connection::ReadOnlyWork::ReadOnlyWork(Connection &connection)
    : m_connection(connection)
{
    // A counter, so nested ReadOnlyWork scopes keep readers parking until the last one ends.
    ++m_connection.m_readOnlyWork;
}

Connection::ReadOnlyWork::~ReadOnlyWork()
{
    --m_connection.m_readOnlyWork;
}

void Connection::begin()
{
    // Readers are settled before the check, so they are settled even when begin throws.
    settlePendingReaders();
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Já existe uma transação aberta."));
    drv_begin();
}

void Connection::commit()
{
    // Outside a transaction, commit neither settles readers nor calls the engine; rollback behaves
    // the same.
    if (inTransaction()) {
        settlePendingReaders();
        drv_commit();
    }
}

void Connection::rollback()
{
    if (inTransaction()) {
        settlePendingReaders();
        drv_rollback();
    }
}

void Connection::savepoint(const QString &name)
{
    requireSavepointName(name);
    settlePendingReaders();
    drv_savepoint(name);
}

void Connection::releaseSavepoint(const QString &name)
{
    requireSavepointName(name);
    settlePendingReaders();
    drv_releaseSavepoint(name);
}

void Connection::rollbackToSavepoint(const QString &name)
{
    requireSavepointName(name);
    settlePendingReaders();
    drv_rollbackToSavepoint(name);
}

} // namespace tavro::db
