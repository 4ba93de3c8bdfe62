// Makes or drops the database holding the suite, with the test clock behind SYSDATE
// (ServerTestClock.h), that the server runs of the module's tests copy their databases
// from (CREATE DATABASE ... TEMPLATE), on the cluster
// TAVRO_TEST_PG_URI names. CTest runs "make" once before the first such test and "drop"
// after the last, so a run starts from the suite as built and leaves nothing, not even the
// copy of a test that crashed.
//   suite_template make|drop

#include "tests/common/FreshServerDatabase.h"
#include "tests/common/ServerTestClock.h"
#include "tests/common/TestEngine.h"

#include "platform/core/Errors.h"
#include "platform/db/postgresql/PgConnection.h"
#include "suite/ServerSuite.h"
#include "suite/SuiteDatabase.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const QString action = args.value(1);
    if (action != QStringLiteral("make") && action != QStringLiteral("drop")) {
        err << "uso: suite_template make|drop\n";
        return 2;
    }
    if (!tavro::test::serverConfigured()) {
        err << "TAVRO_TEST_PG_URI não definido: inicie o cluster de teste (scripts/pg-cluster.sh)"
               " ou rode só o motor embutido (ctest -LE postgresql)\n";
        return 1;
    }
    using tavro::test::FreshServerDatabase;
    const QString name = tavro::test::suiteTemplateName();
    try {
        auto admin = FreshServerDatabase::admin();
        QStringList gone{name};
        // Copies whose test crashed before dropping its own.
        auto left = admin->prepare(QStringLiteral("SELECT datname FROM pg_database"
                                                  " WHERE starts_with(datname, $1)"));
        left->bind(1, FreshServerDatabase::copyPrefix());
        while (left->step())
            gone << left->value(0).toString();
        left.reset();
        for (const QString &database : std::as_const(gone))
            admin->executeScript(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        if (action == QStringLiteral("make")) {
            FreshServerDatabase::admin()->executeScript(
                QStringLiteral("CREATE DATABASE %1").arg(name));
            tavro::suite::install();
            // Made on first use; the session must end before the database can be copied.
            auto suite = tavro::suite::openServerDatabase(FreshServerDatabase::uriOf(name));
            tavro::test::installServerTestClock(*suite);
        }
    } catch (const tavro::Error &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
