/*
 * Checks that a Query opened over a 1000-row table reads only a first batch and the rest on
 * request. It also checks that far navigation, cached updates, transactions, writes on the same
 * session, read-only checks, reopening and closing keep every row present exactly once. init
 * rebuilds the table for each engine row and creates one UpdateSql that every query from makeQuery
 * uses for its cached updates. Results are checked through verifyWhole, which walks the rows held
 * in the query, and countRows, which asks the database through a fresh query. cleanup drops the
 * update object before the fixture that owns the connection.
 */
#include "tests/platform/db/DbFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/ReadOnlyQuery.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UpdateSql.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <set>

using namespace tavro;
using namespace tavro::db;

// A data set reads its rows as they are needed: these are the behaviours late reading
// could break, over a result far larger than the first batch.
class TestQueryFetch : public QObject
{
    Q_OBJECT

private:
    // Must equal the limit of the recursive insert in init; row counts, the last code and the
    // "last" case all compare against it.
    static constexpr int kRows = 1000;

    std::unique_ptr<DbFixture> m_db;
    // Created anew in init for each test and shared by every query from makeQuery, so each edit,
    // insert or delete is written through these statements on applyUpdates.
    std::unique_ptr<UpdateSql> m_update;

    // Cached updates keep edits pending in the query until applyUpdates. With the default
    // statement ordered by codigo, row index n holds code n + 1.
    std::unique_ptr<Query> makeQuery(
        const QString &sql = QStringLiteral("select * from tavro_fis.pessoa order by codigo"))
    {
        auto query = std::make_unique<Query>();
        query->setObjectName(QStringLiteral("Q_Pessoa"));
        query->setDatabaseName(QStringLiteral("Data_Base"));
        query->setSqlText(sql);
        query->setCachedUpdates(true);
        query->setUpdateObject(m_update.get());
        return query;
    }

    // Reads CODIGO of the current row, which shows where a navigation left the cursor.
    qint64 code(Query &query) { return query.fieldByName(QStringLiteral("CODIGO")).asInteger(); }

    // Every row read once, in order: nothing lost, nothing doubled.
    void verifyWhole(Query &query, int rows = kRows)
    {
        // recordCount comes first because it reads the set to its end, as the recordCount case of
        // halfReadSet shows, so fetchedCount then covers every row. A code seen twice fails the
        // insert into the set and prints that code.
        QCOMPARE(query.recordCount(), rows);
        std::set<qint64> seen;
        for (int row = 0; row < query.fetchedCount(); ++row) {
            const qint64 value = query.valueAt(row, 0).toLongLong();
            QVERIFY2(seen.insert(value).second, qPrintable(QString::number(value)));
        }
        QCOMPARE(int(seen.size()), rows);
    }

    // A separate query counts rows in the table, not in the cache of the query under test. The
    // where text is appended after the trailing space, and an empty one counts the whole table.
    int countRows(const QString &where = QString())
    {
        auto query = makeQuery(QStringLiteral("select count(*) n from tavro_fis.pessoa ") + where);
        query->open();
        return int(query->fieldByName(QStringLiteral("N")).asInteger());
    }

private slots:
    // Each test runs once per engine row that addEngineRows adds.
    void initTestCase_data() { dbtest::addEngineRows(); }

    void init()
    {
        // The table is rebuilt for each test: codes 1 to 1000, NOME 'P' followed by the code,
        // SALDO code / 4.0, and NASCIMENTO set only on even codes.
        DB_FIXTURE_FOR_ENGINE(m_db);
        m_db->exec(QStringLiteral(
            "CREATE TABLE TAVRO_FIS.PESSOA (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60) "
            "NOT NULL, SALDO NUMBER(15,2), NASCIMENTO DATE);"
            // Read in name order through the index, a cursor meets a renamed row again.
            "CREATE INDEX TAVRO_FIS.PESSOA_NOME ON PESSOA (NOME);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
            " INSERT INTO TAVRO_FIS.PESSOA SELECT i, 'P' || i, i / 4.0,"
            " CASE WHEN i % 2 = 0 THEN TO_DATE('2020-01-02 03:04:05', 'YYYY-MM-DD HH24:MI:SS')"
            " END FROM n;"));
        // The insert writes only CODIGO and NOME. Modify and delete find the row by :OLD_CODIGO,
        // the code as it was read.
        m_update = std::make_unique<UpdateSql>();
        m_update->setInsertSql({QStringLiteral("insert into TAVRO_FIS.PESSOA (CODIGO, NOME)"),
                                QStringLiteral("values (:CODIGO, :NOME)")});
        m_update->setModifySql({QStringLiteral("update TAVRO_FIS.PESSOA set NOME = :NOME"),
                                QStringLiteral("where CODIGO = :OLD_CODIGO")});
        m_update->setDeleteSql({QStringLiteral("delete from TAVRO_FIS.PESSOA"),
                                QStringLiteral("where CODIGO = :OLD_CODIGO")});
    }

