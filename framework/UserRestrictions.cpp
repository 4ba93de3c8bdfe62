/*
 * Reads all three restriction flags in one round trip, one SELECT from DUAL, where NVL turns a
 * null result into 0, so an unset flag reads as not restricted.
 */
#include "framework/UserRestrictions.h"

#include "platform/db/Query.h"

UserRestrictions LeRestricoesUsuario()
{
    tavro::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(QStringLiteral("SELECT NVL(tavro.pkg_tavro.get_NO_INSERT,0) NO_INSERT, "
                                    "NVL(tavro.pkg_tavro.get_NO_UPDATE,0) NO_UPDATE, "
                                    "NVL(tavro.pkg_tavro.get_NO_DELETE,0) NO_DELETE from DUAL"));
    query.open();
    const auto restricts = [&query](const char *column) {
        // Any value but 1, such as 0 or 2, leaves the flag false.
        return query.fieldByName(QString::fromLatin1(column)).asInteger() == 1;
    };
    return {restricts("NO_INSERT"), restricts("NO_UPDATE"), restricts("NO_DELETE")};
}
