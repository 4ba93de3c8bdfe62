// The role statement of a session that connects by itself ("SET ROLE TAVRO_USER
// IDENTIFIED BY ..."), which the translator turns into SET_ROLE(role, password).

#include "suite/RoutineCall.h"
#include "suite/Routines.h"

#include "platform/db/sqlite/SqliteConnection.h"

#include <QByteArray>

#include <sqlite3.h>

namespace tavro::suite::detail {

namespace {

const char *const kRole = "TAVRO_USER";

// Compares every byte, so the time taken does not tell where a wrong password differs.
bool sameSecret(const QByteArray &given, const QByteArray &expected)
{
    if (given.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given.at(i) ^ expected.at(i));
    return difference == 0;
}

// The role's password is an installation setting (TAVRO_ROLE_PASSWORD). Without one the
// role is not password-protected and any password enables it. Error texts never carry
// the password.
void setRole(sqlite3_context *context, int, sqlite3_value **argv)
{
    runRoutine(context, [&] {
        const QString role = argument(argv[0]).toString().trimmed();
        if (role.compare(QLatin1String(kRole), Qt::CaseInsensitive) != 0)
            throw DatabaseError{
                QStringLiteral("ORA-01919: role '%1' does not exist").arg(role.toUpper())};
        const QByteArray expected = qgetenv("TAVRO_ROLE_PASSWORD");
        if (!expected.isEmpty()) {
            const QByteArray given = argument(argv[1]).toString().toUtf8();
            if (!sameSecret(given, expected))
                throw DatabaseError{QStringLiteral("ORA-01979: missing or invalid password "
                                                   "for role '%1'")
                                        .arg(QLatin1String(kRole))};
        }
        return QVariant();
    });
}

} // namespace

void registerRoleStatement(db::SqliteConnection &connection)
{
    using Effect = db::SqliteConnection::RoutineEffect;
    connection.createRoutine(QStringLiteral("SET_ROLE"), 2, &setRole, nullptr, Effect::Changes);
}

} // namespace tavro::suite::detail