    void cleanup()
    {
        m_update.reset();
        m_db.reset();
    }

    void openingReadsAFirstBatchAndMoreOnRequest()
    {
        auto query = makeQuery();
        // rowsFetched carries the first and last row index of each batch added after the open.
        QSignalSpy fetched(query.get(), &Query::rowsFetched);
        query->open();
        QVERIFY(query->fetchedCount() > 0);
        QVERIFY(query->fetchedCount() < kRows);
        QVERIFY(query->canFetchMore());
        QCOMPARE(fetched.count(), 0); // the first batch comes with the open, not as an addition

        // This is the index where the next batch starts, and the first value the signal must
        // report.
        const int before = query->fetchedCount();
        QVERIFY(query->fetchMore());
        QCOMPARE(fetched.count(), 1);
        QCOMPARE(fetched.first().at(0).toInt(), before);
        QCOMPARE(fetched.first().at(1).toInt(), query->fetchedCount() - 1);
        // Late rows are typed as the first ones.
        const int late = query->fetchedCount() - 1;
        QCOMPARE(query->valueAt(late, 0).typeId(), QMetaType::LongLong);
        QCOMPARE(query->valueAt(late, 2).typeId(), QMetaType::Double);
        // Picks the row after an even index (or the last row itself when its index is odd), so its
        // code is even and the date is set. With late = 100 it reads index 101, code 102; with
        // late = 99 it reads index 99, code 100.
        QCOMPARE(query->valueAt(late + 1 - late % 2, 3).toDateTime(),
                 QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));

