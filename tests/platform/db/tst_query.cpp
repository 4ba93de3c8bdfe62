/*
 * Exercises Query, a dataset over a database reached by the name Data_Base, once for each engine
 * row that addEngineRows adds. The tests cover opening and field typing, named parameters, the
 * order of events, edits cached and then written through an UpdateSql object, locate options,
 * display formats, field settings kept across reopens and table changes, and blocks run by
 * execSql. init builds a fresh fixture with three PESSOA rows, plus a cached-updates Query bound
 * to update statements keyed on :OLD_CODIGO. countRows reads through a separate Query, so checks
 * see only what is stored, never what m_query still holds.
 */
#include "tests/platform/db/DbFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <QSignalSpy>
#include <QTest>

using namespace tavro;
using namespace tavro::db;

class TestQuery : public QObject
{
    Q_OBJECT

private:
    // The fixture for the engine row being run; its database member is the connection whose
    // transaction state the tests check.
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<Query> m_query;
    // m_query is given m_update.get(), so cleanup resets m_query before m_update.
    std::unique_ptr<UpdateSql> m_update;

    // Counts stored rows through its own Query, so changes pending in m_query are not counted;
    // where is appended after the table name, and an empty one counts all rows.
    int countRows(const QString &where = QString())
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select count(*) n from tavro_fis.pessoa ") + where);
        q.open();
        // Read as N although aliased n: fieldByName matches regardless of case, as the lookup of
        // "codigo" in opensWithTypedFields also shows.
        return int(q.fieldByName(QStringLiteral("N")).asInteger());
    }

