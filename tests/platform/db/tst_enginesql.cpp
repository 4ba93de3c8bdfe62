/*
 * Runs the module's Oracle SQL on each engine and checks that results, column types, parameter
 * matching, storage and failures come out as Oracle gives them. init creates TAVRO_FIS.T with
 * three rows chosen for edge cases. Rows 1 and 2 have names that differ only in the case of an
 * accented letter. Row 2 has a NULL balance and a time at the last second of a year, and row 3 has
 * a NULL date. The helpers build queries on Data_Base and render results as text or id lists, so
 * each expectation is a plain comparison.
 */
#include "tests/platform/db/DbFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <QTest>

using namespace tavro;
using namespace tavro::db;

namespace {

// Marks NULL in rendered results, so a NULL and an empty text compare as different.
const QString kNull = QStringLiteral("<null>");

// Floats go through QString::number, so 3.5 prints "3.5" and 25.0 prints "25". Dates print to the
// second; every other type uses asString.
QString textOf(const Field &field)
{
    if (field.isNull())
        return kNull;
    switch (field.dataType()) {
    case FieldType::Float:
        return QString::number(field.asFloat());
    case FieldType::DateTime:
        return field.asDateTime().toString(u"yyyy-MM-dd hh:mm:ss");
    default:
        return field.asString();
    }
}

} // namespace

// Lets DatabaseFailure serve as a data column in failuresHaveTheirKind_data.
Q_DECLARE_METATYPE(tavro::db::DatabaseFailure)

// The module's Oracle SQL means the same on every engine: what Oracle computes, how it
// types, compares and stores values, how a failure leaves a transaction.
class TestEngineSql : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DbFixture> m_db;

    // Each query is named Q and bound to the fixture's Data_Base; the caller owns it.
    std::unique_ptr<Query> query(const QString &sql)
    {
        auto q = std::make_unique<Query>();
        q->setObjectName(QStringLiteral("Q"));
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSqlText(sql);
        return q;
    }

    QString scalar(const QString &sql)
    {
        auto q = query(sql);
        q->open();
        return textOf(*q->field(0));
    }

    // Keys with no matching parameter are skipped, so failuresHaveTheirKind can pass n even to a
    // statement without :n.
    void run(const QString &sql, const QVariantMap &values = {})
    {
        auto q = query(sql);
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (Param *param = q->findParam(it.key()))
                param->setValue(it.value());
        }
        q->execSql();
    }

    // The where text goes between the table and the ordering; left empty, it lists every id in
    // order.
    QList<qlonglong> codes(const QString &where = QString())
    {
        auto q = query(QStringLiteral("select id from tavro_fis.t ") + where
                       + QStringLiteral(" order by id"));
        q->open();
        QList<qlonglong> list;
        for (; !q->eof(); q->next())
            list << q->field(0)->asInteger();
        return list;
    }