        // verifyWhole reads the rest, so afterwards nothing is left and fetchMore returns false.
        verifyWhole(*query);
        QVERIFY(!query->canFetchMore());
        QVERIFY(!query->fetchMore());
    }

    void halfReadSet_data()
    {
        // currentCode is the CODIGO the cursor must rest on afterwards; readAll says whether the
        // operation had to read the whole set.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint64>("currentCode");
        QTest::addColumn<bool>("readAll");
        QTest::newRow("recordCount") << "recordCount" << qint64(1) << true;
        QTest::newRow("last") << "last" << qint64(kRows) << true;
        // The cursor goes to the last fetched row and steps twice. Code 52 therefore holds only if
        // the first batch is 50 rows.
        QTest::newRow("next past the batch") << "next" << qint64(52) << false;
        QTest::newRow("setCurrentRow far") << "setCurrentRow" << qint64(701) << false;
        QTest::newRow("locate a row not read") << "locate" << qint64(600) << false;
        // A missing value can only be known absent after every row is read. The cursor stays on
        // the first row, code 1.
        QTest::newRow("locate a missing row") << "locate missing" << qint64(1) << true;
        // valueAt reaches row 998 without moving the current row and reads only as far as it
        // needs.
        QTest::newRow("valueAt far") << "valueAt" << qint64(1) << false;
    }

    void halfReadSet()
    {
        QFETCH(QString, operation);
        QFETCH(qint64, currentCode);
        QFETCH(bool, readAll);
        auto query = makeQuery();
        query->open();
        if (operation == u"recordCount") {
            QCOMPARE(query->recordCount(), kRows);
        } else if (operation == u"last") {
            query->last();
            QVERIFY(query->eof());
        } else if (operation == u"next") {
            // The last row of the first batch; the two next calls step into rows not yet read.
            query->setCurrentRow(query->fetchedCount() - 1);
            query->next();
            query->next();
            QVERIFY(!query->eof());
        } else if (operation == u"setCurrentRow") {
            query->setCurrentRow(700);
        } else if (operation == u"locate") {
            QVERIFY(query->locate(QStringLiteral("NOME"), {QStringLiteral("P600")}));
        } else if (operation == u"locate missing") {
            QVERIFY(!query->locate(QStringLiteral("NOME"), {QStringLiteral("nada")}));
        } else if (operation == u"valueAt") {
            QCOMPARE(query->valueAt(998, 1).toString(), u"P999");
        }
        QCOMPARE(code(*query), currentCode);
        QCOMPARE(query->canFetchMore(), !readAll);
        verifyWhole(*query);
    }

    void cachedUpdatesOnLateRows_data()
    {
        // where selects the rows that show the change in the table, and expected is how many it
        // must find after the commit.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("expected");
        QTest::newRow("edit") << "edit"
                              << "where nome = 'Editado'" << 1;
        QTest::newRow("insert") << "insert"
                                << "where codigo = 5000" << 1;
        QTest::newRow("delete") << "delete"
                                << "where codigo = 800" << 0;
    }

    void cachedUpdatesOnLateRows()
    {
        QFETCH(QString, change);
        QFETCH(QString, where);
        QFETCH(int, expected);
        auto query = makeQuery();
        query->open();
        // Code 800 lies beyond the first batch, yet more rows remain unread while changes are
        // made.
        QVERIFY(query->locate(QStringLiteral("CODIGO"), {800}));
        QVERIFY(query->canFetchMore());
        if (change == u"edit") {
            query->edit();
            query->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Editado"));
            query->post();
        } else if (change == u"insert") {
            query->insert();
            query->fieldByName(QStringLiteral("CODIGO")).setValue(5000);
            query->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Novo"));
            query->post();
        } else {
            query->remove();
            // After remove, the cursor moves to the following row.
            QCOMPARE(code(*query), qint64(801));
        }
        QVERIFY(query->updatesPending());
        // applyUpdates writes the pending change through m_update, and commitUpdates clears it
        // from the cache.
        query->applyUpdates();
        query->commitUpdates();
        QCOMPARE(countRows(where), expected);
        // The rest of the set is still there, read once.
        const int rows = change == u"insert" ? kRows + 1 : change == u"delete" ? kRows - 1 : kRows;
        verifyWhole(*query, rows);
    }

    void cancelledUpdatesBringLateRowsBack()
    {
        auto query = makeQuery();
        query->open();
        // Row index 600 is code 601. It is removed, and the cursor moves to 602, which is then
        // renamed.
        query->setCurrentRow(600);
        query->remove();
        query->edit();
        query->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Outro"));
        query->post();
        // cancelUpdates must undo both the delete and the rename in the cache, bringing back 601
        // and the old name of 602.
        query->cancelUpdates();
        QVERIFY(!query->updatesPending());
        QVERIFY(query->locate(QStringLiteral("CODIGO"), {601}));
        QCOMPARE(query->fieldByName(QStringLiteral("NOME")).asString(), u"P601");
        QVERIFY(query->locate(QStringLiteral("CODIGO"), {602}));
        QCOMPARE(query->fieldByName(QStringLiteral("NOME")).asString(), u"P602");
        verifyWhole(*query);
    }

    // A record form saves in a transaction while its list is half read: whether the save
    // fails (rolled back) or passes, the list still gives every row once.
    void saveWhileAListIsHalfRead_data()
    {
        QTest::addColumn<bool>("sameQuery");
        QTest::addColumn<bool>("fails");
        QTest::newRow("other query, failed apply rolled back") << false << true;
        QTest::newRow("the list itself, failed apply rolled back") << true << true;
        QTest::newRow("other query, applied and committed") << false << false;
        QTest::newRow("the list itself, applied and committed") << true << false;
    }

    void saveWhileAListIsHalfRead()
    {
        QFETCH(bool, sameQuery);
        QFETCH(bool, fails);
        // Ordered by name: a saved name moves its row, which a cursor reading on would meet
        // a second time.
        auto list = makeQuery(QStringLiteral("select * from tavro_fis.pessoa order by nome"));
        list->open();
        QVERIFY(list->canFetchMore());
        auto other = makeQuery();
        other->open();
        // sameQuery chooses whether the edited query is the half-read list itself or a second
        // query on the same connection.
        Query &saving = sameQuery ? *list : *other;
        saving.setCurrentRow(3);
        saving.edit();
        // A name that sorts last; an empty one breaks NOT NULL.
        saving.fieldByName(QStringLiteral("NOME")).setValue(fails ? QVariant() : QVariant("ZZZ"));
        saving.post();
        try {
            TransactionGuard transaction(m_db->connection(), TransactionGuard::Mode::Own);
            saving.applyUpdates();
            transaction.commit();
            // The cache is cleared only after the database transaction has committed.
            saving.commitUpdates();
            QVERIFY(!fails);
        } catch (const DatabaseError &) {
            QVERIFY(fails);
        }
        // In both outcomes no transaction may stay open on the connection.
        QVERIFY(!m_db->connection().inTransaction());
        verifyWhole(*list);
        // Only a committed save leaves the name ZZZ in the table.
        QCOMPARE(countRows(QStringLiteral("where nome = 'ZZZ'")), fails ? 0 : 1);
    }

    void writingOnTheSessionFinishesReadingFirst()
    {
        auto list = makeQuery();
        list->open();
        QVERIFY(list->canFetchMore());
        // The writer names the same database as the list, so its statement runs on the list's
        // session.
        Query writer;
        writer.setDatabaseName(QStringLiteral("Data_Base"));
        writer.setSqlText(QStringLiteral(
            "insert into tavro_fis.pessoa (codigo, nome) values (99999, 'Escrito')"));
        writer.execSql();
        // The list holds the rows as they were when it was opened.
        QVERIFY(!list->canFetchMore());
        verifyWhole(*list);
        QVERIFY(!list->locate(QStringLiteral("CODIGO"), {99999}));
    }

    void rollbackOfAQueryOpenedInTheTransaction()
    {
        // The delete and the list both run inside this transaction, so the list sees only codes 1
        // to 900.
        TransactionGuard transaction(m_db->connection(), TransactionGuard::Mode::Own);
        Query writer;
        writer.setDatabaseName(QStringLiteral("Data_Base"));
        writer.setSqlText(QStringLiteral("delete from tavro_fis.pessoa where codigo > 900"));
        writer.execSql();
        auto list = makeQuery();
        list->open();
        QVERIFY(list->canFetchMore());
        transaction.rollback();
        // It was read to its end before the rollback could cut it.
        verifyWhole(*list, 900);
        // After the rollback, the table again holds every row.
        QCOMPARE(countRows(), kRows);
    }

    // A check of a user's criterion writes nothing and ends rolled back: a list half read
    // on the session is parked for it instead of being read to its end, and then reads on
    // from where it was, every row once, whether the check passed or not.
    void readOnlyCheckParksAHalfReadList_data()
    {
        // check is the statement given to runReadOnlyQuery; passes says whether it runs without
        // DatabaseError; inTransaction says whether the list is opened inside a transaction of its
        // own.
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<bool>("inTransaction");
        const QString reads = QStringLiteral("select * from tavro_fis.pessoa where saldo > 100");
        QTest::newRow("passes") << reads << true << false;
        QTest::newRow("passes inside the session's transaction") << reads << true << true;
        QTest::newRow("refused: it writes")
            << QStringLiteral("delete from tavro_fis.pessoa") << false << false;
        QTest::newRow("fails: unknown column")
            << QStringLiteral("select nada from tavro_fis.pessoa") << false << false;
    }

    void readOnlyCheckParksAHalfReadList()
    {
        QFETCH(QString, check);
        QFETCH(bool, passes);
        QFETCH(bool, inTransaction);
        std::optional<TransactionGuard> transaction;
        if (inTransaction)
            transaction.emplace(m_db->connection(), TransactionGuard::Mode::Own);
        auto list = makeQuery(QStringLiteral("select * from tavro_fis.pessoa order by nome"));
        list->open();
        // The number of rows read before the check; the check must not read the list any further.
        const int read = list->fetchedCount();
        QVERIFY(list->canFetchMore());
        try {
            runReadOnlyQuery(m_db->connection(), check, {});
            QVERIFY(passes);
        } catch (const DatabaseError &) {
            QVERIFY(!passes);
        }
        QCOMPARE(list->fetchedCount(), read);
        QVERIFY(list->canFetchMore());
        // The check leaves the connection's transaction state as it found it, open or not.
        QCOMPARE(m_db->connection().inTransaction(), inTransaction);
        if (transaction)
            transaction->commit();
        // The parked list reads on from where it stopped, and no row is lost or doubled.
        verifyWhole(*list);
        QCOMPARE(countRows(), kRows);
    }

    void reopeningAfterATitleClick()
    {
        auto query = makeQuery();
        query->open();
        // Moving to row 300 before reopening checks that the new open starts again at its first
        // row.
        query->setCurrentRow(300);
        query->setSqlText(QStringLiteral("select * from tavro_fis.pessoa order by codigo desc"));
        query->open();
        // In descending order the first row is the highest code.
        QCOMPARE(code(*query), qint64(kRows));
        QVERIFY(query->canFetchMore());
        verifyWhole(*query);
        // The first statement again, its rows from the start.
        query->setSqlText(QStringLiteral("select * from tavro_fis.pessoa order by codigo"));
        query->open();
        QCOMPARE(code(*query), qint64(1));
        verifyWhole(*query);
    }

    void closingAHalfReadQueryLetsItsConnectionGo()
    {
        auto query = makeQuery();
        query->open();
        QVERIFY(query->canFetchMore());
        // Closing gives up the rest of the set, so nothing is left to fetch.
        query->close();
        QVERIFY(!query->canFetchMore());
        // Nothing pending: a transaction starts and ends without reading anything.
        TransactionGuard transaction(m_db->connection(), TransactionGuard::Mode::Own);
        transaction.commit();
        query->open();
        // Destroying a half-read query must leave the connection free for the next transaction.
        query.reset(); // destroyed half read
        TransactionGuard again(m_db->connection(), TransactionGuard::Mode::Own);
        again.commit();
    }
};

QTEST_GUILESS_MAIN(TestQueryFetch)
#include "tst_queryfetch.moc"
