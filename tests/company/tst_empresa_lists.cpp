/*
 * Checks the company record form's detail lists against the demo database: which rows each list
 * reads for a company, and what its update object writes to the table. Each test shows the company
 * list and locates a company with onCompany, finds a list query on the record form by object name
 * with list, and then either reads its rows with rowsOf or inserts, edits and removes a row. The
 * stored and countOf helpers read the tables back with plain SQL. The record form's reopen methods
 * must be called after the company row moves, because the tests expect the lists to follow the row
 * only through them.
 */
#include "tests/company/EmpresaTestCase.h"

#include "company/TF_EmpresaDetalhe.h"
#include "framework/TF_DetailGrid2.h"
#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The record form's lists over the demo database: what each reads for a company and what
// its update object writes.
class TestEmpresaLists : public EmpresaTestCase
{
    Q_OBJECT

private:
    // The list form on the company, as the record form finds it when it opens.
    void onCompany(int code)
    {
        // The list window is shown and exposed before the company is located; a failed check here
        // returns from this helper only, so the test is marked failed but the caller goes on.
        m_fx->list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->list.get()));
        // Locating moves the list's company row, which is the row the record form's lists are
        // reopened for.
        QVERIFY(m_fx->empresa().locate(u"CODIGO_EMPRESA"_s, {code}));
    }

    // Returns null when no query of that name is a child of the record form; callers must still
    // check the pointer themselves.
    tavro::db::Query *list(const QString &name)
    {
        auto *query = m_fx->recordForm()->findChild<tavro::db::Query *>(name);
        // QVERIFY returns from the function it is written in, so it cannot sit in a function that
        // returns a pointer; the immediately called lambda records the failure with the list's
        // name and lets null be returned.
        [&] { QVERIFY2(query, qPrintable(name)); }();
        return query;
    }

    // Each row's columns joined by '|', in the list's order.
    static QStringList rowsOf(tavro::db::Query &query, const QStringList &columns)
    {
        // Walks the query from its first row to eof and leaves the cursor at eof; an empty query
        // gives an empty list. With columns UF,INSCRICAO_ESTADUAL,DESCRICAO_UF a row reads as
        // "GO|106372190|Goiás".
        QStringList rows;
        for (query.first(); !query.eof(); query.next()) {
            QStringList values;
            for (const QString &column : columns)
                values << query.fieldByName(column).asString();
            rows << values.join(u'|');
        }
        return rows;
    }

    // Reads the row with the given id straight from the table, one scalar query per column, and
    // joins the values by '|' in the order of columns. For example, columns
    // CODIGO_EMPRESA,UF,INSCRICAO_ESTADUAL at id 5 give "1|MT|131234567".
    QString stored(const QString &table, const QString &idColumn, int id, const QStringList &columns)
    {
        QStringList values;
        for (const QString &column : columns) {
            const QVariant value = m_fx->db.scalar(
                u"SELECT %1 FROM %2 WHERE %3 = %4"_s.arg(column, table, idColumn).arg(id));
            values << value.toString();
        }
        return values.join(u'|');
    }

    // Number of rows in the table with that id, read from the database rather than from the list,
    // so it shows what has really been written.
    int countOf(const QString &table, const QString &idColumn, int id)
    {
        return m_fx->db
            .scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = %3"_s.arg(table, idColumn).arg(id))
            .toInt();
    }

    // "COLUMN=value;COLUMN=value" into the current row.
    static void setValues(tavro::db::Query &query, const QString &assignments)
    {
        // Each piece is split at its first '=', so a value may itself hold '='.
        // "UF=MT;INSCRICAO_ESTADUAL=131234567" sets UF to "MT" and INSCRICAO_ESTADUAL to
        // "131234567". Values are set as text.
        for (const QString &assignment : assignments.split(u';')) {
            const qsizetype equals = assignment.indexOf(u'=');
            query.fieldByName(assignment.left(equals)).setValue(assignment.mid(equals + 1));
        }
    }