private slots:
    void initTestCase_data() { dbtest::addEngineRows(); }

    // Dates go in through TO_DATE with an explicit format, so each engine reads the same literal.
    // Row 1: 'Água', 10.5, 2024-02-01 00:00:00. Row 2: 'água', NULL, 2023-12-31 23:59:59. Row 3:
    // 'Ação', 0.25, no date.
    void init()
    {
        DB_FIXTURE_FOR_ENGINE(m_db);
        m_db->exec(QStringLiteral(
            "CREATE TABLE TAVRO_FIS.T (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40) NOT NULL,"
            " SALDO NUMBER(15,2), DATA DATE, FOTO BLOB);"
            "INSERT INTO TAVRO_FIS.T VALUES (1, 'Água', 10.5,"
            " TO_DATE('2024-02-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS'), NULL);"
            "INSERT INTO TAVRO_FIS.T VALUES (2, 'água', NULL,"
            " TO_DATE('2023-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS'), NULL);"
            "INSERT INTO TAVRO_FIS.T VALUES (3, 'Ação', 0.25, NULL, NULL);"));
    }

    void cleanup() { m_db.reset(); }

    // The rows follow Oracle's rules. An empty text is NULL, so NVL('', 'x') gives x and NULL ||
    // '' is NULL. DECODE matches NULL to NULL. 7 / 2 gives 3.5, not 3. ADD_MONTHS from 31 January
    // lands on the last day of February, the 29th in 2024.
    void expressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("NVL of NULL") << "NVL(NULL, 'x')"
                                     << "x";
        QTest::newRow("NVL of an empty text") << "NVL('', 'x')"
                                              << "x";
        QTest::newRow("DECODE NULL matches NULL")
            << "DECODE(NULL, 0, 'zero', NULL, 'nulo', 'outro')"
            << "nulo";
        QTest::newRow("DECODE default") << "DECODE(3, 1, 'um', 2, 'dois', 'outro')"
                                        << "outro";
        QTest::newRow("DECODE without default") << "DECODE(3, 1, 'um')" << kNull;
        QTest::newRow("|| skips NULL") << "'a' || NULL || 'b'"
                                       << "ab";
        QTest::newRow("|| of NULLs is NULL") << "NULL || ''" << kNull;
        QTest::newRow("|| of a number") << "'n' || 7"
                                        << "n7";
        QTest::newRow("whole numbers divide exactly") << "7 / 2"
                                                      << "3.5";
        QTest::newRow("TRUNC of a number") << "TRUNC(-15.79)"
                                           << "-15";
        QTest::newRow("TRUNC of a date")
            << "TRUNC(TO_DATE('15/03/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'))"
            << "2024-03-15 00:00:00";
        QTest::newRow("TRUNC to the month") << "TRUNC(TO_DATE('15/03/2024', 'DD/MM/YYYY'), 'MM')"
                                            << "2024-03-01 00:00:00";
        QTest::newRow("TO_CHAR of a date")
            << "TO_CHAR(TO_DATE('2024-03-05', 'YYYY-MM-DD'), 'DD/MM/YYYY')"
            << "05/03/2024";
        QTest::newRow("TO_NUMBER") << "TO_NUMBER('12.5') * 2"
                                   << "25";
        QTest::newRow("SUBSTR") << "SUBSTR('abcdef', 2, 3)"
                                << "bcd";
        QTest::newRow("SUBSTR from the end") << "SUBSTR('abcdef', -2)"
                                             << "ef";
        QTest::newRow("SUBSTR past the end is NULL") << "SUBSTR('abc', 5)" << kNull;
        QTest::newRow("INSTR second match") << "INSTR('abcabc', 'c', 1, 2)"
                                            << "6";
        QTest::newRow("LPAD") << "LPAD('7', 3, '0')"
                              << "007";
        QTest::newRow("UPPER beyond ASCII") << "UPPER('ação')"
                                            << "AÇÃO";
        QTest::newRow("ADD_MONTHS keeps the month's end")
            << "ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1)"
            << "2024-02-29 00:00:00";
        QTest::newRow("LAST_DAY") << "LAST_DAY(TO_DATE('10/02/2023', 'DD/MM/YYYY'))"
                                  << "2023-02-28 00:00:00";
    }

    // Each expression is read from DUAL, which the sqlite fixture creates and fills with one row.
    void expressions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QCOMPARE(scalar(QStringLiteral("select %1 v from dual").arg(expression)), expected);
    }

    // Types follow the declared columns: NUMBER(10) as Integer, NUMBER(15,2) as Float, DATE as
    // DateTime, BLOB as Blob. Unquoted names come back upper case, while a quoted alias keeps its
    // case and space.
    void columnsAreTypedFromTheirDeclaration()
    {
        auto q = query(QStringLiteral("select t.*, nome \"Nome Citado\" from tavro_fis.t t"
                                      " order by id"));
        q->open();
        QCOMPARE(q->fieldNames(),
                 (QStringList{"ID", "NOME", "SALDO", "DATA", "FOTO", "Nome Citado"}));
        QCOMPARE(q->field(0)->dataType(), FieldType::Integer);
        QCOMPARE(q->field(1)->dataType(), FieldType::String);
        QCOMPARE(q->field(2)->dataType(), FieldType::Float);
        QCOMPARE(q->field(3)->dataType(), FieldType::DateTime);
        QCOMPARE(q->field(4)->dataType(), FieldType::Blob);
        QCOMPARE(q->field(2)->asFloat(), 10.5);
        QCOMPARE(q->field(3)->asDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    }

    // A parameter takes the type of the column it is compared with. Text "2" finds id 2, while the
    // number 7 against NOME finds nothing. Date 2024-02-01 matches row 1 stored at midnight.
    // Before 2024-01-01 finds only row 2, at 23:59:59 on 31 December. An empty QString binds as
    // NULL, so nvl yields 'x' for all three rows. LIKE 'á%' takes 'água' but not 'Água'.
    void parametersTakeTheTypeOfTheirPlace_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<qlonglong>>("expected");
        QTest::newRow("text against a number") << "id = :p" << QVariant("2") << QList<qlonglong>{2};
        QTest::newRow("number against a text") << "nome = :p" << QVariant(7) << QList<qlonglong>{};
        QTest::newRow("decimal text against a decimal")
            << "saldo = :p" << QVariant("0.25") << QList<qlonglong>{3};
        QTest::newRow("date") << "data = :p" << QVariant(QDate(2024, 2, 1)) << QList<qlonglong>{1};
        QTest::newRow("date and time")
            << "data < :p" << QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0)))
            << QList<qlonglong>{2};
        QTest::newRow("empty text is NULL")
            << "nvl(:p, 'x') = 'x'" << QVariant(QString()) << QList<qlonglong>{1, 2, 3};
        QTest::newRow("LIKE tells case apart")
            << "nome like :p" << QVariant("á%") << QList<qlonglong>{2};
    }

    void parametersTakeTheTypeOfTheirPlace()
    {
        QFETCH(QString, where);
        QFETCH(QVariant, value);
        QFETCH(QList<qlonglong>, expected);
        auto q = query(QStringLiteral("select id from tavro_fis.t where %1 order by id").arg(where));
        q->paramByName(QStringLiteral("p")).setValue(value);
        q->open();
        QList<qlonglong> found;
        for (; !q->eof(); q->next())
            found << q->field(0)->asInteger();
        QCOMPARE(found, expected);
    }

    // Binding empty text to SALDO stores NULL, so rows 2 and 3 now lack a balance. The byte array
    // is sized 8 explicitly, so its leading zero byte does not end it. Its zero, 0xff, backslash
    // and quote bytes must come back unchanged.
    void emptyTextAndBlobsAreStoredAsOracleStoresThem()
    {
        const QByteArray bytes("\x00\x01\xff\\x'\"", 8);
        run(QStringLiteral("update tavro_fis.t set saldo = :s, foto = :f where id = 3"),
            {{QStringLiteral("s"), QString()}, {QStringLiteral("f"), bytes}});
        QCOMPARE(codes(QStringLiteral("where saldo is null")), (QList<qlonglong>{2, 3}));
        auto q = query(QStringLiteral("select foto from tavro_fis.t where id = 3"));
        q->open();
        QCOMPARE(q->field(0)->asBytes(), bytes);
    }

    // A unique-key failure inside the transaction must not end it: row 5 still goes in afterwards,
    // and the commit keeps rows 4 and 5 beside 1 to 3.
    void aFailedStatementLeavesTheTransactionGoing()
    {
        TransactionGuard transaction(m_db->connection(), TransactionGuard::Mode::Own);
        run(QStringLiteral("insert into tavro_fis.t (id, nome) values (4, 'D')"));
        try {
            run(QStringLiteral("insert into tavro_fis.t (id, nome) values (1, 'again')"));
            QFAIL("a second row with the same key was stored");
        } catch (const DatabaseError &error) {
            QCOMPARE(failureOf(error), DatabaseFailure::Unique);
        }
        run(QStringLiteral("insert into tavro_fis.t (id, nome) values (5, 'E')"));
        transaction.commit();
        QCOMPARE(codes(), (QList<qlonglong>{1, 2, 3, 4, 5}));
    }

    // A row address read with the row finds it again; a bare ROWID column is named ROWID.
    void rowIdFindsItsRow()
    {
        // The address is bound back exactly as read. The second next reaching eof shows exactly
        // one row matched.
        auto read = query(QStringLiteral("select rowid, id from tavro_fis.t where id = 2"));
        read->open();
        // Field names are looked up regardless of case; the embedded engine gives "rowid".
        QCOMPARE(read->fieldNames().join(u',').toUpper(), QStringLiteral("ROWID,ID"));
        const QVariant address = read->field(0)->value();
        QVERIFY(!address.isNull());
        auto found = query(QStringLiteral("select id from tavro_fis.t where rowid = :r"));
        found->paramByName(QStringLiteral("r")).setValue(address);
        found->open();
        QCOMPARE(found->field(0)->asInteger(), 2);
        found->next();
        QVERIFY(found->eof());
    }

    // A failure names tables as the module's statements do.
    void failuresNameTablesAsWritten()
    {
        try {
            // The query names the table in lower case, yet the message must carry the upper-case,
            // schema-qualified name.
            scalar(QStringLiteral("select count(*) from tavro_fis.nao_existe"));
            QFAIL("a missing table was read");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(u"TAVRO_FIS.NAO_EXISTE"), qPrintable(error.message()));
        }
    }

    // An empty text bound to NOT NULL nome counts as NULL, so the failure is NotNull rather than a
    // successful store of empty text.
    void failuresHaveTheirKind_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<DatabaseFailure>("failure");
        QTest::newRow("unique") << "insert into tavro_fis.t (id, nome) values (1, 'x')"
                                << DatabaseFailure::Unique;
        QTest::newRow("not null, an empty text")
            << "update tavro_fis.t set nome = :n where id = 1" << DatabaseFailure::NotNull;
    }

    // n is passed to both statements; the unique row has no :n, which run ignores. Ids 1, 2 and 3
    // must remain after each failure, showing nothing was added.
    void failuresHaveTheirKind()
    {
        QFETCH(QString, sql);
        QFETCH(DatabaseFailure, failure);
        try {
            run(sql, {{QStringLiteral("n"), QString()}});
            QFAIL("no failure");
        } catch (const DatabaseError &error) {
            QCOMPARE(failureOf(error), failure);
        }
        QCOMPARE(codes(), (QList<qlonglong>{1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(TestEngineSql)
#include "tst_enginesql.moc"
