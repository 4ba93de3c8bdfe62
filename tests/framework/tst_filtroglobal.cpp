/*
 * Tests the TF_FiltroGlobal filter dialog against a real session: its captions, the SQL that
 * Filtro builds, refused criteria, cancelling, the operator buttons, value and order formatting,
 * and moving fields between the sort lists. initTestCase creates a four-row table through
 * HostSessionFixture and gives the data module's Database1 the fixture's handle; the tests'
 * queries name the database Data_Base. Before each test, init opens a fresh m_table on kBase with
 * MINIMO = 1 and builds a fresh dialog, and prepare gives the dialog that SQL as the list form
 * would. Filtro(table, true) runs without showing the dialog, while Filtro(table, false) shows it
 * modally, and ModalAnswers drives the dialog and the boxes it opens by object name.
 */
#include "tests/framework/ModalAnswers.h"
#include "tests/module/HostSessionFixture.h"

#include "framework/TF_FiltroGlobal.h"
#include "module/core/TDataModule_Library.h"
#include "platform/core/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

// The MINIMO parameter is always bound to 1 here, so all four rows (codes 1, 2, 3 and 15) pass the
// inner WHERE.
const QString kBase
    = u"SELECT CODIGO, NOME, NASCIMENTO, VALOR FROM TAVRO.FILTRO_TESTE WHERE CODIGO >= :MINIMO"_s;
// The expected form of every built statement: the list's SQL becomes the derived table X, so the
// criterion and ordering apply to its columns on top of the inner WHERE.
const QString kWrapped = u"SELECT * FROM ( "_s + kBase + u") X"_s;

// Types text into the input box titled title and presses OK.
ModalAnswers::Answer typeInto(const QString &title, const QString &text)
{
    // If the window is not an input dialog or its title differs, QVERIFY fails the test and
    // returns from the answer without accepting.
    return [title, text](QWidget *window) {
        auto *box = qobject_cast<QInputDialog *>(window);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), title);
        box->setTextValue(text);
        box->accept();
    };
}

// Keeps the message box's text in seen and presses OK.
ModalAnswers::Answer readMessage(QString *seen)
{
    // The text is stored before the box is accepted, so the caller can compare it once the modal
    // display has ended.
    return [seen](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        QVERIFY(box);
        *seen = box->text();
        box->accept();
    };
}

} // namespace

