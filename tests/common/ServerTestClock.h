#pragma once

#include "platform/db/postgresql/PgConnection.h"

#include <QDateTime>
#include <QString>

// A clock of the test's choosing behind the server's SYSDATE, as the embedded engine has
// one (db::setServerClock). Only in the test run's databases: suite_template puts it in the
// template the tests copy, and a database the suite made for use keeps the server's own
// time, which no session setting changes.
namespace tavro::test {

// Replaces TAVRO_ORA.SYSDATE in the database connection is on with one that reads the
// session setting tavro.test_clock: a time ("2026-12-15 12:00:00"), "falha:" and the text
// of the error the clock fails with, or empty for the server's own time.
inline void installServerTestClock(db::PgConnection &connection)
{
    connection.executeScript(QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION TAVRO_ORA.SYSDATE() RETURNS TIMESTAMP
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    clock TEXT := current_setting('tavro.test_clock', true);
BEGIN
    IF clock IS NULL OR clock = '' THEN
        RETURN LOCALTIMESTAMP(0);
    END IF;
    IF starts_with(clock, 'falha:') THEN
        RAISE EXCEPTION '%', substr(clock, 7);
    END IF;
    RETURN clock::TIMESTAMP(0);
END $$;
)sql"));
}

// The clock of the session on connection gives when from now on; an invalid when gives the
// server's own time back.
inline void setServerTestClock(db::PgConnection &connection, const QDateTime &when)
{
    const QString setting = when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                           : QString();
    connection.executeScript(
        QStringLiteral("SELECT set_config('tavro.test_clock', '%1', false)").arg(setting));
}

// The clock of the session on connection fails with message from now on, as a server that
// cannot be reached makes SYSDATE fail.
inline void breakServerTestClock(db::PgConnection &connection, const QString &message)
{
    connection.executeScript(
        QStringLiteral("SELECT set_config('tavro.test_clock', '%1', false)")
            .arg(QStringLiteral("falha:")
                 + QString(message).replace(QStringLiteral("'"), QStringLiteral("''"))));
}

} // namespace tavro::test