private slots:
    // Every test function below runs once per engine row added here.
    void initTestCase_data() { dbtest::addEngineRows(); }

    void init()
    {
        DB_FIXTURE_FOR_ENGINE(m_db);
        // Later tests rely on these values: Ana with balance 10.5 and a birth date, Bruno with all
        // optional columns NULL, and Carla with 1234567.891.
        m_db->exec(QStringLiteral(
            "CREATE TABLE TAVRO_FIS.PESSOA (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60) "
            "NOT NULL, SALDO NUMBER(15,2), NASCIMENTO DATE, FOTO BLOB);"
            "INSERT INTO TAVRO_FIS.PESSOA VALUES (1, 'Ana', 10.5, '1980-02-03 00:00:00', NULL);"
            "INSERT INTO TAVRO_FIS.PESSOA VALUES (2, 'Bruno', NULL, NULL, NULL);"
            "INSERT INTO TAVRO_FIS.PESSOA VALUES (3, 'Carla', 1234567.891, NULL, NULL);"));
        m_update = std::make_unique<UpdateSql>();
        m_update->setInsertSql(
            {QStringLiteral("insert into TAVRO_FIS.PESSOA (CODIGO, NOME, SALDO)"),
             QStringLiteral("values (:CODIGO, :NOME, :SALDO)")});
        // :OLD_CODIGO keys the WHERE on the row as read, so a modify whose row no longer exists
        // fails (modifyOfVanishedRowIsAnError).
        m_update->setModifySql({QStringLiteral("update TAVRO_FIS.PESSOA set NOME = :NOME,"),
                                QStringLiteral("SALDO = :SALDO where CODIGO = :OLD_CODIGO")});
        m_update->setDeleteSql({QStringLiteral("delete from TAVRO_FIS.PESSOA"),
                                QStringLiteral("where CODIGO = :OLD_CODIGO")});
        m_query = std::make_unique<Query>();
        m_query->setObjectName(QStringLiteral("Q_Pessoa"));
        m_query->setDatabaseName(QStringLiteral("Data_Base"));
        m_query->setSqlText(QStringLiteral("select * from tavro_fis.pessoa order by codigo"));
        // Edits stay in the query until applyUpdates; cachedUpdatesWriteOnlyOnApply checks that
        // nothing is stored before then.
        m_query->setCachedUpdates(true);
        m_query->setUpdateObject(m_update.get());
    }

    void cleanup()
    {
        m_query.reset();
        m_update.reset();
        m_db.reset();
    }

    void opensWithTypedFields()
    {
        m_query->open();
        QCOMPARE(m_query->state(), DataSetState::Browse);
        QCOMPARE(m_query->recordCount(), 3);
        // NUMBER(10) reads as Integer and NUMBER(15,2) as Float.
        QCOMPARE(m_query->fieldByName(QStringLiteral("codigo")).dataType(), FieldType::Integer);
        QCOMPARE(m_query->fieldByName(QStringLiteral("NOME")).dataType(), FieldType::String);
        QCOMPARE(m_query->fieldByName(QStringLiteral("SALDO")).dataType(), FieldType::Float);
        QCOMPARE(m_query->fieldByName(QStringLiteral("NASCIMENTO")).dataType(), FieldType::DateTime);
        QCOMPARE(m_query->fieldByName(QStringLiteral("FOTO")).dataType(), FieldType::Blob);
        QCOMPARE(m_query->fieldByName(QStringLiteral("NASCIMENTO")).asDateTime(),
                 QDateTime(QDate(1980, 2, 3), QTime(0, 0)));
        // An unknown name throws; findField, used later, is the lookup that returns nothing
        // instead.
        QVERIFY_THROWS_EXCEPTION(Error, m_query->fieldByName(QStringLiteral("NADA")));
    }

    // Each cell is packed as its field's type holds it, however the engine returns it.
    void cellsReadAsTheirFieldsType_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantList>("values");
        const QDateTime born(QDate(1980, 2, 3), QTime(0, 0));
        // An empty change means no statement runs before the query opens.
        QTest::newRow("texts") << ""
                               << "select nome from tavro_fis.pessoa" << int(FieldType::String)
                               << QVariantList{"Ana", "Bruno", "Carla"};
        // The 100 stored in a Float column comes back as the double 100.0, not as an integer.
        QTest::newRow("a whole number in a float column")
            << "UPDATE TAVRO_FIS.PESSOA SET SALDO = 100 WHERE CODIGO = 2"
            << "select saldo from tavro_fis.pessoa where codigo < 3" << int(FieldType::Float)
            << QVariantList{10.5, 100.0};
        QTest::newRow("dates and a null")
            << ""
            << "select nascimento from tavro_fis.pessoa" << int(FieldType::DateTime)
            << QVariantList{born, QVariant(), QVariant()};
        // Row 1 is NULL, so the type is taken from row 2's value, 2, which makes the field
        // Integer.
        QTest::newRow("an expression typed by its first value past a null")
            << ""
            << "select nullif(codigo, 1) v from tavro_fis.pessoa" << int(FieldType::Integer)
            << QVariantList{QVariant(), qlonglong(2), qlonglong(3)};
        // With no non-NULL value to go by, the field falls back to String.
        QTest::newRow("an expression without a value is a text")
            << ""
            << "select nullif(nome, nome) v from tavro_fis.pessoa" << int(FieldType::String)
            << QVariantList{QVariant(), QVariant(), QVariant()};
    }

    void cellsReadAsTheirFieldsType()
    {
        QFETCH(QString, change);
        QFETCH(QString, sql);
        QFETCH(int, type);
        QFETCH(QVariantList, values);
        if (!change.isEmpty())
            m_db->exec(change);
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        // ORDER BY is appended, so every sql in the table must be able to take it at its end.
        q.setSqlText(sql + QStringLiteral(" order by codigo"));
        q.open();
        QCOMPARE(int(q.field(0)->dataType()), type);
        QVariantList read;
        // Walks from first() until eof(), collecting column 0 of each row.
        for (q.first(); !q.eof(); q.next())
            read << q.field(0)->value();
        QCOMPARE(read, values);
    }

    void namedParametersWithTypes()
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        // The name in quotes and the one after -- are not parameters, so only :minimo and :MAXIMO
        // count; paramByName then matches them regardless of case.
        q.setSql({QStringLiteral("select nome from tavro_fis.pessoa"),
                  QStringLiteral("where codigo >= :minimo and codigo <= :MAXIMO"),
                  QStringLiteral("and nome <> ':naoparametro' -- :comentario")});
        QCOMPARE(q.params().size(), 2);
        // A float 2 and a text "3" both bind for the comparison, so codes 2 to 3 give two rows,
        // and the first, current row is Bruno.
        q.paramByName(QStringLiteral("MINIMO")).setAsFloat(2);
        q.paramByName(QStringLiteral("maximo")).setAsString(QStringLiteral("3"));
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Bruno"));
    }

    void failingOpenLeavesQueryClosed()
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select * from tavro_fis.nao_existe"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
        // A failed open leaves the query Inactive rather than half open.
        QCOMPARE(q.state(), DataSetState::Inactive);
    }

    void eventsRunInOrder()
    {
        QStringList seen;
        // Builds a handler that records its event name, so seen lists the events in the order they
        // fired.
        auto log = [&seen](const char *name) {
            return [&seen, name](Query &) { seen << QString::fromLatin1(name); };
        };
        m_query->events.beforeOpen = log("beforeOpen");
        m_query->events.afterOpen = log("afterOpen");
        m_query->events.beforeEdit = log("beforeEdit");
        m_query->events.afterEdit = log("afterEdit");
        m_query->events.beforePost = log("beforePost");
        m_query->events.afterPost = log("afterPost");
        m_query->events.afterInsert = log("afterInsert");
        m_query->events.afterCancel = log("afterCancel");
        m_query->events.afterScroll = log("afterScroll");
        m_query->open();
        m_query->edit();
        m_query->post();
        m_query->insert();
        m_query->cancel();
        m_query->next();
        // Opening lands on the first row, hence the first afterScroll; insert and cancel log only
        // afterInsert and afterCancel, and the last afterScroll comes from next alone.
        QCOMPARE(seen,
                 (QStringList{"beforeOpen",
                              "afterOpen",
                              "afterScroll",
                              "beforeEdit",
                              "afterEdit",
                              "beforePost",
                              "afterPost",
                              "afterInsert",
                              "afterCancel",
                              "afterScroll"}));
    }

    void oldValuesSurviveEditsUntilCommit()
    {
        m_query->open();
        m_query->edit();
        Field &nome = m_query->fieldByName(QStringLiteral("NOME"));
        nome.setValue(QStringLiteral("Ana Maria"));
        // While editing, oldValue keeps the stored value.
        QCOMPARE(nome.oldValue().toString(), QStringLiteral("Ana"));
        QVERIFY(nome.isModified());
        m_query->post();
        QCOMPARE(m_query->updateStatus(), UpdateStatus::Modified);
        m_query->edit();
        // A second edit after a cached post still reports the value stored in the table, not the
        // one from the first post.
        QCOMPARE(nome.oldValue().toString(), QStringLiteral("Ana"));
        QCOMPARE(nome.value().toString(), QStringLiteral("Ana Maria"));
        m_query->post();
        m_query->applyUpdates();
        m_query->commitUpdates();
        // After commitUpdates the applied value becomes the old value.
        QCOMPARE(nome.oldValue().toString(), QStringLiteral("Ana Maria"));
        QCOMPARE(countRows(QStringLiteral("where nome = 'Ana Maria'")), 1);
    }

    void beforePostAbortKeepsRowInEdit()
    {
        // Throws Abort when NOME is empty, to refuse the post.
        m_query->events.beforePost = [](Query &q) {
            if (q.fieldByName(QStringLiteral("NOME")).asString().isEmpty())
                throw Abort();
        };
        m_query->open();
        m_query->edit();
        m_query->fieldByName(QStringLiteral("NOME")).setValue(QString());
        m_query->fieldByName(QStringLiteral("SALDO")).setValue(7);
        QVERIFY_THROWS_EXCEPTION(Abort, m_query->post());
        // The aborted post leaves the row in Edit with its typed values, and nothing is queued.
        QCOMPARE(m_query->state(), DataSetState::Edit);
        QCOMPARE(m_query->fieldByName(QStringLiteral("SALDO")).asFloat(), 7.0);
        QVERIFY(!m_query->updatesPending());
    }

    void cachedUpdatesWriteOnlyOnApply()
    {
        m_query->open();
        m_query->insert();
        m_query->fieldByName(QStringLiteral("CODIGO")).setValue(9);
        m_query->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Davi"));
        m_query->post();
        // Moves to code 2 so remove deletes Bruno.
        m_query->locate(QStringLiteral("CODIGO"), {2});
        m_query->remove();
        m_query->first();
        m_query->edit();
        m_query->fieldByName(QStringLiteral("SALDO")).setAsString(QStringLiteral("99,5"));
        m_query->post();
        QVERIFY(m_query->updatesPending());
        // Before applyUpdates the table still has its three rows, and code 9 is absent.
        QCOMPARE(countRows(), 3);
        QCOMPARE(countRows(QStringLiteral("where codigo = 9")), 0);

        m_query->applyUpdates();
        // commitUpdates clears what is pending once applyUpdates has written it.
        m_query->commitUpdates();
        QVERIFY(!m_query->updatesPending());
        QCOMPARE(countRows(QStringLiteral("where codigo = 9")), 1);
        QCOMPARE(countRows(QStringLiteral("where codigo = 2")), 0);
        QCOMPARE(countRows(QStringLiteral("where saldo = 99.5")), 1);
    }

    void failedApplyInTransactionWritesNothing()
    {
        m_query->open();
        m_query->edit();
        m_query->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Ana B"));
        m_query->post();
        m_query->insert();
        // Code 3 already exists, so this insert fails when the changes are applied.
        m_query->fieldByName(QStringLiteral("CODIGO")).setValue(3); // duplicate key
        m_query->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Outra"));
        m_query->post();

        // Inside a caller's transaction the failed apply leaves that transaction open, and the
        // caller's rollback also undoes the modify of Ana that ran before it.
        m_db->database.startTransaction();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_query->applyUpdates());
        QVERIFY(m_db->database.inTransaction());
        m_db->database.rollback();
        QCOMPARE(countRows(QStringLiteral("where nome = 'Ana B'")), 0);
        // The changes stay pending, so the apply can be tried again.
        QVERIFY(m_query->updatesPending());

        // Without a transaction of its own the apply still writes nothing.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_query->applyUpdates());
        // Alone, the failed apply also leaves no transaction open and no modify stored.
        QVERIFY(!m_db->database.inTransaction());
        QCOMPARE(countRows(QStringLiteral("where nome = 'Ana B'")), 0);
    }

    void cancelUpdatesRestoresEverything()
    {
        m_query->open();
        m_query->edit();
        m_query->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("X"));
        m_query->post();
        m_query->append();
        m_query->fieldByName(QStringLiteral("CODIGO")).setValue(8);
        m_query->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Nova"));
        m_query->post();
        m_query->locate(QStringLiteral("CODIGO"), {3});
        m_query->remove();
        // 3 rows, plus the appended one, minus the removed one, is still 3.
        QCOMPARE(m_query->recordCount(), 3);
        // Undoes the modify, the append and the remove, restoring the rows as opened.
        m_query->cancelUpdates();
        QCOMPARE(m_query->recordCount(), 3);
        QStringList names;
        // Column 1 is NOME.
        for (int r = 0; r < m_query->recordCount(); ++r)
            names << m_query->valueAt(r, 1).toString();
        QCOMPARE(names, (QStringList{"Ana", "Bruno", "Carla"}));
        QVERIFY(!m_query->updatesPending());
    }

    void modifyOfVanishedRowIsAnError()
    {
        m_query->open();
        m_query->edit();
        m_query->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Ana C"));
        m_query->post();
        m_db->exec(QStringLiteral("DELETE FROM TAVRO_FIS.PESSOA WHERE CODIGO=1"));
        // The modify's WHERE on :OLD_CODIGO 1 finds no row, which the apply reports as an error.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_query->applyUpdates());
    }

    void locateOptions_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<int>("row");
        // row is the zero-based index of the row expected; -1 means locate returns false.
        QTest::newRow("exact") << "NOME" << QVariantList{"Bruno"} << false << false << 1;
        QTest::newRow("case differs") << "NOME" << QVariantList{"bruno"} << false << false << -1;
        QTest::newRow("case insensitive") << "NOME" << QVariantList{"bruno"} << true << false << 1;
        // Partial match: "Car" finds Carla at index 2.
        QTest::newRow("partial") << "NOME" << QVariantList{"Car"} << false << true << 2;
        // The text "3" matches the numeric CODIGO 3.
        QTest::newRow("number as text") << "CODIGO" << QVariantList{"3"} << false << false << 2;
        // Several fields are separated by ";", with one value for each, in order.
        QTest::newRow("two fields")
            << "CODIGO;NOME" << QVariantList{1, "Ana"} << false << false << 0;
        // A NULL value matches Bruno's NULL balance.
        QTest::newRow("null") << "SALDO" << QVariantList{QVariant()} << false << false << 1;
    }

    void locateOptions()
    {
        QFETCH(QString, fields);
        QFETCH(QVariantList, values);
        QFETCH(bool, caseInsensitive);
        QFETCH(bool, partial);
        QFETCH(int, row);
        m_query->open();
        const bool found = m_query->locate(fields, values, {caseInsensitive, partial});
        QCOMPARE(found, row >= 0);
        // A failed locate leaves the current row where open put it, at row 0.
        if (found)
            QCOMPARE(m_query->currentRow(), row);
        else
            QCOMPARE(m_query->currentRow(), 0);
    }

    void displayFormatsAndNotifications()
    {
        m_query->open();
        QSignalSpy changed(m_query.get(), &Query::recordChanged);
        m_query->locate(QStringLiteral("CODIGO"), {3});
        Field &saldo = m_query->fieldByName(QStringLiteral("SALDO"));
        saldo.setDisplayFormat(QStringLiteral("###,###,##0.00"));
        // Carla's 1234567.891 is shown with two decimals, "." grouping and "," as the decimal
        // separator.
        QCOMPARE(saldo.displayText(), QStringLiteral("1.234.567,89"));
        m_query->edit();
        saldo.setValue(2.5);
        // Only a lower bound on the count is checked; the last signal must carry the index of the
        // field just set.
        QVERIFY(changed.count() >= 2);
        QCOMPARE(changed.last().at(0).toInt(), saldo.index());
        // A NULL date shows as empty text under any format.
        QCOMPARE(m_query->fieldByName(QStringLiteral("NASCIMENTO")).displayText(), QString());
    }

    // A form sets formats and labels once: they hold across re-opens of the statement
    // (its fields kept) and across a statement of other columns, for the names it shares.
    void fieldSettingsOutliveReopen()
    {
        m_query->open();
        Field *saldo = &m_query->fieldByName(QStringLiteral("SALDO"));
        saldo->setDisplayFormat(QStringLiteral("###,###,##0.00"));
        saldo->setDisplayLabel(QStringLiteral("Saldo atual"));
        m_query->fieldByName(QStringLiteral("NOME")).setVisible(false);
        m_query->close();
        // Closing drops the fields, so fieldCount is 0 and findField finds nothing.
        QCOMPARE(m_query->fieldCount(), 0);
        QVERIFY(!m_query->findField(QStringLiteral("SALDO")));

        m_query->open();
        QCOMPARE(m_query->fieldCount(), 5);
        saldo = &m_query->fieldByName(QStringLiteral("SALDO"));
        // Reopened, SALDO is back at position 2 with the label, format and visibility set before.
        QCOMPARE(saldo->index(), 2);
        QCOMPARE(saldo->displayLabel(), QStringLiteral("Saldo atual"));
        m_query->locate(QStringLiteral("CODIGO"), {3});
        QCOMPARE(saldo->displayText(), QStringLiteral("1.234.567,89"));
        QVERIFY(!m_query->fieldByName(QStringLiteral("NOME")).isVisible());

        // A statement with other columns: settings follow the name SALDO to position 0, NOME is
        // gone, and GRITO is new.
        m_query->setSqlText(
            QStringLiteral("select saldo, codigo, nome || '!' as grito from tavro_fis.pessoa "
                           "order by codigo"));
        m_query->open();
        QCOMPARE(m_query->fieldNames(),
                 QStringList(
                     {QStringLiteral("SALDO"), QStringLiteral("CODIGO"), QStringLiteral("GRITO")}));
        QVERIFY(!m_query->findField(QStringLiteral("NOME")));
        saldo = &m_query->fieldByName(QStringLiteral("SALDO"));
        QCOMPARE(saldo->index(), 0);
        QCOMPARE(saldo->displayLabel(), QStringLiteral("Saldo atual"));
        // The last row is Carla, whose balance shows through the format kept from before.
        m_query->last();
        QCOMPARE(saldo->displayText(), QStringLiteral("1.234.567,89"));
        QCOMPARE(m_query->fieldByName(QStringLiteral("GRITO")).asString(), QStringLiteral("Carla!"));
        QCOMPARE(m_query->fieldByName(QStringLiteral("CODIGO")).asInteger(), 3);
    }

    // A table changed under a statement kept prepared: the same text brings the new
    // columns in their new types, and what a form set on the names it keeps.
    void reopenAfterTheTableChanged_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<FieldType>("saldoType");
        QTest::addColumn<QString>("saldo");
        const QString drop = QStringLiteral("DROP TABLE TAVRO_FIS.PESSOA;");
        // The added EMAIL appears in the field list; SALDO stays Float, and 2.5 shows as "2,5".
        QTest::newRow("a column added")
            << drop
                   + QStringLiteral(
                       "CREATE TABLE TAVRO_FIS.PESSOA (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                       "SALDO NUMBER(15,2), NASCIMENTO DATE, FOTO BLOB, EMAIL VARCHAR2(80));"
                       "INSERT INTO TAVRO_FIS.PESSOA VALUES (7, 'Davi', 2.5, NULL, NULL, "
                       "'davi@exemplo.com.br');")
            << QStringList{QStringLiteral("CODIGO"),
                           QStringLiteral("NOME"),
                           QStringLiteral("SALDO"),
                           QStringLiteral("NASCIMENTO"),
                           QStringLiteral("FOTO"),
                           QStringLiteral("EMAIL")}
            << FieldType::Float << QStringLiteral("2,5");
        QTest::newRow("columns dropped")
            << drop
                   + QStringLiteral(
                       "CREATE TABLE TAVRO_FIS.PESSOA (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                       "SALDO NUMBER(15,2));"
                       "INSERT INTO TAVRO_FIS.PESSOA VALUES (7, 'Davi', 2.5);")
            << QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("SALDO")}
            << FieldType::Float << QStringLiteral("2,5");
        // SALDO becomes text, so the reopened field must change to String rather than keep Float.
        QTest::newRow("the same names, a type changed")
            << drop
                   + QStringLiteral(
                       "CREATE TABLE TAVRO_FIS.PESSOA (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                       "SALDO VARCHAR2(20), NASCIMENTO DATE, FOTO BLOB);"
                       "INSERT INTO TAVRO_FIS.PESSOA VALUES (7, 'Davi', 'alto', NULL, NULL);")
            << QStringList{QStringLiteral("CODIGO"),
                           QStringLiteral("NOME"),
                           QStringLiteral("SALDO"),
                           QStringLiteral("NASCIMENTO"),
                           QStringLiteral("FOTO")}
            << FieldType::String << QStringLiteral("alto");
    }

    void reopenAfterTheTableChanged()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, names);
        QFETCH(FieldType, saldoType);
        QFETCH(QString, saldo);
        m_query->setCachedUpdates(false);
        m_query->open();
        Field *nome = &m_query->fieldByName(QStringLiteral("NOME"));
        nome->setDisplayLabel(QStringLiteral("Nome completo"));
        m_query->close();
        // Nothing changed: the fields come back as they were.
        m_query->open();
        // With the table unchanged, reopening keeps the very same Field object.
        QCOMPARE(&m_query->fieldByName(QStringLiteral("NOME")), nome);
        m_query->close();

        // Recreates the table under the statement already prepared for m_query.
        m_db->exec(table);
        m_query->open();
        QCOMPARE(m_query->fieldNames(), names);
        QCOMPARE(m_query->recordCount(), 1);
        QCOMPARE(m_query->fieldByName(QStringLiteral("NOME")).displayLabel(),
                 QStringLiteral("Nome completo"));
        QCOMPARE(m_query->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Davi"));
        const Field &saldoField = m_query->fieldByName(QStringLiteral("SALDO"));
        QCOMPARE(saldoField.dataType(), saldoType);
        QCOMPARE(saldoField.asString(), saldo);
        // The last field's index equals its position, so indexes are renumbered after columns
        // change.
        QCOMPARE(m_query->field(int(names.size()) - 1)->index(), int(names.size()) - 1);
    }

    void blockRunsWholeOrNotAtAll_data()
    {
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<QList<qlonglong>>("codes"); // what is stored after the failure
        const QString failing = QStringLiteral("INSERT INTO TAVRO_FIS.PESSOA (CODIGO, NOME) "
                                               "VALUES (2, 'dup');");
        // The failing insert duplicates code 2, so the earlier delete of code 1 is undone too.
        QTest::newRow("nothing written")
            << QStringList{QStringLiteral("DELETE TAVRO_FIS.PESSOA WHERE CODIGO = 1;"), failing}
            << QList<qlonglong>{1, 2, 3};
        // The COMMIT keeps the insert of code 4; the delete after it is undone with the failing
        // insert.
        QTest::newRow("a commit keeps what came before it")
            << QStringList{QStringLiteral("INSERT INTO TAVRO_FIS.PESSOA VALUES (4, 'D', 0, "
                                          "NULL, NULL);"),
                           QStringLiteral("COMMIT;"),
                           QStringLiteral("DELETE TAVRO_FIS.PESSOA WHERE CODIGO = 1;"),
                           failing}
            << QList<qlonglong>{1, 2, 3, 4};
    }

    void blockRunsWholeOrNotAtAll()
    {
        QFETCH(QStringList, body);
        QFETCH(QList<qlonglong>, codes);
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        // Wraps the body in BEGIN and END; so execSql runs it as one block.
        q.setSql(QStringList{QStringLiteral("BEGIN")} + body + QStringList{QStringLiteral("END;")});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.execSql());
        // The failed block leaves no transaction open.
        QVERIFY(!m_db->database.inTransaction());
        Query stored;
        stored.setDatabaseName(QStringLiteral("Data_Base"));
        stored.setSqlText(QStringLiteral("select codigo from tavro_fis.pessoa order by codigo"));
        stored.open();
        QList<qlonglong> found;
        // No first() is needed: open leaves the query on its first row.
        for (; !stored.eof(); stored.next())
            found << stored.field(0)->asInteger();
        QCOMPARE(found, codes);
    }

    void editingRequiresEditState()
    {
        m_query->open();
        // In Browse state, setting a value throws.
        QVERIFY_THROWS_EXCEPTION(Error,
                                 m_query->fieldByName(QStringLiteral("NOME"))
                                     .setValue(QStringLiteral("x")));
        m_query->edit();
        // "abc" does not convert for the Float field; the error leaves the query in Edit.
        QVERIFY_THROWS_EXCEPTION(Error,
                                 m_query->fieldByName(QStringLiteral("SALDO"))
                                     .setValue(QStringLiteral("abc")));
        QCOMPARE(m_query->state(), DataSetState::Edit);
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