class TestFiltroGlobal : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HostSessionFixture> m_suite;
    std::unique_ptr<TDataModule_Library> m_dataModule;
    std::unique_ptr<db::Query> m_table;
    std::unique_ptr<TF_FiltroGlobal> m_dialog;

    // Reads the single COUNT(*) value; the refusal tests use it to prove that no row was written
    // or deleted.
    qint64 count(const QString &table)
    {
        auto statement = m_suite->query(u"SELECT COUNT(*) FROM "_s + table);
        statement->step();
        return statement->value(0).toLongLong();
    }

    // The first value of a statement.
    QVariant run(const QString &sql)
    {
        auto statement = m_suite->query(sql);
        statement->step();
        return statement->value(0);
    }

    void select(const QString &field)
    {
        // Matches the whole field name only. Making the item current also selects it, which is
        // what the operator buttons read as the chosen field.
        const auto items = m_dialog->ListFieldWhere()->findItems(field, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        m_dialog->ListFieldWhere()->setCurrentItem(items.first());
    }

    // Operator buttons are found by object name; a missing name gives null, which form reports
    // through QVERIFY2.
    QToolButton *button(const QString &name) { return m_dialog->findChild<QToolButton *>(name); }

    // The list form's part: the dialog on the filter query, fields listed, not shown.
    void prepare(const QString &criterion = {}, const QString &order = {})
    {
        // Sets what the list form sets before calling Filtro: the main SQL, the typed criterion
        // and the sort selection. Both texts default to empty.
        m_dialog->SQL_MAINTABLE = kBase;
        m_dialog->MemoWhere()->setPlainText(criterion);
        m_dialog->setOrderSelectionText(order);
    }

private slots:
    void initTestCase()
    {
        m_suite = std::make_unique<HostSessionFixture>();
        // Row 2's apostrophe exercises quoting, and row 3's NULL date drops out of every date
        // comparison.
        m_suite->exec(
            u"CREATE TABLE TAVRO.FILTRO_TESTE (CODIGO NUMBER(10), NOME VARCHAR2(40), "
            "NASCIMENTO DATE, VALOR NUMBER(15,2));"
            "INSERT INTO TAVRO.FILTRO_TESTE VALUES (1, 'Ana', '1990-03-15 00:00:00', 10.5),"
            " (2, 'O''Brien', '1985-12-01 00:00:00', 20), (3, 'Bruno', NULL, 30),"
            " (15, 'Carla', '2000-01-31 00:00:00', 5)"_s);
        m_dataModule = std::make_unique<TDataModule_Library>(nullptr, QString());
        m_dataModule->Database1->setHandle(m_suite->handle());
    }

    void cleanupTestCase()
    {
        // The data module holds the fixture's handle, so it is released before the fixture.
        m_dataModule.reset();
        m_suite.reset();
    }

    void init()
    {
        // A fresh query each test keeps the SQL that one test sets on m_table from reaching the
        // next.
        m_table = std::make_unique<db::Query>();
        m_table->setDatabaseName(u"Data_Base"_s);
        m_table->setSqlText(kBase);
        m_table->paramByName(u"MINIMO"_s).setAsInteger(1);
        m_table->open();
        m_dialog = std::make_unique<TF_FiltroGlobal>(nullptr);
        prepare();
    }

    void cleanup()
    {
        // The dialog goes first, since Filtro was handed m_table.
        m_dialog.reset();
        m_table.reset();
    }

    void form()
    {
        QCOMPARE(m_dialog->objectName(), u"F_FiltroGlobal"_s);
        QCOMPARE(m_dialog->windowTitle(), u"Filtro"_s);
        QCOMPARE(m_dialog->size(), QSize(477, 348));
        QCOMPARE(m_dialog->B_OK()->text(), u"&OK"_s);
        QCOMPARE(m_dialog->B_Cancela()->text(), u"&Cancela"_s);
        QCOMPARE(m_dialog->PageControl1()->tabText(0), u"Critério de Seleção"_s);
        QCOMPARE(m_dialog->PageControl1()->tabText(1), u"Classificação"_s);
        QCOMPARE(m_dialog->B_adiciona()->text(), u"&Adiciona >>"_s);
        QCOMPARE(m_dialog->B_Remove()->text(), u"<< &Remove"_s);
        QCOMPARE(m_dialog->ckDesc()->text(), u"Decrescente"_s);
        QCOMPARE(button(u"SpeedButton1"_s)->text(), u"&Limpar"_s);
        QCOMPARE(button(u"SpeedButton2"_s)->text(), u"&Restaurar"_s);
        // Each tuple holds a button name, its caption and its tooltip; the text operators and the
        // connectives carry no tooltip.
        const QList<std::tuple<QString, QString, QString>> operators = {
            {u"SpeedButton3"_s, u"="_s, u"Igual"_s},
            {u"SpeedButton6"_s, u"<>"_s, u"Diferente"_s},
            {u"SpeedButton14"_s, u"<"_s, u"Menor"_s},
            {u"SpeedButton13"_s, u"<="_s, u"Menor ou Igual"_s},
            {u"SpeedButton16"_s, u">"_s, u"Maior"_s},
            {u"SpeedButton15"_s, u">="_s, u"Maior ou Igual"_s},
            {u"SpeedButton7"_s, u"Iniciado por"_s, {}},
            {u"SpeedButton11"_s, u"Contendo"_s, {}},
            {u"SpeedButton10"_s, u"Finalizado por"_s, {}},
            {u"SpeedButton12"_s, u"Período"_s, {}},
            {u"SpeedButton9"_s, u"E"_s, {}},
            {u"SpeedButton8"_s, u"OU"_s, {}},
            {u"SpeedButton4"_s, u"("_s, u"Abre Parênteses"_s},
            {u"SpeedButton5"_s, u")"_s, u"Fecha Parênteses"_s},
        };
        for (const auto &[name, caption, hint] : operators) {
            QToolButton *operatorButton = button(name);
            QVERIFY2(operatorButton, qPrintable(name));
            QCOMPARE(operatorButton->text(), caption);
            QCOMPARE(operatorButton->toolTip(), hint);
        }
    }

    // The statements OK builds, run hidden as AplicaFiltro runs it, and what the result
    // gives when the list re-opens with it and the kept parameters.
    void statements_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("testTail");
        QTest::addColumn<QString>("resultTail");
        QTest::addColumn<QList<int>>("codes");

        // With nothing typed, the test statement only adds " where 1 = 0", which returns no rows,
        // and the returned SQL has no tail at all.
        const QString noRows = u" where 1 = 0"_s;
        QTest::newRow("nothing") << QString() << QString() << QString() << noRows << QString()
                                 << QList<int>{1, 2, 3, 15};
        // CONDICAO_EXTRA is wrapped in parentheses; with no criterion it alone forms the WHERE,
        // and CODIGO > 1 keeps codes 2, 3 and 15.
        QTest::newRow("extra only")
            << QString() << u"CODIGO > 1"_s << QString() << u" where (CODIGO > 1) and 1 = 0"_s
            << u" where (CODIGO > 1)"_s << QList<int>{2, 3, 15};
        // A criterion of blanks and line breaks counts as empty.
        QTest::newRow("blanks only") << u"  \n "_s << QString() << QString() << noRows << QString()
                                     << QList<int>{1, 2, 3, 15};
        QTest::newRow("blanks and extra")
            << u"   "_s << u"CODIGO > 1"_s << QString() << u" where (CODIGO > 1) and 1 = 0"_s
            << u" where (CODIGO > 1)"_s << QList<int>{2, 3, 15};
        // The criterion goes inside the parentheses as typed, inner spaces kept, and is joined to
        // the extra by " AND ". Only Bruno (code 3) starts with B and has CODIGO above 1.
        QTest::newRow("both, untrimmed inside")
            << u" NOME like 'B%' "_s << u"CODIGO > 1"_s << QString()
            << u" where ( NOME like 'B%' ) AND (CODIGO > 1) and 1 = 0"_s
            << u" where ( NOME like 'B%' ) AND (CODIGO > 1)"_s << QList<int>{3};
        // The date matches only row 1, 1990-03-15.
        const QString date = u" \"NASCIMENTO\" = TO_DATE('15/03/1990', 'DD-MM-YYYY')"_s;
        QTest::newRow("typed date")
            << date << QString() << QString() << u" where ("_s + date + u") and 1 = 0"_s
            << u" where ("_s + date + u")"_s << QList<int>{1};
        // Quoted selection items such as "VALOR desc" become "VALOR" desc after a marker comment.
        // By VALOR descending (30, 20, 10.5, 5) the codes come out as 3, 2, 1, 15.
        QTest::newRow("two descending")
            << QString() << QString() << u"\"VALOR desc\",\"CODIGO desc\""_s
            << noRows + u"/* Clausula ORDER BY */ order by \"VALOR\" desc,\"CODIGO\" desc"_s
            << u"/* Clausula ORDER BY */ order by \"VALOR\" desc,\"CODIGO\" desc"_s
            << QList<int>{3, 2, 1, 15};
        // CODIGO < 10 drops row 15; sorting by NOME gives Ana, Bruno, O'Brien, which are codes 1,
        // 3 and 2.
        QTest::newRow("criterion and sort")
            << u"CODIGO < 10"_s << QString() << u"NOME"_s
            << u" where (CODIGO < 10) and 1 = 0/* Clausula ORDER BY */ order by NOME"_s
            << u" where (CODIGO < 10)/* Clausula ORDER BY */ order by NOME"_s
            << QList<int>{1, 3, 2};
    }

    void statements()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, extra);
        QFETCH(QString, order);
        QFETCH(QString, testTail);
        QFETCH(QString, resultTail);
        QFETCH(QList<int>, codes);

        prepare(criterion, order);
        m_dialog->CONDICAO_EXTRA = extra;
        const QString result = m_dialog->Filtro(m_table.get(), true);
        // Query1 runs the test statement with 1 = 0 appended and MINIMO copied from the table as
        // qlonglong 1.
        QCOMPARE(m_dialog->Query1()->sql().join(u'\n'), kWrapped + testTail);
        QCOMPARE(result, kWrapped + resultTail);
        QCOMPARE(m_dialog->Query1()->paramByName(u"MINIMO"_s).value, QVariant(qlonglong(1)));

        // The dialog keeps the table's parameters. The test re-applies them to m_table with the
        // returned SQL, as the list would when it re-opens.
        QCOMPARE(m_dialog->ParametersCount, 1);
        const TF_FiltroGlobal::ParameterValue &kept = m_dialog->ParametersValues.at(0);
        QCOMPARE(kept.name, u"MINIMO"_s);
        QCOMPARE(kept.dataType, db::FieldType::Integer);
        m_table->setSqlText(result);
        m_table->paramByName(kept.name).dataType = kept.dataType;
        m_table->paramByName(kept.name).setValue(kept.value);
        m_table->open();
        QList<int> seen;
        for (m_table->first(); !m_table->eof(); m_table->next())
            seen << int(m_table->fieldByName(u"CODIGO"_s).asInteger());
        // Rows are sorted only when no order was asked for, so only the ordered rows check the
        // database's ordering.
        if (order.isEmpty())
            std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, codes);
    }

    // A criterion the database refuses, or one that would write, keeps the dialog open
    // with the message and changes nothing; hidden, the caller's operation ends.
    void rejected_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::newRow("syntax") << u"CODIGO = = 1"_s;
        QTest::newRow("unknown column") << u"SALDO > 0"_s;
        // A closing parenthesis and a semicolon try to end the criterion and start a DELETE.
        QTest::newRow("second statement") << u"1=1) ; DELETE FROM TAVRO.FILTRO_TESTE --"_s;
        QTest::newRow("writing function")
            << u"TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA() IS NULL"_s;
        // Routines that change the session without writing a row.
        QTest::newRow("session user") << u"TAVRO.PKG_TAVRO.SET_USUARIO('ADMIN') IS NULL"_s;
        QTest::newRow("current company") << u"TAVRO.PKG_TAVRO.SET_EMPRESA(99) IS NULL"_s;
        QTest::newRow("pending inconsistencies dropped")
            << u"TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA() IS NULL"_s;
        // The routine sits in a condition that is false for every row and must still be refused.
        QTest::newRow("on no row at all")
            << u"1 = 0 AND TAVRO.PKG_TAVRO.SET_USUARIO('ADMIN') IS NULL"_s;
        // Stopped by its step budget instead of freezing the window.
        QTest::newRow("never ends")
            << u"(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
               "SELECT COUNT(*) FROM c) > 0"_s;
    }

    void rejected()
    {
        QFETCH(QString, criterion);
        // The session is given a known user and company so that the end of the test can show that
        // neither was changed.
        m_suite->exec(u"BEGIN TAVRO.PKG_TAVRO.SET_USUARIO('CONSULTA');"
                      " TAVRO.PKG_TAVRO.SET_EMPRESA(1); END;"_s);
        // Something pending, so the writing function has a row to write.
        db::Query pending;
        pending.setDatabaseName(u"Data_Base"_s);
        // The pending inconsistency also makes VERIFICA_INCONSISTENCIA fail later, which proves
        // that it survived.
        pending.setSqlText(u"BEGIN TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA("
                           "1, NULL, 7, 'NF', '123', 'Conta inexistente'); END;"_s);
        pending.execSql();
        const qint64 inconsistencies = count(u"TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"_s);

        prepare(criterion);
        QString message;
        bool stayedOpen = false;
        ModalAnswers answers;
        // The three answers cover OK on the dialog, the error box that OK raises, and the dialog
        // again once that box closes, where it must still be visible before it is cancelled.
        answers.add(u"F_FiltroGlobal"_s, [this](QWidget *) { m_dialog->B_OK()->click(); });
        answers.add(u"MessageBox"_s, readMessage(&message));
        answers.add(u"F_FiltroGlobal"_s, [this, &stayedOpen](QWidget *) {
            stayedOpen = m_dialog->isVisible();
            m_dialog->B_Cancela()->click();
        });
        // The run shown to the user ends in Cancela, so the table's SQL comes back unchanged.
        const QString shown = m_dialog->Filtro(m_table.get(), false);
        QVERIFY(answers.allAnswered());
        QVERIFY(stayedOpen);
        QVERIFY2(message.startsWith(u"Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não "
                                    "possui erros.\r"_s),
                 qPrintable(message));
        // The fixed prefix is about 70 characters, so a longer text shows that the database's own
        // message was appended.
        QVERIFY(message.size() > 70); // the database's own words follow
        QCOMPARE(shown, m_table->sqlText());
        QCOMPARE(m_dialog->MemoWhere()->toPlainText(), criterion);

        ModalAnswers hiddenAnswers;
        hiddenAnswers.add(u"MessageBox"_s, readMessage(&message));
        // Hidden, there is no open dialog to return to: the message is still shown, then Abort
        // ends the caller's operation.
        QVERIFY_THROWS_EXCEPTION(Abort, m_dialog->Filtro(m_table.get(), true));
        QVERIFY(hiddenAnswers.allAnswered());

        // Still four rows, the same inconsistency count and no open transaction: nothing the
        // criterion tried was kept.
        QCOMPARE(count(u"TAVRO.FILTRO_TESTE"_s), 4);
        QCOMPARE(count(u"TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"_s), inconsistencies);
        QVERIFY(!m_suite->connection->inTransaction());
        // The session is as it was: its user with his restrictions, its company, what is
        // pending.
        QCOMPARE(run(u"SELECT TAVRO.PKG_TAVRO.GET_USUARIO() || '/'"
                     " || TAVRO.PKG_TAVRO.GET_EMPRESA() || '/'"
                     " || TAVRO.PKG_TAVRO.GET_NO_INSERT() || TAVRO.PKG_TAVRO.GET_NO_UPDATE()"
                     " || TAVRO.PKG_TAVRO.GET_NO_DELETE() FROM DUAL"_s),
                 QVariant(u"CONSULTA/1/111"_s));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            m_suite->exec(
                u"BEGIN TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.VERIFICA_INCONSISTENCIA; END;"_s));
        // Clears the pending inconsistency so each row starts the same way.
        pending.setSqlText(u"BEGIN TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA;"
                           " END;"_s);
        pending.execSql();
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("button") << true;
        QTest::newRow("window closed") << false;
    }

    // Whatever was typed, cancel hands back the query's SQL as it is.
    void cancel()
    {
        QFETCH(bool, byButton);
        prepare(u"CODIGO = 1"_s);
        ModalAnswers answers;
        answers.add(u"F_FiltroGlobal"_s, [this, byButton](QWidget *) {
            // The memo is changed after prepare, so the test shows that the typed text is ignored
            // on cancel.
            m_dialog->MemoWhere()->setPlainText(u"CODIGO = 2"_s);
            if (byButton)
                m_dialog->B_Cancela()->click();
            else
                m_dialog->close();
        });
        const QString before = m_table->sqlText();
        QCOMPARE(m_dialog->Filtro(m_table.get(), false), before);
        QVERIFY(answers.allAnswered());
    }

    void shownOk()
    {
        prepare(u"CODIGO = 2"_s);
        ModalAnswers answers;
        answers.add(u"F_FiltroGlobal"_s, [this](QWidget *) { m_dialog->B_OK()->click(); });
        // OK on the shown dialog returns the wrapped SQL with the criterion, without the 1 = 0 of
        // the test statement.
        QCOMPARE(m_dialog->Filtro(m_table.get(), false), kWrapped + u" where (CODIGO = 2)"_s);
        QVERIFY(answers.allAnswered());
    }

    // Each operator button asks through real input boxes and appends its piece.
    void operators_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("piece");

        // Fields are double-quoted, text values are single-quoted with apostrophes doubled, and
        // numbers are left bare.
        QTest::newRow("= on text, apostrophe")
            << u"SpeedButton3"_s << u"NOME"_s << QStringList{u"Valor igual a"_s}
            << QStringList{u"O'Brien"_s} << u" \"NOME\" = 'O''Brien'"_s;
        QTest::newRow("<> on number")
            << u"SpeedButton6"_s << u"CODIGO"_s << QStringList{u"Diferente de"_s}
            << QStringList{u"2"_s} << u" \"CODIGO\" <> 2"_s;
        QTest::newRow(">= on date")
            << u"SpeedButton15"_s << u"NASCIMENTO"_s << QStringList{u"Maior ou igual a"_s}
            << QStringList{u"01/12/1985"_s}
            << u" \"NASCIMENTO\" >= TO_DATE('01/12/1985', 'DD-MM-YYYY')"_s;
        // An empty answer to a comparison appends nothing.
        QTest::newRow("= empty answer")
            << u"SpeedButton3"_s << u"NOME"_s << QStringList{u"Valor igual a"_s}
            << QStringList{QString()} << QString();
        // The LIKE buttons trim the answer, double its apostrophes and add % on the side that the
        // operator names.
        QTest::newRow("Iniciado por, trimmed")
            << u"SpeedButton7"_s << u"NOME"_s << QStringList{u"Iniciado por"_s}
            << QStringList{u" d'A "_s} << u" \"NOME\" like 'd''A%'"_s;
        // LIKE values are quoted even on a number field.
        QTest::newRow("Contendo on number, quoted")
            << u"SpeedButton11"_s << u"CODIGO"_s << QStringList{u"Contendo"_s}
            << QStringList{u"5"_s} << u" \"CODIGO\" like '%5%'"_s;
        QTest::newRow("Finalizado por")
            << u"SpeedButton10"_s << u"NOME"_s << QStringList{u"Finalizado por"_s}
            << QStringList{u"a"_s} << u" \"NOME\" like '%a'"_s;
        QTest::newRow("Período of dates")
            << u"SpeedButton12"_s << u"NASCIMENTO"_s
            << QStringList{u"Valor Inicial"_s, u"Valor Final"_s}
            << QStringList{u"01/01/1990"_s, u"31/12/1990"_s}
            << u" \"NASCIMENTO\" BETWEEN TO_DATE('01/01/1990', 'DD-MM-YYYY') AND "
               "TO_DATE('31/12/1990', 'DD-MM-YYYY')"_s;
        // In a text period an empty start becomes '' and is not refused.
        QTest::newRow("Período of texts, empty")
            << u"SpeedButton12"_s << u"NOME"_s << QStringList{u"Valor Inicial"_s, u"Valor Final"_s}
            << QStringList{QString(), u"B"_s} << u" \"NOME\" BETWEEN '' AND 'B'"_s;
        // Connectives need neither a field nor an input box.
        QTest::newRow("E") << u"SpeedButton9"_s << QString() << QStringList() << QStringList()
                           << u" AND "_s;
        QTest::newRow("(") << u"SpeedButton4"_s << QString() << QStringList() << QStringList()
                           << u" ( "_s;
    }

    void operators()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, field);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, answers);
        QFETCH(QString, piece);

        // A hidden Filtro call loads the field lists and leaves the dialog's buttons usable
        // without showing it.
        m_dialog->Filtro(m_table.get(), true);
        m_dialog->MemoWhere()->setPlainText(u"CODIGO > 0 AND"_s);
        if (!field.isEmpty())
            select(field);
        ModalAnswers boxes;
        for (int i = 0; i < titles.size(); ++i)
            boxes.add(u"InputBox"_s, typeInto(titles.at(i), answers.at(i)));
        button(buttonName)->click();
        // QTRY_VERIFY lets the event loop run until every queued box has been answered.
        QTRY_VERIFY(boxes.allAnswered());
        QCOMPARE(m_dialog->MemoWhere()->toPlainText(), u"CODIGO > 0 AND"_s + piece);
    }

    // Refusals: the criterion stays as it was and the user is told why.
    void operatorRefusals_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("message");
        // The field is only current (as tabbing into the list leaves it), not selected.
        QTest::addColumn<bool>("currentOnly");

        const QString noField = u"Selecione um campo disponível!"_s;
        // Its line break is \n\r, in that order.
        const QString badDate = u"Data Inválida!\n\rEstilo válido : DD/MM/AAAA"_s;
        QTest::newRow("= without field")
            << u"SpeedButton3"_s << QString() << QStringList{u"1"_s} << noField << false;
        QTest::newRow("= with a field current, not selected")
            << u"SpeedButton3"_s << u"CODIGO"_s << QStringList{u"1"_s} << noField << true;
        QTest::newRow("Período without field")
            << u"SpeedButton12"_s << QString() << QStringList() << noField << false;
        QTest::newRow("Contendo without field") << u"SpeedButton11"_s << QString() << QStringList()
                                                << u"Nenhum campo foi selecionado !"_s << false;
        // 31/02/2024 is not a real day, while 1990-03-15 has the wrong layout; both must be
        // refused.
        QTest::newRow("invalid date") << u"SpeedButton3"_s << u"NASCIMENTO"_s
                                      << QStringList{u"31/02/2024"_s} << badDate << false;
        QTest::newRow("not a date") << u"SpeedButton3"_s << u"NASCIMENTO"_s
                                    << QStringList{u"1990-03-15"_s} << badDate << false;
        QTest::newRow("invalid end of range")
            << u"SpeedButton12"_s << u"NASCIMENTO"_s << QStringList{u"01/01/1990"_s, u"x"_s}
            << badDate << false;
    }

    void operatorRefusals()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, field);
        QFETCH(QStringList, answers);
        QFETCH(QString, message);
        QFETCH(bool, currentOnly);

        m_dialog->Filtro(m_table.get(), true);
        m_dialog->MemoWhere()->setPlainText(u"VALOR > 1"_s);
        // No field is current to start with, so the rows without a field begin with nothing
        // chosen.
        m_dialog->ListFieldWhere()->setCurrentItem(nullptr);
        if (currentOnly) {
            const auto items = m_dialog->ListFieldWhere()->findItems(field, Qt::MatchExactly);
            QVERIFY(!items.isEmpty());
            // NoUpdate makes the item current without selecting it, and the row expects the same
            // refusal as no field at all.
            m_dialog->ListFieldWhere()->setCurrentItem(items.first(), QItemSelectionModel::NoUpdate);
        } else if (!field.isEmpty()) {
            select(field);
        }
        QString seen;
        ModalAnswers boxes;
        for (const QString &answer : answers) {
            // No title check here, since a refusal may come after only some of the boxes.
            boxes.add(u"InputBox"_s, [answer](QWidget *window) {
                qobject_cast<QInputDialog *>(window)->setTextValue(answer);
                qobject_cast<QInputDialog *>(window)->accept();
            });
        }
        boxes.add(u"MessageBox"_s, readMessage(&seen));
        button(buttonName)->click();
        QTRY_VERIFY(boxes.allAnswered());
        QCOMPARE(seen, message);
        QCOMPARE(m_dialog->MemoWhere()->toPlainText(), u"VALOR > 1"_s);
    }

    void formataValor_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("literal");
        QTest::newRow("text") << u"NOME"_s << u"Ana"_s << u"'Ana'"_s;
        // Each apostrophe is doubled and the whole is wrapped, so 'O''B' becomes '''O''''B'''.
        QTest::newRow("apostrophes") << u"NOME"_s << u"'O''B'"_s << u"'''O''''B'''"_s;
        QTest::newRow("empty text") << u"NOME"_s << QString() << u"''"_s;
        // Numbers pass through untouched, comma and trailing space included.
        QTest::newRow("number as typed") << u"VALOR"_s << u"1,5 "_s << u"1,5 "_s;
        // A short day or month is padded to two digits, so 5/3/1990 becomes 05/03/1990.
        QTest::newRow("date, short")
            << u"NASCIMENTO"_s << u"5/3/1990"_s << u"TO_DATE('05/03/1990', 'DD-MM-YYYY')"_s;
    }

    void formataValor()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, literal);
        m_dialog->Filtro(m_table.get(), true);
        select(field);
        QCOMPARE(m_dialog->FormataValor(typed), literal);
    }

    void formataOrdem_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("two descending")
            << u"\"CODIGO desc\",\"NOME desc\""_s << u"\"CODIGO\" desc,\"NOME\" desc"_s;
        QTest::newRow("mixed") << u"VALOR,\"NOME desc\""_s << u"VALOR,\"NOME\" desc"_s;
        QTest::newRow("upper case") << u"\"NOME DESC\""_s << u"\"NOME\" DESC"_s;
        QTest::newRow("ascending only") << u"CODIGO,NOME"_s << u"CODIGO,NOME"_s;
    }

    void formataOrdem()
    {
        QFETCH(QString, selection);
        QFETCH(QString, orderBy);
        QCOMPARE(TF_FiltroGlobal::FormataOrdem(selection), orderBy);
    }

    void sortSelection()
    {
        // NOME desc starts out chosen, so the available list holds the other three fields in
        // alphabetical order.
        prepare({}, u"\"NOME desc\""_s);
        m_dialog->Filtro(m_table.get(), true);
        QListWidget *available = m_dialog->ListFieldOrder();
        QListWidget *chosen = m_dialog->ListFieldOrderSelect();
        auto texts = [](QListWidget *list) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
            return items;
        };
        QCOMPARE(texts(available), (QStringList{u"CODIGO"_s, u"NASCIMENTO"_s, u"VALOR"_s}));

        available->setCurrentRow(0);
        m_dialog->ckDesc()->setChecked(true);
        m_dialog->B_adiciona()->click();
        // With Decrescente checked the added item gets " desc", and the selection text quotes each
        // such item.
        QCOMPARE(texts(chosen), (QStringList{u"NOME desc"_s, u"CODIGO desc"_s}));
        QCOMPARE(m_dialog->orderSelectionText(), u"\"NOME desc\",\"CODIGO desc\""_s);

        chosen->setCurrentRow(0);
        m_dialog->B_Remove()->click();
        // Removing "NOME desc" puts plain NOME back into the available list in alphabetical order.
        QCOMPARE(texts(available), (QStringList{u"NASCIMENTO"_s, u"NOME"_s, u"VALOR"_s}));
        QCOMPARE(texts(chosen), QStringList{u"CODIGO desc"_s});

        // A double click on either list clicks its button.
        emit chosen->itemDoubleClicked(chosen->item(0));
        QCOMPARE(texts(available).first(), u"CODIGO"_s);
        QCOMPARE(chosen->count(), 0);
        m_dialog->ckDesc()->setChecked(false);
        available->setCurrentRow(2);
        // Row 2 is now NOME, and it is added without desc because Decrescente was unchecked.
        emit available->itemDoubleClicked(available->item(2));
        QCOMPARE(texts(chosen), QStringList{u"NOME"_s});
    }

    void clearAndRestore()
    {
        prepare(u"CODIGO = 1"_s);
        m_dialog->Filtro(m_table.get(), true);
        m_dialog->MemoWhere()->setPlainText(u"CODIGO = 2"_s);
        // Limpar empties the criterion; Restaurar brings back the criterion present when Filtro
        // started, not the text typed since.
        button(u"SpeedButton1"_s)->click();
        QCOMPARE(m_dialog->MemoWhere()->toPlainText(), QString());
        button(u"SpeedButton2"_s)->click();
        QCOMPARE(m_dialog->MemoWhere()->toPlainText(), u"CODIGO = 1"_s);
    }
};

QTEST_MAIN(TestFiltroGlobal)
#include "tst_filtroglobal.moc"
