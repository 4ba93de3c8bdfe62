/*
 * Checks that two sessions saving one table through cached updates neither overwrite a row the
 * other changed nor report a lost row as saved. init builds the table with rows 1 and 2 on a fresh
 * database. It then makes two User objects, each with its own session, and each reads the list
 * before anyone saves. A test saves as the first user, then as the second, and compares the
 * returned messages. stored() reads the result back through the Database named Data_Base, which is
 * the first user's. cleanup releases the users in reverse order.
 */
#include "tests/platform/db/DbFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UpdateSql.h"

#include <QTest>

using namespace tavro;
using namespace tavro::db;

namespace {

// The whole message expected from a save whose row another session changed after it was read;
// QCOMPARE needs the data layer's text to match it exactly.
const QString kChanged = QStringLiteral(
    "O registro foi alterado por outro usuário. Nada foi gravado: abra-o novamente para ver a "
    "versão atual.");
// The whole message expected when another session deleted the row after it was read.
const QString kDeleted = QStringLiteral(
    "O registro foi excluído por outro usuário. Nada foi gravado.");

// One user: a session, its database and a list of the table read when the test begins.
struct User
{
    // The list opens here, in the constructor, so each user holds the rows as they were before
    // either user saves; the later edits work on that snapshot.
    User(std::shared_ptr<Connection> connection, const QString &databaseName, bool checked)
    {
        session.connection = std::move(connection);
        database.setDatabaseName(databaseName);
        database.setHandle(&session);
        // The row is found by :old_codigo, the code as read, while :nome carries the edited name.
        update.setModifySql({QStringLiteral("update tavro_fis.empresa set nome = :nome,"),
                             QStringLiteral("cidade = nvl(:cidade, 'X')"),
                             QStringLiteral("where codigo = :old_codigo")});
        update.setDeleteSql({QStringLiteral("delete from tavro_fis.empresa"),
                             QStringLiteral("where codigo = :old_codigo")});
        // Only when checked is the update told the table and its key column CODIGO;
        // withoutTheCheckAVanishedRowIsStillNoSuccess clears it again on one user.
        if (checked)
            update.setConcurrencyCheck(QStringLiteral("TAVRO_FIS.EMPRESA"),
                                       {QStringLiteral("CODIGO")});
        list.setObjectName(QStringLiteral("Q_Empresa"));
        list.setDatabaseName(databaseName);
        list.setSqlText(QStringLiteral("select * from tavro_fis.empresa order by codigo"));
        // Cached updates keep the edit in the list until applyUpdates, so save can write inside
        // its own transaction and drop the pending change if the write fails.
        list.setCachedUpdates(true);
        list.setUpdateObject(&update);
        list.open();
    }

    // Changes the row with code (a new name, or deleted when name is empty) and saves it as
    // a record form does; gives the save's message, empty when it was stored.
    QString save(int code, const QString &name)
    {
        // A missing code comes back as a message rather than an exception, so the test's QCOMPARE
        // shows which row the list lacked.
        if (!list.locate(QStringLiteral("CODIGO"), {code}))
            return QStringLiteral("no row %1 in the list").arg(code);
        if (name.isEmpty()) {
            list.remove();
        } else {
            list.edit();
            list.fieldByName(QStringLiteral("NOME")).setValue(name);
            list.post();
        }
        // The cache is cleared by commitUpdates only after the commit succeeded; on a
        // DatabaseError the uncommitted guard rolls back as it leaves scope and cancelUpdates
        // discards the pending edit.
        try {
            TransactionGuard transaction(*session.connection, TransactionGuard::Mode::Own);
            list.applyUpdates();
            transaction.commit();
            list.commitUpdates();
            return QString();
        } catch (const DatabaseError &error) {
            list.cancelUpdates();
            return error.message();
        }
    }

    // Order matters: database holds a pointer to session and list one to update, and members are
    // destroyed in reverse, so each pointer's target outlives its holder.
    Session session;
    Database database;
    UpdateSql update;
    Query list;
};

} // namespace