private slots:
    // Qt calls init before and cleanup after every data row, so setup statements run by one row do
    // not carry over into the next.
    void init() { setUpCompanyTest(); }
    void cleanup() { tearDownCompanyTest(); }

    // Child lists have no order of their own: their rows are compared sorted.
    void listsForCompany_data()
    {
        // SQL run before the list is shown; an empty string runs nothing.
        QTest::addColumn<QString>("setup");
        // The company the list must end up on.
        QTest::addColumn<int>("company");
        // Object name of the list's query on the record form.
        QTest::addColumn<QString>("name");
        // Comma-separated columns joined into each compared row.
        QTest::addColumn<QString>("columns");
        // Whether rows are sorted before the comparison; lists with an order of their own are
        // compared as read.
        QTest::addColumn<bool>("sorted");
        // The first rows expected; only this prefix is compared, while count covers the whole
        // list.
        QTest::addColumn<QStringList>("leading");
        QTest::addColumn<int>("count");

        // Sorted, so the three rows compare in the text order of their UF: GO, PR, SP.
        QTest::newRow("substitutes") << QString() << 1 << u"Q_Substituto"_s
                                     << u"UF,INSCRICAO_ESTADUAL,DESCRICAO_UF"_s << true
                                     << QStringList{u"GO|106372190|Goiás"_s,
                                                    u"PR|9051827306|Paraná"_s,
                                                    u"SP|148291576026|São Paulo"_s}
                                     << 3;
        QTest::newRow("substitutes of another company")
            << QString() << 10 << u"Q_Substituto"_s << u"UF,INSCRICAO_ESTADUAL"_s << true
            << QStringList{u"MS|287902137"_s} << 1;
        // No rows: the count of 0 is the only check, since the prefix is empty.
        QTest::newRow("no substitutes")
            << QString() << 2 << u"Q_Substituto"_s << u"UF"_s << true << QStringList() << 0;
        // The list joins the whole CFOP back to the nature it stands for.
        QTest::newRow("substituted CFOPs")
            << u"INSERT INTO TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO VALUES (9, 2, 1101.0)"_s << 2
            << u"Qr_CFOP_Substituido"_s << u"CODIGO_NATUREZA_OPERACAO,NOME"_s << true
            << QStringList{u"1101|Compra para industrialização"_s} << 1;
        // Two rows for company 1, compared after sorting, so "1403" comes before "2403".
        QTest::newRow("CFOPs of company 1")
            << QString() << 1 << u"Qr_CFOP_Substituido"_s << u"CODIGO_NATUREZA_OPERACAO"_s << true
            << QStringList{u"1403"_s, u"2403"_s} << 2;
        QTest::newRow("bank histories") << QString() << 1 << u"Qr_HistoricoBancarioEFD"_s
                                        << u"CODIGO_HISTORICO_BANCARIO,DESCRICAO"_s << true
                                        << QStringList{u"1|Recebimento de duplicata"_s,
                                                       u"3|Depósito em dinheiro"_s,
                                                       u"7|Recebimento via PIX"_s}
                                        << 3;
        // Company 10 has no bank histories, so only the count of 0 is compared.
        QTest::newRow("no bank histories") << QString() << 10 << u"Qr_HistoricoBancarioEFD"_s
                                           << u"DESCRICAO"_s << true << QStringList() << 0;
        QTest::newRow("fiscal benefits")
            << QString() << 1 << u"qryEmpresaCST"_s
            << u"CODIGO_SITUACAO_TRIBUTARIA,CODIGO_BENEFICIO,DESCRICAO,OPERACAO_DESCRICAO"_s << true
            << QStringList{u"020|MS800001|Com redução de base de cálculo|Ambas"_s,
                           u"040|MS810003|Isenta|Interna"_s,
                           u"040|MS810004|Isenta|Interestadual"_s}
            << 3;
        // No operation reads as both; a CST missing from its table keeps the row.
        QTest::newRow("benefit without operation or known CST")
            << u"INSERT INTO TAVRO_FIS.EMPRESA_BENEFICIO_ICMS VALUES (20, 2, '090', 'X1', NULL),"
               " (21, 2, '999', 'X2', 'F')"_s
            << 2 << u"qryEmpresaCST"_s
            << u"CODIGO_SITUACAO_TRIBUTARIA,DESCRICAO,OPERACAO_DESCRICAO"_s << false
            << QStringList{u"090|Outras|Ambas"_s, u"999||Interestadual"_s} << 2;
        // Unsorted: the list itself orders company 10's benefits by CST, "020" before "051".
        QTest::newRow("benefits by CST")
            << QString() << 10 << u"qryEmpresaCST"_s << u"CODIGO_SITUACAO_TRIBUTARIA"_s << false
            << QStringList{u"020"_s, u"051"_s} << 2;
        // Read in the list's own order; the five forms come back as G, R, A, B, Z.
        QTest::newRow("bookkeeping forms")
            << QString() << 1 << u"Q_FormaEscrituracao"_s << u"CODIGO,DESCRICAO"_s << false
            << QStringList{u"G|G - Livro Diário (Completo, sem escrituração auxiliar)"_s,
                           u"R|R - Livro Diário com Escrituração Resumida (com escrituração "
                           "auxiliar)"_s,
                           u"A|A - Livro Diário Auxiliar ao Diário com Escrituração Resumida"_s,
                           u"B|B - Livro Balancetes Diários e Balanços"_s,
                           u"Z|Z - Razão Auxiliar"_s}
            << 5;
        // Only the first two of the six adjustment codes are compared.
        QTest::newRow("adjustment codes")
            << QString() << 1 << u"q_ajuste"_s << u"CODIGO_AJUSTE,DESCRICAO"_s << false
            << QStringList{u"1|Ajuste oriundo de ação judicial"_s,
                           u"2|Ajuste oriundo de processo administrativo"_s}
            << 6;
        // Seven rows against the six of q_ajuste, with "0|Nenhum" first in the list's own order.
        // DESC_AJUSTE joins the code and description as "1 - Ajuste oriundo de ação judicial".
        QTest::newRow("adjustment codes with Nenhum")
            << QString() << 1 << u"qryCodigoAjuste"_s << u"CODIGO_AJUSTE,DESCRICAO,DESC_AJUSTE"_s
            << false
            << QStringList{u"0|Nenhum|0 - Nenhum"_s,
                           u"1|Ajuste oriundo de ação judicial|1 - Ajuste oriundo de ação "
                           "judicial"_s}
            << 7;
        // Nine rows, led by the code 0 "Nenhum" row; CODIGO_DESCRICAO reads as code, " - ",
        // description.
        QTest::newRow("credit types with Nenhum")
            << QString() << 1 << u"qryTipoCredito"_s
            << u"CODIGO_CREDITO,CODIGO_DESCRICAO,DESCRICAO"_s << false
            << QStringList{u"0|0 - Nenhum|Nenhum"_s,
                           u"101|101 - Crédito vinculado à receita tributada no mercado interno"
                           " - alíquota básica|Crédito vinculado à receita tributada no mercado"
                           " interno - alíquota básica"_s}
            << 9;
    }

    void listsForCompany()
    {
        QFETCH(QString, setup);
        QFETCH(int, company);
        QFETCH(QString, name);
        QFETCH(QString, columns);
        QFETCH(bool, sorted);
        QFETCH(QStringList, leading);
        QFETCH(int, count);
        // Runs before any list is opened, so the reopened lists read the inserted rows.
        if (!setup.isEmpty())
            m_fx->db.exec(setup);
        onCompany(company);
        // Each list was opened for another company first: the opening reads it again.
        QVERIFY(m_fx->empresa().locate(u"CODIGO_EMPRESA"_s, {company == 1 ? 10 : 1}));
        TF_EmpresaDetalhe *form = m_fx->recordForm();
        // Every list is reopened each time, so any list named by the row is sure to have been
        // reopened, first on the other company and then on the one under test.
        const auto reopenAll = [form] {
            form->reopenSubstitutes();
            form->reopenFiscalBenefits();
            form->reopenFixedLists();
            form->reopenBankHistories();
            form->reopenAdjustments();
            form->reopenCreditTypesAndAdjustments();
            form->reopenSubstitutedCfops();
        };
        reopenAll();
        // Back on the company under test; the second reopenAll reads its rows into lists that hold
        // another company's rows.
        QVERIFY(m_fx->empresa().locate(u"CODIGO_EMPRESA"_s, {company}));
        reopenAll();

        tavro::db::Query *query = list(name);
        QVERIFY(query);
        QStringList rows = rowsOf(*query, columns.split(u','));
        // QStringList::sort compares case-sensitively, so "GO|…" < "PR|…" < "SP|…".
        if (sorted)
            rows.sort();
        // The count is checked before the prefix. When fewer rows came back than expected, mid
        // returns a shorter list and the prefix check fails too.
        QCOMPARE(rows.size(), count);
        QCOMPARE(rows.mid(0, leading.size()), leading);
    }

    // One row per list whose update object is exercised.
    void updateObjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("idColumn");
        // The id the list's insert is expected to give the new row.
        QTest::addColumn<int>("nextId");
        // Assignments typed into the new row, in the setValues format.
        QTest::addColumn<QString>("typed");
        // Columns read back from the table and joined by '|' for the inserted and modified checks.
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("modified");
        // True for lists whose post writes straight to the table; false for lists that hold the
        // change until applyUpdates and commitUpdates.
        QTest::addColumn<bool>("atOnce");

        // Held until applied; the check against the registration number is switched off in the
        // test body.
        QTest::newRow("substitutes")
            << u"Q_Substituto"_s << u"TAVRO_FIS.SUBSTITUTO_TRIBUTARIO"_s
            << u"ID_SUBSTITUTO_TRIBUTARIO"_s << 5 << u"UF=MT;INSCRICAO_ESTADUAL=131234567"_s
            << u"CODIGO_EMPRESA,UF,INSCRICAO_ESTADUAL"_s << u"1|MT|131234567"_s
            << u"UF=RS;INSCRICAO_ESTADUAL=0240001234"_s << u"1|RS|0240001234"_s << false;
        // Written as soon as posted, so atOnce is true.
        QTest::newRow("substituted CFOPs")
            << u"Qr_CFOP_Substituido"_s << u"TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO"_s
            << u"ID_CFOP_ICMSST_SUBSTITUIDO"_s << 5 << u"CODIGO_NATUREZA_OPERACAO=1102"_s
            << u"CODIGO_EMPRESA,CODIGO_NATUREZA_OPERACAO"_s << u"1|1102"_s
            << u"CODIGO_NATUREZA_OPERACAO=2102"_s << u"1|2102"_s << true;
        // Also written on post, with the next id 4.
        QTest::newRow("bank histories")
            << u"Qr_HistoricoBancarioEFD"_s << u"TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD"_s
            << u"ID_EMPRESA_HIST_BANCARIO_EFD"_s << 4 << u"CODIGO_HISTORICO_BANCARIO=5"_s
            << u"CODIGO_EMPRESA,CODIGO_HISTORICO_BANCARIO"_s << u"1|5"_s
            << u"CODIGO_HISTORICO_BANCARIO=8"_s << u"1|8"_s << true;
        // A new benefit counts for both operations until one is chosen.
        QTest::newRow("fiscal benefits")
            << u"qryEmpresaCST"_s << u"TAVRO_FIS.EMPRESA_BENEFICIO_ICMS"_s
            << u"ID_EMPRESA_BENEFICIO_ICMS"_s << 6
            << u"CODIGO_SITUACAO_TRIBUTARIA=051;CODIGO_BENEFICIO=MS820001"_s
            << u"CODIGO_EMPRESA,CODIGO_SITUACAO_TRIBUTARIA,CODIGO_BENEFICIO,OPERACAO"_s
            << u"1|051|MS820001|A"_s << u"CODIGO_BENEFICIO=MS890001;OPERACAO=I"_s
            << u"1|051|MS890001|I"_s << false;
    }

    // Follows one new row from insert through edit to removal, checking the table after each step.
    void updateObjects()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QFETCH(QString, idColumn);
        QFETCH(int, nextId);
        QFETCH(QString, typed);
        QFETCH(QString, columns);
        QFETCH(QString, inserted);
        QFETCH(QString, changed);
        QFETCH(QString, modified);
        QFETCH(bool, atOnce);
        // The registration numbers typed here are not checked: that is the substitute
        // dialog's concern.
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET VALIDAR_INSCRICAO_ESTADUAL = 0"_s);
        // Company 1 is the company the new rows must be given, as checked just after the insert.
        onCompany(1);
        // Only the four lists under test are reopened on company 1.
        m_fx->recordForm()->reopenSubstitutes();
        m_fx->recordForm()->reopenFiscalBenefits();
        m_fx->recordForm()->reopenBankHistories();
        m_fx->recordForm()->reopenSubstitutedCfops();
        tavro::db::Query *query = list(name);
        QVERIFY(query);
        // This local shadows the member stored(), so the member is called as this->stored below.
        const QStringList stored = columns.split(u',');
        // The insert fills the id and the company code by itself; both are checked before anything
        // is typed.
        query->insert();
        QCOMPARE(query->fieldByName(idColumn).asInteger(), nextId);
        QCOMPARE(query->fieldByName(u"CODIGO_EMPRESA"_s).asInteger(), 1);
        setValues(*query, typed);
        query->post();
        // Rows of the CFOP and bank-history lists are in the table as soon as posted.
        QCOMPARE(countOf(table, idColumn, nextId), atOnce ? 1 : 0);
        // Pending updates are expected exactly for the lists that hold their changes. applyUpdates
        // writes them, and commitUpdates then clears them from the list.
        QCOMPARE(query->updatesPending(), !atOnce);
        if (!atOnce) {
            query->applyUpdates();
            query->commitUpdates();
        }
        // For the substitutes row this reads "1|MT|131234567".
        QCOMPARE(this->stored(table, idColumn, nextId, stored), inserted);

        // Locating by the new id puts the cursor on the inserted row, so the edit works on it and
        // not on whatever row is current.
        QVERIFY(query->locate(idColumn, {nextId}));
        query->edit();
        setValues(*query, changed);
        query->post();
        QCOMPARE(query->updatesPending(), !atOnce);
        if (!atOnce) {
            query->applyUpdates();
            query->commitUpdates();
        }
        QCOMPARE(this->stored(table, idColumn, nextId, stored), modified);

        QVERIFY(query->locate(idColumn, {nextId}));
        // The removal goes through applyUpdates and commitUpdates for every list, whatever atOnce
        // says, before the table is counted.
        query->remove();
        query->applyUpdates();
        query->commitUpdates();
        QCOMPARE(countOf(table, idColumn, nextId), 0);
        // The other rows of the company are untouched.
        QVERIFY(
            m_fx->db.scalar(u"SELECT COUNT(*) FROM %1 WHERE CODIGO_EMPRESA = 1"_s.arg(table)).toInt()
            > 0);
    }

    // A list whose sequence is missing cannot take a new row: the error names the sequence,
    // the dialog is not shown and the list is not left with a half-made row.
    void newRowWithoutSequence_data()
    {
        // Object name of the dialog that opens for a new row.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sequence");
        // Sequence dropped before the list is opened; the error message must name it.
        QTest::newRow("substitutes") << u"F_EmpresaDetalheSubstitutoTributario"_s
                                     << u"Q_Substituto"_s << u"SQ_Substituto_Tributario"_s;
        QTest::newRow("fiscal benefits") << u"F_EmpresaDetalheBeneficioFiscalICMS"_s
                                         << u"qryEmpresaCST"_s << u"SQ_EMPRESA_BENEFICIO_ICMS"_s;
    }

    // The failing new row must leave the list as it was: same count, browse state, nothing
    // pending.
    void newRowWithoutSequence()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, sequence);
        // The sequence is dropped before the company is shown and the lists are reopened.
        m_fx->db.suite.dropSequence(u"TAVRO_FIS."_s + sequence);
        onCompany(1);
        m_fx->recordForm()->reopenSubstitutes();
        m_fx->recordForm()->reopenFiscalBenefits();
        // The row dialog is a TF_DetailGrid2 child of the record form, found by name.
        auto *form = m_fx->recordForm()->findChild<TF_DetailGrid2 *>(dialog);
        QVERIFY(form);
        tavro::db::Query *query = list(name);
        QVERIFY(query);
        // Row count before the attempt, compared after it so a half-made row would show.
        const int rows = query->recordCount();
        QString error;
        // When NovoRegistro throws nothing, error stays empty and the comparison below fails.
        try {
            form->NovoRegistro(query);
        } catch (const tavro::Error &failure) {
            error = failure.message();
        }
        // The message writes the schema as "Tavro_Fis", so "SQ_Substituto_Tributario" gives
        // "Sequence Tavro_Fis.SQ_Substituto_Tributario não existe!".
        QCOMPARE(error, u"Sequence Tavro_Fis.%1 não existe!"_s.arg(sequence));
        QVERIFY(!form->isVisible());
        QCOMPARE(query->state(), tavro::db::DataSetState::Browse);
        QCOMPARE(query->recordCount(), rows);
        QVERIFY(!query->updatesPending());
    }

    // The Fundersul account of the company or of the company it is a branch of.
    void contaContabil_data()
    {
        // Company whose account is looked up.
        QTest::addColumn<int>("company");
        // Account number, passed as a float parameter and read back as a float.
        QTest::addColumn<double>("conta");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("centroCusto");
        QTest::addColumn<int>("objetos");
        QTest::addColumn<QVariant>("objeto");
        QTest::addColumn<int>("key");
        QTest::addColumn<QVariant>("descricao");

        // possui_objeto_custo reads 3 here and the object code is null, while the one-object row
        // below gives code 5.
        QTest::newRow("several cost objects")
            << 1 << 2102007.0 << true << 1 << 3 << QVariant() << 26 << QVariant();
        QTest::newRow("one cost object") << 1 << 2102010.0 << true << 1 << 1 << QVariant(5) << 28
                                         << QVariant(u"Expedição e Logística"_s);
        QTest::newRow("no cost object")
            << 1 << 2102005.0 << true << 0 << 0 << QVariant() << 24 << QVariant();
        // Company 2 reads the same key 28 and object 5 as company 1.
        QTest::newRow("branch, head office's account")
            << 2 << 2102010.0 << true << 1 << 1 << QVariant(5) << 28
            << QVariant(u"Expedição e Logística"_s);
        // The same number in two charts: the branch reads its own head office's.
        QTest::newRow("branch of another head office")
            << 11 << 1101001.0 << true << 0 << 0 << QVariant() << 104 << QVariant();
        // Company 10 finds no row for a number that other companies have.
        QTest::newRow("number of another group")
            << 10 << 2102007.0 << false << 0 << 0 << QVariant() << 0 << QVariant();
    }

    // Opens the account query directly with its two parameters, without the form's own code.
    void contaContabil()
    {
        QFETCH(int, company);
        QFETCH(double, conta);
        QFETCH(bool, found);
        QFETCH(int, centroCusto);
        QFETCH(int, objetos);
        QFETCH(QVariant, objeto);
        QFETCH(int, key);
        QFETCH(QVariant, descricao);
        tavro::db::Query *query = list(u"Q_ContaContabil"_s);
        QVERIFY(query);
        // Closed before the parameters change, so the next open runs the query with them.
        query->close();
        query->paramByName(u"conta"_s).setAsFloat(conta);
        query->paramByName(u"codigo_empresa"_s).setAsFloat(company);
        query->open();
        // A query that finds nothing ends the row here, so the fields of an empty query are not
        // read.
        QCOMPARE(!query->isEmpty(), found);
        if (!found)
            return;
        QCOMPARE(query->recordCount(), 1);
        QCOMPARE(query->fieldByName(u"conta"_s).asFloat(), conta);
        QCOMPARE(query->fieldByName(u"possui_centro_custo"_s).asInteger(), centroCusto);
        QCOMPARE(query->fieldByName(u"possui_objeto_custo"_s).asInteger(), objetos);
        // Null and non-null are compared first; the code is compared only when one is expected.
        const QVariant cost = query->fieldByName(u"codigo_objeto_custo"_s).value();
        QCOMPARE(cost.isNull(), objeto.isNull());
        if (!objeto.isNull())
            QCOMPARE(cost.toInt(), objeto.toInt());
        QCOMPARE(query->fieldByName(u"codigo_conta_contabil"_s).asInteger(), key);
        const QVariant description = query->fieldByName(u"descricao"_s).value();
        // Nullness is compared separately because a null value and an empty text both give an
        // empty string.
        QCOMPARE(description.isNull(), descricao.isNull());
        QCOMPARE(description.toString(), descricao.toString());
    }
};

// Builds main, which runs every private slot above with its data rows.
QTEST_MAIN(TestEmpresaLists)
#include "tst_empresa_lists.moc"
