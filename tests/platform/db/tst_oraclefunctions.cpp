/*
 * Runs translated Oracle SQL against a fresh in-memory SQLite database for each test function.
 * registerOracleFunctions supplies the Oracle-style functions, and a local SET_EMPRESA function
 * records its argument in g_empresa. run translates through m_dialect, prepares each Sql
 * statement, binds parameters by upper-cased name, steps it and turns the last statement's rows
 * into text through columnText; Commit and Rollback markers end an open transaction. initTestCase
 * fixes the server clock so SYSDATE is predictable, and init and cleanup open and close the
 * database around every slot, so no write reaches the next one.
 */
#include "platform/core/Errors.h"
#include "platform/db/sqlite/OracleFunctions.h"
#include "platform/db/sqlite/SqliteDialect.h"

#include <QTest>

#include <sqlite3.h>

using namespace tavro;
using namespace tavro::db;

namespace {

// Marker for SQL NULL, so that NULL can be told apart from an empty string in expected rows.
const QString kNull = QStringLiteral("<null>");

QString columnText(sqlite3_stmt *statement, int column)
{
    // Integers print without decimals and reals use QString::number's default form, as in 15.7.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return kNull;
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(statement, column));
    default:
        // Every other type, text included, is read through sqlite3_column_text as UTF-8.
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
    }
}

// The value the suite's SET_EMPRESA received last.
qint64 g_empresa = 0;

// Registered as the one-argument SQL function for the SET_EMPRESA routine: it stores its argument
// as a 64-bit integer in g_empresa and returns NULL. The argument count goes unread because the
// registration fixes it at one.
void setEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    g_empresa = sqlite3_value_int64(argv[0]);
    sqlite3_result_null(context);
}

} // namespace

// Oracle statements translated by SqliteDialect and run on an in-memory SQLite database
// with the Oracle functions registered: main holds DUAL, TAVRO and TAVRO_FIS are attached.
class TestOracleFunctions : public QObject
{
    Q_OBJECT

private:
    // Opened in init and closed and reset in cleanup, so each test function gets its own
    // connection.
    sqlite3 *m_db = nullptr;
    // Lives for the whole run, with SET_EMPRESA as its only routine.
    SqliteDialect m_dialect;

    void exec(const char *sql)
    {
        // sqlite3_exec runs every semicolon-separated statement in the text, and on failure the
        // message SQLite allocated is copied before it is freed.
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            // QTest::qFail records the failure and returns, so the calling slot keeps running.
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        }
    }

    // Runs every statement of the translation; the rows of the last one, as texts.
    QList<QStringList> run(const QString &oracle, const QVariantMap &values = {})
    {
        QList<QStringList> rows;
        for (const TranslatedStatement &statement : m_dialect.translate(oracle).statements) {
            // Cleared for every statement, so only the rows of the last one are returned.
            rows.clear();
            // The markers are sent only while a transaction is open, because SQLite rejects COMMIT
            // or ROLLBACK when none is active.
            if (statement.kind != TranslatedStatement::Kind::Sql) {
                if (!sqlite3_get_autocommit(m_db))
                    exec(statement.kind == TranslatedStatement::Kind::Commit ? "COMMIT"
                                                                             : "ROLLBACK");
                continue;
            }
            sqlite3_stmt *prepared = nullptr;
            if (sqlite3_prepare_v2(m_db, statement.sql.toUtf8().constData(), -1, &prepared, nullptr)
                != SQLITE_OK) {
                // Prepare errors become DatabaseError, the type translate throws, so errorOf
                // catches both.
                sqlite3_finalize(prepared);
                throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
            }
            for (int i = 0; i < statement.parameters.size(); ++i) {
                // Parameter i binds to ?i+1, with its value looked up by the upper-cased name, so
                // map keys must be upper case ("QTD", "ID"); a missing name gives a null QVariant
                // and binds NULL. Only Int values bind as integers; anything else binds as text
                // that SQLITE_TRANSIENT makes SQLite copy, since the QByteArray from toUtf8 is
                // gone once the call returns.
                const QVariant value = values.value(statement.parameters[i].toUpper());
                if (value.isNull())
                    sqlite3_bind_null(prepared, i + 1);
                else if (value.typeId() == QMetaType::Int)
                    sqlite3_bind_int64(prepared, i + 1, value.toLongLong());
                else
                    sqlite3_bind_text(prepared,
                                      i + 1,
                                      value.toString().toUtf8().constData(),
                                      -1,
                                      SQLITE_TRANSIENT);
            }
            // Steps until the result is no longer SQLITE_ROW, turning each column of each row to
            // text.
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
                QStringList row;
                for (int c = 0; c < sqlite3_column_count(prepared); ++c)
                    row << columnText(prepared, c);
                rows << row;
            }
            // The message is taken while the statement still exists; any final step result other
            // than SQLITE_DONE is thrown.
            const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(prepared);
            if (step != SQLITE_DONE)
                throw DatabaseError(error);
        }
        return rows;
    }

    // First column of the first row, or an empty QString when there is none, since QList::value
    // returns a default value when out of range.
    QString scalar(const QString &oracle) { return run(oracle).value(0).value(0); }

    // Gives the DatabaseError message, or the text "no error", so that callers can check it with
    // startsWith.
    QString errorOf(const QString &oracle)
    {
        try {
            run(oracle);
        } catch (const DatabaseError &error) {
            return error.message();
        }
        return QStringLiteral("no error");
    }

