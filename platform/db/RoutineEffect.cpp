/*
 * Builds the refusal text shown when a read-only statement calls a routine that changes data.
 */
#include "platform/db/RoutineEffect.h"

namespace tavro::db {

QString routineRefusedWhileReading(const QString &routine)
{
    return QStringLiteral("A rotina %1 não pode ser chamada por uma consulta que apenas lê os "
                          "dados.")
        .arg(routine);
}

} // namespace tavro::db
