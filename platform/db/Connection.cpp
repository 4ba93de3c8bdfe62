#include "platform/db/Connection.h"

#include "platform/core/Errors.h"

namespace tavro::db {

namespace {

// A savepoint name goes into the engine's SQL as a quoted identifier.
void requireSavepointName(const QString &name)
{
    if (name.isEmpty() || name.contains(u'"'))
        throw DatabaseError(QStringLiteral("Nome de ponto de salvamento inválido: %1").arg(name));
}

} // namespace

void Connection::begin()
{
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Já existe uma transação aberta."));
    drv_begin();
}

void Connection::commit()
{
    if (inTransaction())
        drv_commit();
}

void Connection::rollback()
{
    if (inTransaction())
        drv_rollback();
}

void Connection::savepoint(const QString &name)
{
    requireSavepointName(name);
    drv_savepoint(name);
}

void Connection::releaseSavepoint(const QString &name)
{
    requireSavepointName(name);
    drv_releaseSavepoint(name);
}

void Connection::rollbackToSavepoint(const QString &name)
{
    requireSavepointName(name);
    drv_rollbackToSavepoint(name);
}

} // namespace tavro::db
