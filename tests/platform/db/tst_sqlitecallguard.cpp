/*
 * Checks that an SQLite routine whose C++ body throws comes back as an ordinary SQL error, instead
 * of the exception passing out through SQLite. The routine `throwing` runs its body inside
 * guardSqliteCall and throws whatever its integer argument selects. The test registers it on an
 * in-memory connection and runs it once for each kind of exception. It compares the DatabaseError
 * message that step() raises, then reruns the same statement with a non-throwing argument to show
 * the connection still works.
 */
#include "platform/core/Errors.h"
#include "platform/db/sqlite/SqliteCallGuard.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QTest>

#include <sqlite3.h>

#include <stdexcept>

using namespace tavro;
using namespace tavro::db;

namespace {

// The test binds int(Thrown::X) and `throwing` casts that integer back, so both sides depend on
// this enumerator order.
enum class Thrown { TavroError, StdException, Other, Nothing };

// An SQL function whose body throws what its argument names.
void throwing(sqlite3_context *context, int, sqlite3_value **argv)
{
    guardSqliteCall(context, [&] {
        switch (Thrown(sqlite3_value_int(argv[0]))) {
        case Thrown::TavroError:
            throw DatabaseError(QStringLiteral("ORA-20001: regra violada"));
        case Thrown::StdException:
            throw std::out_of_range("fora do intervalo");
        case Thrown::Other:
            // A value that is not an exception at all; the data rows expect it to come out as the
            // fixed internal-error message.
            throw 42;
        case Thrown::Nothing:
            // The only branch that returns normally; the follow-up check in the test reads this 7
            // back.
            sqlite3_result_int(context, 7);
            break;
        }
    });
}

} // namespace

class TestSqliteCallGuard : public QObject
{
    Q_OBJECT

private slots:
    void aThrowingFunctionGivesAnSqlError_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("message");
        QTest::newRow("data layer error")
            << int(Thrown::TavroError) << QStringLiteral("ORA-20001: regra violada");
        QTest::newRow("standard exception")
            << int(Thrown::StdException) << QStringLiteral("fora do intervalo");
        QTest::newRow("anything else") << int(Thrown::Other)
                                       << QStringLiteral("Erro interno em rotina do banco de "
                                                         "dados.");
    }

    void aThrowingFunctionGivesAnSqlError()
    {
        QFETCH(int, thrown);
        QFETCH(QString, message);
        auto connection = SqliteConnection::openInMemory({});
        // Registered under the name TESTE.LANCA with one argument and no user data; the query
        // below calls it as TESTE__LANCA.
        connection->createRoutine(QStringLiteral("TESTE.LANCA"),
                                  1,
                                  throwing,
                                  nullptr,
                                  db::SqliteConnection::RoutineEffect::PureRead);
        auto statement = connection->prepare(QStringLiteral("SELECT TESTE__LANCA(?1)"));
        statement->bind(1, thrown);
        try {
            // A throwing routine must make step() raise DatabaseError, so a normal return means
            // the exception never reached the caller.
            statement->step();
            QFAIL("the statement should have failed");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), message);
        }
        // The connection is still usable afterwards.
        statement->reset();
        // Rebinding after reset() reuses the same prepared statement, so the 7 coming back shows
        // the earlier failure left nothing broken.
        statement->bind(1, int(Thrown::Nothing));
        QVERIFY(statement->step());
        QCOMPARE(statement->value(0).toInt(), 7);
    }
};

QTEST_GUILESS_MAIN(TestSqliteCallGuard)
#include "tst_sqlitecallguard.moc"