// Two users save the same table: a row another session changed or deleted since it was
// read is never overwritten nor taken for written.
class TestConcurrentEdits : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<User> m_first;
    std::unique_ptr<User> m_second;

    // A new query, not either user's cached list, so the rows compared are the ones read from the
    // first user's database. Each row is given as "code name", e.g. "1 Um A".
    QStringList stored()
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select codigo, nome from tavro_fis.empresa order by codigo"));
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << q.field(0)->asString() + u' ' + q.field(1)->asString();
        return rows;
    }

private slots:
    void initTestCase_data() { dbtest::addEngineRows(); }

    // For sqlite, openTwoSessions opens two connections on one temporary folder; for PostgreSQL
    // both connect to the process's database. The table is created through the first session
    // before either user exists, so both lists read rows 1 and 2. The second database is named
    // Data_Base_2 so name lookups reach only the first user's.
    void init()
    {
        QFETCH_GLOBAL(QString, engine);
        const dbtest::Engine *found = dbtest::findEngine(engine);
        if (engine == u"postgresql" && !dbtest::pg::configured())
            QSKIP("no PostgreSQL server named in TAVRO_TEST_PG_URI");
        const auto [first, second] = found->openTwoSessions();
        found->runScript(*first,
                         QStringLiteral(
                             "CREATE TABLE TAVRO_FIS.EMPRESA (CODIGO NUMBER(5) PRIMARY KEY,"
                             " NOME VARCHAR2(40), CIDADE VARCHAR2(40));"
                             "INSERT INTO TAVRO_FIS.EMPRESA VALUES (1, 'Um', 'A');"
                             "INSERT INTO TAVRO_FIS.EMPRESA VALUES (2, 'Dois', 'B');"));
        m_first = std::make_unique<User>(first, QStringLiteral("Data_Base"), true);
        m_second = std::make_unique<User>(second, QStringLiteral("Data_Base_2"), true);
    }

    // The second user, created last, goes first; for sqlite the shared temporary folder is removed
    // once both sessions are gone.
    void cleanup()
    {
        m_second.reset();
        m_first.reset();
    }

    // The first user always saves row 1, deleting it when firstName is empty. Example: in "delete,
    // then alter" the second user's edit of the deleted row returns kDeleted and only "2 Dois"
    // remains. In "two rows" the edits touch different rows, so both are stored and the message is
    // empty.
    void secondSaveOfOneRow_data()
    {
        QTest::addColumn<int>("secondCode");
        QTest::addColumn<QString>("firstName"); // empty: the first user deletes
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("both alter one row")
            << 1 << "Um A"
            << "Um B" << kChanged << QStringList{"1 Um A", "2 Dois"};
        QTest::newRow("alter, then delete")
            << 1 << "Um A" << QString() << kChanged << QStringList{"1 Um A", "2 Dois"};
        QTest::newRow("delete, then alter")
            << 1 << QString() << "Um B" << kDeleted << QStringList{"2 Dois"};
        QTest::newRow("two rows") << 2 << "Um A"
                                  << "Dois B" << QString() << QStringList{"1 Um A", "2 Dois B"};
    }

    void secondSaveOfOneRow()
    {
        QFETCH(int, secondCode);
        QFETCH(QString, firstName);
        QFETCH(QString, secondName);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        QCOMPARE(m_first->save(1, firstName), QString());
        QCOMPARE(m_second->save(secondCode, secondName), message);
        QCOMPARE(stored(), rows);
    }

    // The test expects one user's second save to succeed after its own committed first save.
    void theSameUserSavesTwice()
    {
        QCOMPARE(m_first->save(1, QStringLiteral("Um A")), QString());
        QCOMPARE(m_first->save(1, QStringLiteral("Um B")), QString());
        QCOMPARE(stored(), (QStringList{"1 Um B", "2 Dois"}));
    }

    // With the check cleared, a save whose row another user deleted must still return kDeleted
    // rather than an empty message, so an update that reached no row is never reported as stored.
    void withoutTheCheckAVanishedRowIsStillNoSuccess()
    {
        m_second->update.setConcurrencyCheck(QString(), {});
        QCOMPARE(m_first->save(1, QString()), QString());
        QCOMPARE(m_second->save(1, QStringLiteral("Um B")), kDeleted);
    }
};

QTEST_GUILESS_MAIN(TestConcurrentEdits)
#include "tst_concurrentedits.moc"