private slots:
    void initTestCase()
    {
        // The clock reads 2024-05-20 14:30:05, one second before the date of row 3 in T, so "data
        // > sysdate" picks out that row alone.
        setServerClock([] { return QDateTime(QDate(2024, 5, 20), QTime(14, 30, 5)); });
        m_dialect.addRoutine(QStringLiteral("TAVRO.PKG_TAVRO.SET_EMPRESA"));
    }

    // Clears the clock set in initTestCase.
    void cleanupTestCase() { setServerClock({}); }

    void init()
    {
        QCOMPARE(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // Functions belong to a connection, so they are registered again after each open.
        registerOracleFunctions(m_db);
        // The name is the joined form the dialect gives TAVRO.PKG_TAVRO.SET_EMPRESA, with exactly
        // one argument.
        sqlite3_create_function_v2(m_db,
                                   "TAVRO__PKG_TAVRO__SET_EMPRESA",
                                   1,
                                   SQLITE_UTF8,
                                   nullptr,
                                   setEmpresa,
                                   nullptr,
                                   nullptr,
                                   nullptr);
        // Two attached in-memory databases act as the schemas TAVRO and TAVRO_FIS, while DUAL
        // lives in main. Each schema has its own ORA_SEQUENCE table, and SQ_PASSO_DEZ starts at
        // 100 with a step of 10. T stores dates as 'YYYY-MM-DD HH:MM:SS' text, and its names
        // differ only in case and accent, plus one NULL, for the LIKE and sorting tests.
        exec("ATTACH ':memory:' AS TAVRO;"
             "ATTACH ':memory:' AS TAVRO_FIS;"
             "CREATE TABLE DUAL (DUMMY VARCHAR2(1));"
             "INSERT INTO DUAL VALUES ('X');"
             "CREATE TABLE TAVRO.ORA_SEQUENCE (NAME TEXT PRIMARY KEY,"
             " LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL DEFAULT 1);"
             "CREATE TABLE TAVRO_FIS.ORA_SEQUENCE (NAME TEXT PRIMARY KEY,"
             " LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL DEFAULT 1);"
             "INSERT INTO TAVRO_FIS.ORA_SEQUENCE VALUES ('SQ_EMPRESA_BENEFICIO_ICMS', 0, 1);"
             "INSERT INTO TAVRO.ORA_SEQUENCE VALUES ('SQ_PASSO_DEZ', 100, 10);"
             "CREATE TABLE TAVRO_FIS.T (ID NUMBER(10), NOME VARCHAR2(40), DATA DATE);"
             "INSERT INTO TAVRO_FIS.T VALUES (1, 'Água', '2024-02-01 00:00:00');"
             "INSERT INTO TAVRO_FIS.T VALUES (2, 'água', '2023-12-31 23:59:59');"
             "INSERT INTO TAVRO_FIS.T VALUES (3, NULL, '2024-05-20 14:30:06');"
             "INSERT INTO TAVRO_FIS.T VALUES (4, 'Ação', '2024-01-31 12:00:00');");
    }

    void cleanup()
    {
        // Closing the connection discards the in-memory databases, the attached ones included.
        sqlite3_close(m_db);
        m_db = nullptr;
    }

    void expressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");

        QTest::newRow("NVL of NULL") << "NVL(NULL, 'x')"
                                     << "x";
        QTest::newRow("NVL of a value") << "NVL(0, 1)"
                                        << "0";
        // NVL treats the empty string as NULL and falls back on 'x'.
        QTest::newRow("NVL of an empty text") << "NVL('', 'x')"
                                              << "x";
        // DECODE matches a NULL search value against a NULL expression, which '=' never does.
        QTest::newRow("DECODE NULL matches NULL")
            << "DECODE(NULL, 0, 'zero', NULL, 'nulo', 'outro')"
            << "nulo";
        // The text '0' matches the number 0, so the result is the NULL given for it.
        QTest::newRow("DECODE numeric against text") << "DECODE('0', 0, NULL, 5)" << kNull;
        QTest::newRow("DECODE default") << "DECODE(3, 1, 'um', 2, 'dois', 'outro')"
                                        << "outro";
        QTest::newRow("DECODE without default") << "DECODE(3, 1, 'um')" << kNull;
        QTest::newRow("DECODE of NVL") << "DECODE(NVL(NULL,0),0,'Não','Sim')"
                                       << "Não";
        QTest::newRow("SYSDATE") << "SYSDATE"
                                 << "2024-05-20 14:30:05";
        // Dates are truncated to midnight by default, or to the first of the month with 'MM'.
        QTest::newRow("TRUNC(SYSDATE)") << "TRUNC(SYSDATE)"
                                        << "2024-05-20 00:00:00";
        QTest::newRow("TRUNC date to day") << "TRUNC('2024-03-15 13:45:10')"
                                           << "2024-03-15 00:00:00";
        QTest::newRow("TRUNC date to month") << "TRUNC('2024-03-15 13:45:10', 'MM')"
                                             << "2024-03-01 00:00:00";
        QTest::newRow("TRUNC number") << "TRUNC(15.79)"
                                      << "15";
        // Numbers are truncated toward zero, so -15.79 gives -15.
        QTest::newRow("TRUNC negative number") << "TRUNC(-15.79)"
                                               << "-15";
        QTest::newRow("TRUNC number to a digit") << "TRUNC(15.79, 1)"
                                                 << "15.7";
        // 1.15 is slightly below 1.15 in binary, so naive scaling by 100 would give 1.14; the
        // expected 1.15 keeps the decimal value.
        QTest::newRow("TRUNC exact decimal") << "TRUNC(1.15, 2)"
                                             << "1.15";
        // A negative digit count zeroes places left of the point: 1579 to -2 gives 1500.
        QTest::newRow("TRUNC to hundreds") << "TRUNC(1579, -2)"
                                           << "1500";
        QTest::newRow("TRUNC numeric text") << "TRUNC('7.9')"
                                            << "7";
        QTest::newRow("TO_DATE DD-MM-YYYY") << "TO_DATE('15-03-2024', 'DD-MM-YYYY')"
                                            << "2024-03-15 00:00:00";
        // The separators in the text need not match those in the format.
        QTest::newRow("TO_DATE slashes read by DD-MM-YYYY") << "TO_DATE('15/03/2024', 'DD-MM-YYYY')"
                                                            << "2024-03-15 00:00:00";
        // Single-digit day and month fields are accepted.
        QTest::newRow("TO_DATE short fields") << "TO_DATE('1/3/2024', 'DD/MM/YYYY')"
                                              << "2024-03-01 00:00:00";
        QTest::newRow("TO_DATE with time")
            << "TO_DATE('15/03/2024 08:05:09', 'DD/MM/YYYY HH24:MI:SS')"
            << "2024-03-15 08:05:09";
        // Time fields the text lacks default to zero.
        QTest::newRow("TO_DATE text shorter than format")
            << "TO_DATE('15/03/2024', 'DD/MM/YYYY HH24:MI:SS')"
            << "2024-03-15 00:00:00";
        QTest::newRow("TO_DATE of NULL") << "TO_DATE(NULL, 'DD/MM/YYYY')" << kNull;
        // SUBSTR counts characters and not UTF-8 bytes, so the accented tail from position 7 is
        // three letters.
        QTest::newRow("SUBSTR") << "SUBSTR('Descrição', 1, 5)"
                                << "Descr";
        QTest::newRow("SUBSTR accented tail") << "SUBSTR('Descrição', 7)"
                                              << "ção";
        // Position 0 acts as 1, and a negative position counts from the end: -3 on 'abcdef' starts
        // at 'd'.
        QTest::newRow("SUBSTR position 0 acts as 1") << "SUBSTR('abcdef', 0, 2)"
                                                     << "ab";
        QTest::newRow("SUBSTR from the end") << "SUBSTR('abcdef', -3)"
                                             << "def";
        QTest::newRow("SUBSTR from the end, length") << "SUBSTR('abcdef', -3, 2)"
                                                     << "de";
        // An empty result is NULL.
        QTest::newRow("SUBSTR past the end") << "SUBSTR('abc', 5)" << kNull;
        QTest::newRow("SUBSTR length 0") << "SUBSTR('abc', 1, 0)" << kNull;
        QTest::newRow("SUBSTR of a number") << "SUBSTR(12345, 2, 3)"
                                            << "234";
        // Case mapping covers accented letters, and signs without a case, such as ÷ and ª, stay.
        QTest::newRow("UPPER accented") << "UPPER('ação')"
                                        << "AÇÃO";
        QTest::newRow("UPPER plain letters") << "UPPER('rua 7 de setembro')"
                                             << "RUA 7 DE SETEMBRO";
        QTest::newRow("UPPER Latin letters") << "UPPER('àéîõü çñ þ ÷ ª x')"
                                             << "ÀÉÎÕÜ ÇÑ Þ ÷ ª X";
        // Mappings also reach capitals outside Latin-1.
        QTest::newRow("UPPER beyond Latin capitals") << "UPPER('çÿšµ')"
                                                     << "ÇŸŠΜ";
        QTest::newRow("LOWER accented") << "LOWER('AÇÃO')"
                                        << "ação";
        // || skips NULL operands and is NULL only when every operand is NULL.
        QTest::newRow("NULL || text") << "NULL || 'x'"
                                      << "x";
        QTest::newRow("text || NULL || text") << "'a' || NULL || 'b'"
                                              << "ab";
        QTest::newRow("NULL || NULL") << "NULL || NULL" << kNull;
        QTest::newRow("number || text") << "5 || ' ' || 'Empresa'"
                                        << "5 Empresa";
        // The number 0.5 becomes ".5" when concatenated, without a leading zero.
        QTest::newRow("fraction || text") << "0.5 || '%'"
                                          << ".5%";
        QTest::newRow("TO_CHAR date") << "TO_CHAR('2024-03-05 08:09:10', 'DD/MM/YYYY HH24:MI')"
                                      << "05/03/2024 08:09";
        QTest::newRow("TO_NUMBER") << "TO_NUMBER(' 12.5 ')"
                                   << "12.5";
        // LPAD pads on the left to the length, with a blank by default, and cuts longer text to
        // its leftmost characters: 'abcdef' to 3 gives 'abc'.
        QTest::newRow("LPAD zeros") << "LPAD('7', 3, '0')"
                                    << "007";
        QTest::newRow("LPAD cuts") << "LPAD('abcdef', 3)"
                                   << "abc";
        QTest::newRow("RPAD blanks") << "RPAD('ab', 4) || '|'"
                                     << "ab  |";
        // INSTR gives a 1-based position, or 0 when the text is not found; its fourth argument
        // picks the occurrence, and a negative start searches backward from the end, so '-' in
        // 'a-b-c' is found at 4.
        QTest::newRow("INSTR") << "INSTR('a-b-c', '-')"
                               << "2";
        QTest::newRow("INSTR second occurrence") << "INSTR('a-b-c', '-', 1, 2)"
                                                 << "4";
        QTest::newRow("INSTR backwards") << "INSTR('a-b-c', '-', -1)"
                                         << "4";
        QTest::newRow("INSTR not found") << "INSTR('abc', 'x')"
                                         << "0";
        // 31 January plus a month is clamped to 29 February in 2024, and the time is kept.
        QTest::newRow("ADD_MONTHS clamps") << "ADD_MONTHS('2024-01-31 10:00:00', 1)"
                                           << "2024-02-29 10:00:00";
        // A date on a month's last day gives the last day of the target month: 28 February 2023
        // becomes 31 March, with 00:00:00 added.
        QTest::newRow("ADD_MONTHS keeps last day") << "ADD_MONTHS('2023-02-28', 1)"
                                                   << "2023-03-31 00:00:00";
        QTest::newRow("LAST_DAY") << "LAST_DAY('2024-02-10')"
                                  << "2024-02-29 00:00:00";
        // Unlike SQLite's built-in LIKE, which ignores ASCII case, this LIKE compares case
        // exactly, accented letters included.
        QTest::newRow("LIKE is case-sensitive") << "'Abc' LIKE 'a%'"
                                                << "0";
        QTest::newRow("LIKE matches same case") << "'Abc' LIKE 'A%'"
                                                << "1";
        QTest::newRow("LIKE accented case-sensitive") << "'ÁGUA' LIKE 'á%'"
                                                      << "0";
        // The % must give up its first match, "X", and extend to "XbX" so that b, Y and c can
        // match.
        QTest::newRow("LIKE with _ and backtracking") << "'aXbXbYc' LIKE 'a%b_c'"
                                                      << "1";
        QTest::newRow("LIKE no match") << "'abc' LIKE '%d%'"
                                       << "0";
        // _ matches one accented letter, not one byte.
        QTest::newRow("LIKE _ is one accented letter") << "'São Paulo' LIKE 'S_o P%'"
                                                       << "1";
        QTest::newRow("LIKE ESCAPE") << "'50%' LIKE '50\\%' ESCAPE '\\'"
                                     << "1";
        QTest::newRow("LIKE literal found later") << "'abcabd' LIKE '%abd'"
                                                  << "1";
        QTest::newRow("LIKE accented after %") << "'Rua São João' LIKE '%o Jo_o'"
                                               << "1";
        QTest::newRow("LIKE % over accented letters") << "'Ação' LIKE 'A%o'"
                                                      << "1";
        // _ also matches a character beyond the BMP, which takes four UTF-8 bytes.
        QTest::newRow("LIKE _ is one character beyond the BMP") << "'a😀b' LIKE 'a_b'"
                                                                << "1";
        // The escape character may itself be accented.
        QTest::newRow("LIKE accented escape") << "'50%' LIKE '50ç%' ESCAPE 'ç'"
                                              << "1";
        QTest::newRow("LIKE text longer than pattern") << "'abcd' LIKE 'abc'"
                                                       << "0";
        QTest::newRow("NOT LIKE") << "'abc' NOT LIKE 'A%'"
                                  << "1";
        // A NULL operand makes LIKE NULL.
        QTest::newRow("LIKE of NULL") << "NULL LIKE '%'" << kNull;
    }

    void expressions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QCOMPARE(scalar("SELECT " + expression + " FROM DUAL"), expected);
    }

    void expressionErrors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");

        QTest::newRow("day out of month") << "TO_DATE('31/02/2024', 'DD/MM/YYYY')"
                                          << "ORA-01847";
        QTest::newRow("month 13") << "TO_DATE('15/13/2024', 'DD/MM/YYYY')"
                                  << "ORA-01843";
        QTest::newRow("letters for digits") << "TO_DATE('ab/03/2024', 'DD/MM/YYYY')"
                                            << "ORA-01858";
        QTest::newRow("text longer than format") << "TO_DATE('15/03/2024 10', 'DD/MM/YYYY')"
                                                 << "ORA-01830";
        QTest::newRow("unknown format") << "TO_DATE('15/03/2024', 'XX/MM/YYYY')"
                                        << "ORA-01821";
        QTest::newRow("TRUNC of a word") << "TRUNC('abc')"
                                         << "ORA-01722";
        QTest::newRow("TO_NUMBER of a word") << "TO_NUMBER('12a')"
                                             << "ORA-01722";
        QTest::newRow("DECODE numeric against a word") << "DECODE('A', 0, 1)"
                                                       << "ORA-01722";
        // An escape followed by a letter, or by nothing at the end, is rejected.
        QTest::newRow("LIKE escape before a letter") << "'ab' LIKE 'a\\b' ESCAPE '\\'"
                                                     << "ORA-01424";
        QTest::newRow("LIKE escape at the end") << "'a' LIKE 'a\\' ESCAPE '\\'"
                                                << "ORA-01424";
        // The error comes from SQLite itself and carries no Oracle code.
        QTest::newRow("unknown quoted name") << "\"NAO_EXISTE\""
                                             << "no such column";
    }

    void expressionErrors()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        const QString error = errorOf("SELECT " + expression + " FROM DUAL");
        QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    void columnNames()
    {
        // An unquoted alias is upper-cased, while quoted aliases keep their case and blanks;
        // sqlite3_column_name works right after prepare, without a step.
        const Translation translation = m_dialect.translate(
            "select dummy nome, dummy \"Data\", dummy \"Nome do Banco\" "
            "from dual");
        sqlite3_stmt *statement = nullptr;
        QCOMPARE(sqlite3_prepare_v2(m_db,
                                    translation.statements[0].sql.toUtf8().constData(),
                                    -1,
                                    &statement,
                                    nullptr),
                 SQLITE_OK);
        QCOMPARE(QString::fromUtf8(sqlite3_column_name(statement, 0)), QString("NOME"));
        QCOMPARE(QString::fromUtf8(sqlite3_column_name(statement, 1)), QString("Data"));
        QCOMPARE(QString::fromUtf8(sqlite3_column_name(statement, 2)), QString("Nome do Banco"));
        sqlite3_finalize(statement);
    }

    void sequences()
    {
        const QString qualified = "SELECT TAVRO_FIS.SQ_EMPRESA_BENEFICIO_ICMS.NEXTVAL "
                                  "SEQUENCIAL FROM DUAL";
        // Each NEXTVAL adds INCREMENT_BY to LAST_VALUE and returns it: 0 + 1 gives 1, then 2.
        // These values start again in every test function because init rebuilds the database.
        QCOMPARE(scalar(qualified), QString("1"));
        // A lowercase spelling reaches the same sequence.
        QCOMPARE(scalar(qualified.toLower()), QString("2"));
        // Unqualified: found in whichever attached schema holds it.
        QCOMPARE(scalar("SELECT SQ_PASSO_DEZ.NEXTVAL FROM DUAL"), QString("110"));
        // SQ_PASSO_DEZ steps by 10: 100 becomes 110, then 120.
        QCOMPARE(scalar("SELECT SQ_PASSO_DEZ.NEXTVAL FROM DUAL"), QString("120"));

        // A sequence is found only in its own schema, so the name under TAVRO does not exist.
        QString error = errorOf("SELECT TAVRO.SQ_EMPRESA_BENEFICIO_ICMS.NEXTVAL FROM DUAL");
        QVERIFY2(error.startsWith("ORA-02289: sequence does not exist"), qPrintable(error));
        error = errorOf("SELECT SQ_NAO_EXISTE.NEXTVAL FROM DUAL");
        QVERIFY2(error.startsWith("ORA-02289"), qPrintable(error));
        error = errorOf("SELECT TAVRO_GER.SQ_X.NEXTVAL FROM DUAL"); // schema not attached
        QVERIFY2(error.startsWith("ORA-02289"), qPrintable(error));
    }

    void datesCompareAndSort()
    {
        // Dates compare as text with TO_DATE results. Rows 1 and 4 lie between 2024-01-01 and the
        // clock, row 3 is one second after it and row 2 falls in 2023; the descending order puts
        // row 1 first.
        QCOMPARE(run("select id from tavro_fis.t where data >= TO_DATE('01/01/2024', "
                     "'DD-MM-YYYY') and data <= sysdate order by data desc"),
                 (QList<QStringList>{{"1"}, {"4"}}));
        // trunc drops the noon time of row 4 so that it equals the midnight date.
        QCOMPARE(run("select id from tavro_fis.t where trunc(data) = "
                     "to_date('31-01-2024', 'DD-MM-YYYY')"),
                 QList<QStringList>{{"4"}});
        // Row 3 is one second past the fixed clock.
        QCOMPARE(run("select id from tavro_fis.t where data > sysdate"), QList<QStringList>{{"3"}});
    }

    void likeInWhere()
    {
        // Case-sensitive LIKE matches only 'Água'; the NULL name gives NULL and is left out.
        QCOMPARE(run("select id from tavro_fis.t where nome like 'Á%' order by id"),
                 QList<QStringList>{{"1"}});
        // Upper-casing 'água' makes it match as well.
        QCOMPARE(run("select id from tavro_fis.t where upper(nome) like 'Á%' order by id"),
                 (QList<QStringList>{{"1"}, {"2"}}));
        // A pattern that changes from row to row is compiled anew for each ('%' || NULL
        // is '%').
        QCOMPARE(run("select id from tavro_fis.t where 'Água e Ação' like '%' || nome"
                     " order by id"),
                 (QList<QStringList>{{"3"}, {"4"}}));
        // Only row 2 equals 'água' exactly, and row 3's NULL pattern matches nothing.
        QCOMPARE(run("select id from tavro_fis.t where 'água' like nome order by id"),
                 QList<QStringList>{{"2"}});
    }

    void unionGroupExistsSubquery()
    {
        const QString statement
            = "SELECT X.*, DECODE(NVL(X.EXPIRADO,0),0,'Não','Sim') DESC_EXPIRADO\n"
              "  FROM (\n"
              "--INCLUSÃO OS QUE AINDA NÃO ESTÃO\n"
              "SELECT SUBSTR(T.NOME, 1, 1) INICIAL, COUNT(1) QTD, 0 EXPIRADO\n"
              "  FROM TAVRO_FIS.T T\n"
              " WHERE NOT EXISTS (SELECT 1 FROM DUAL D WHERE D.DUMMY = T.NOME)\n"
              "   AND TRUNC(T.DATA) <= TRUNC(SYSDATE)\n"
              " GROUP BY SUBSTR(T.NOME, 1, 1)\n"
              "UNION\n"
              "SELECT 'Z', :qtd, 1 FROM DUAL\n"
              "           ) X\n"
              " ORDER BY X.INICIAL";
        // :qtd binds the integer 7. Grouping by first letter gives NULL for row 3, which survives
        // NOT EXISTS because comparing with NULL is never true. The rows sort by bytes: NULL, then
        // 'A', 'Z', 'Á' and 'á', since both accented letters encode above 'Z' in UTF-8. A NULL
        // EXPIRADO turns into 'Não' through NVL and DECODE.
        QCOMPARE(run(statement, {{"QTD", 7}}),
                 (QList<QStringList>{{kNull, "1", "0", "Não"},
                                     {"A", "1", "0", "Não"},
                                     {"Z", "7", "1", "Sim"},
                                     {"Á", "1", "0", "Não"},
                                     {"á", "1", "0", "Não"}}));
    }

    void dmlForms()
    {
        // DUAL's single row is rewritten, so one change is reported.
        run("UPDATE DUAL SET DUMMY = DUMMY");
        QCOMPARE(sqlite3_changes(m_db), 1);
        // The UPDATE alias and the SET qualifier are handled together with ||, which appends '!'
        // to the name.
        run("update tavro_fis.t e set e.nome = e.nome || '!' where e.id = :id", {{"ID", 1}});
        QCOMPARE(scalar("select nome from tavro_fis.t where id = 1"), QString("Água!"));
        // DELETE without FROM but with an alias removes row 2, leaving 3 rows.
        run("delete tavro_fis.t e where e.id = :id", {{"ID", 2}});
        QCOMPARE(scalar("select count(*) from tavro_fis.t"), QString("3"));
    }

    void blockRunsEveryStatement()
    {
        // The explicit BEGIN turns autocommit off, so run sends the block's COMMIT.
        exec("BEGIN");
        run("BEGIN\n"
            "  TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa);\n"
            "  update tavro_fis.t set nome = :nome where id = :empresa;\n"
            "  commit;\n"
            "END;",
            {{"EMPRESA", 4}, {"NOME", "Quatro"}});
        QCOMPARE(g_empresa, qint64(4));
        // The COMMIT sent for the marker closed the transaction that BEGIN opened.
        QVERIFY(sqlite3_get_autocommit(m_db)); // the block's COMMIT ended the transaction
        QCOMPARE(scalar("select nome from tavro_fis.t where id = 4"), QString("Quatro"));
    }
};

QTEST_APPLESS_MAIN(TestOracleFunctions)
#include "tst_oraclefunctions.moc"
