/*
 * Tests the company list window and its record form from start to end, on a fresh demo database
 * for each test. Each slot changes rows with SQL through the fixture, shows the list and places it
 * on a company with locate. It then either edits the company query directly or opens the record
 * form through "&Altera" or "&Novo", answering each modal window with ModalAnswers. Results are
 * read from query fields, form controls, the messages collected by EmpresaTestCase, and what a
 * SELECT reads back after write() posts, applies and commits. The mail-password key is put in the
 * environment once for the whole case. Tests that open the shared lookup dialog create the global
 * F_PesquisaGlobal2 and delete it themselves.
 */
#include "tests/common/ScopedEnv.h"
#include "tests/company/EmpresaTestCase.h"
#include "tests/framework/ModalAnswers.h"

#include "company/MailPasswordCipher.h"
#include "company/TF_EmpresaDetalhe.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "module/core/DataRoutines.h"
#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/CxDBMaskEdit.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBDateEdit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBRadioGroup.h"

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using tavro::db::DataSetState;

namespace {

// Two different cipher keys. kKey is installed for every test. kOtherKey produces stored passwords
// that this installation cannot read.
const QByteArray kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const QByteArray kOtherKey = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

// Encrypts the text under the given key by setting TAVRO_MAIL_KEY only while the ScopedEnv local
// lives. The _data functions use it to prepare stored values under either key.
QString encryptedWith(const QByteArray &key, const QString &plain)
{
    const tavro::test::ScopedEnv mailKey("TAVRO_MAIL_KEY", key);
    return tavro::company::encryptMailPassword(plain).text;
}

} // namespace

class TestEmpresa : public EmpresaTestCase
{
    Q_OBJECT

private:
    // Holds the key installed in initTestCase. As a member it lives as long as the test object, so
    // the key stays in place for every slot.
    tavro::test::ScopedEnv m_env;

    // Shows the list and waits until it is exposed. It then requires the company query to be open,
    // since every later locate and field read depends on it.
    void showList()
    {
        m_fx->list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->list.get()));
        QVERIFY(m_fx->empresa().isActive());
    }

    // Moves the list's current row to the company with that code. Returns false when the list does
    // not contain it, which is how the join tests detect a company dropped from the list.
    bool listed(int code) { return m_fx->empresa().locate(u"CODIGO_EMPRESA"_s, {code}); }

    // Reads one column straight from the database, not from the query's buffer, so the result is
    // what the save really wrote. A missing row gives a null QVariant, as the check for code 77
    // relies on.
    QVariant stored(int code, const QString &column)
    {
        return m_fx->db.scalar(
            u"SELECT %1 FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = %2"_s.arg(column).arg(code));
    }

    // Posts the row being edited and writes it with the company's update statements.
    void write()
    {
        // The row is posted first so that it leaves editing and its save rules run. Posting is
        // also where a refused password throws. Only then are the updates applied and committed.
        m_fx->empresa().post();
        m_fx->empresa().applyUpdates();
        m_fx->empresa().commitUpdates();
    }

    // Sets the fewest columns a new company needs in these tests: code, name, state "MS" and
    // country 1058. writtenExpressions uses it with code 900.
    void fillNewCompany(int code)
    {
        tavro::db::Query &q = m_fx->empresa();
        q.fieldByName(u"CODIGO_EMPRESA"_s).setValue(code);
        q.fieldByName(u"RAZAO_SOCIAL"_s).setValue(u"Laticínios Serra Azul Ltda"_s);
        q.fieldByName(u"UF"_s).setValue(u"MS"_s);
        q.fieldByName(u"CODIGO_PAIS"_s).setValue(1058);
    }

    // Opens the lookup of the row's code edit, searches and takes the first row offered
    // (or cancels when the row names no code).
    void chooseInLookup()
    {
        // Reads the current row of whichever _data function the calling slot has. salesLookups,
        // taxLookups and financialLookups all declare the same columns, in the same order, for
        // this helper.
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(bool, byF3);
        QFETCH(int, unified);
        QFETCH(QString, search);
        QFETCH(int, offered);
        QFETCH(QString, column);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, shown);
        // The unified-chart flag is written before the list is shown, because the window reads the
        // configuration each time it is shown.
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET PLANO_CONTAS_UNIFICADO = %1"_s.arg(unified));
        // The record form opens its lookups through the global F_PesquisaGlobal2, so it must exist
        // before "&Altera" is clicked. The scope guard deletes it and resets it to null on every
        // way out, including a QVERIFY that returns early.
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
        const auto release = qScopeGuard([] {
            delete F_PesquisaGlobal2;
            F_PesquisaGlobal2 = nullptr;
        });
        showList();
        QVERIFY(listed(2));
        QVariant chosen;
        QVariant described;
        // -1 means the lookup handler never ran, so it can never equal an expected count of
        // offered rows.
        int rows = -1;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *) {
            auto *codeEdit = onRecordForm<tavro::widgets::DBEdit>(edit);
            // F3 in the code edit or a click on its button opens the lookup modally. The second
            // handler answers the lookup before this line returns.
            byF3 ? QTest::keyClick(codeEdit, Qt::Key_F3)
                 : onRecordForm<QToolButton>(button)->click();
            // The code and its description are read once the lookup has closed. cancel() then
            // discards them, so the stored company is never changed by a lookup test.
            chosen = m_fx->empresa().fieldByName(column).value();
            described = m_fx->empresa().fieldByName(description).value();
            m_fx->empresa().cancel();
            m_fx->recordForm()->close();
        });
        answers.add(u"F_PesquisaGlobal2"_s, [&](QWidget *dialog) {
            auto *grid = dialog->findChild<QTableView *>(u"DBGrid1"_s);
            auto *line = dialog->findChild<QLineEdit *>(u"Word_Search"_s);
            QTest::keyClicks(line, search);
            QTest::keyClick(line, Qt::Key_Return);
            // The count is taken after the search but before a row is chosen. For the commitment
            // rows the count is the whole result.
            rows = grid->model()->rowCount();
            // A row with no code cancels with Escape. Otherwise Return on the grid takes its
            // current row, the first one the search found.
            QTest::keyClick(grid, code.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(rows, offered);
        // Rows with no code only check how many rows the lookup offered.
        if (code.isEmpty())
            return;
        QCOMPARE(chosen.toString(), code);
        QCOMPARE(described.toString(), shown);
    }

    // Company 2, a legal entity, in edit as the record form's alter opening leaves it.
    void editCompany(const QString &kind)
    {
        // Puts company 2 in edit straight on the query, without showing the record form. The form
        // built by FormCreate still exists, so its controls can be reached and their exit handlers
        // run.
        showList();
        QVERIFY(listed(2));
        m_fx->empresa().edit();
        tavro::db::Field &tipo = m_fx->empresa().fieldByName(u"TIPO_PESSOA"_s);
        // An empty kind clears TIPO_PESSOA. This reproduces a company with no person type, which
        // the taxpayer-number check then treats as a legal entity.
        kind.isEmpty() ? tipo.clear() : tipo.setValue(kind);
    }

    // Leaves the code edit of the row after typing its code; the exit refreshes the
    // description and never refuses.
    void leaveCodeEdit()
    {
        // Reads the _data rows of financialCodesOnLeaving and taxCodesOnLeaving. Setup is SQL to
        // run first, typed the value put in the edit's column, code the value the column must hold
        // afterwards, description the column the exit refreshes, and expected its value.
        QFETCH(QString, setup);
        QFETCH(QString, edit);
        QFETCH(QVariant, typed);
        QFETCH(QVariant, code);
        QFETCH(QString, description);
        QFETCH(QVariant, expected);
        if (!setup.isEmpty())
            m_fx->db.exec(setup);
        editCompany(u"J"_s);
        auto *control = onRecordForm<tavro::widgets::DBEdit>(edit);
        // "antiga" is put in the description first. No expected value is "antiga", so an exit that
        // leaves the description untouched fails the comparison.
        m_fx->empresa().fieldByName(description).setValue(u"antiga"_s);
        // The column is taken from the edit's own dataField. The row therefore needs only the
        // edit's name, and a wrong binding shows up as a wrong value.
        m_fx->empresa().fieldByName(control->dataField()).setValue(typed);
        QVERIFY(!refusedOnLeaving(control));
        QCOMPARE(m_messages, QStringList());
        // Compared as text so that an integer and a floating-point value of the same code match.
        // The code can differ from what was typed: an unknown bank typed as 999 is emptied.
        QCOMPARE(m_fx->empresa().fieldByName(control->dataField()).value().toString(),
                 code.toString());
        QCOMPARE(m_fx->empresa().fieldByName(description).value(), expected);
    }

    // Whether the control lies inside a scroll area of the window.
    static bool scrolls(QWidget *control, QWidget *window)
    {
        // Walks from the control's parent up to the window, not including the window itself.
        // Finding any QScrollArea on the way means the control can be scrolled into view.
        for (QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
            if (qobject_cast<QScrollArea *>(w))
                return true;
        }
        return false;
    }

private slots:
    // Runs once before every slot, so all tests and their _data functions share the installed key.
    void initTestCase() { m_env.set("TAVRO_MAIL_KEY", kKey); }

    // Each test gets a new fixture and empty error and message lists. cleanup then fails the test
    // if any error reached the error window.
    void init() { setUpCompanyTest(); }
    void cleanup() { tearDownCompanyTest(); }

    // The state and the country are inner joins: a company without them is not listed.
    // Every other reference is outer: the company stays, with an empty description.
    void listJoins_data()
    {
        // Change is a SET clause applied to company 2. isListed says whether company 2 must still
        // be listed, and description names the column that must then read as null.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("isListed");
        QTest::addColumn<QString>("description");

        QTest::newRow("state without a row") << u"UF = 'ZZ'"_s << false << QString();
        QTest::newRow("country empty") << u"ID_PAIS = NULL"_s << false << QString();
        QTest::newRow("country without a row") << u"ID_PAIS = 9999"_s << false << QString();
        QTest::newRow("fine account dangling")
            << u"CODIGO_MULTA = 999999"_s << true << u"DESCRICAO_MULTA"_s;
        QTest::newRow("bank empty") << u"CODIGO_BANCO = NULL"_s << true << u"Nome do Banco"_s;
        QTest::newRow("payment history dangling")
            << u"CODIGO_HISTORICO = 999999"_s << true << u"DESCRICAO_HIST_PGTO"_s;
        QTest::newRow("local company dangling")
            << u"EMPRESA_LOCAL_FUNDERSUL = 999999"_s << true << u"RAZAO_EMPRESA_LOCAL_FUNDERSUL"_s;
        QTest::newRow("tax type empty")
            << u"CODIGO_TIPO_IMPOSTO_ISS = NULL"_s << true << u"DESC_TIPO_IMPOSTO_ISS"_s;
    }

    void listJoins()
    {
        QFETCH(QString, change);
        QFETCH(bool, isListed);
        QFETCH(QString, description);

        // Only company 2 is changed. Company 3 is located first to show that the list opened at
        // all.
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET %1 WHERE CODIGO_EMPRESA = 2"_s.arg(change));
        showList();
        QVERIFY(listed(3));
        QCOMPARE(listed(2), isListed);
        if (isListed)
            QVERIFY(m_fx->empresa().fieldByName(description).isNull());
    }

    // The payment and receipt columns hold account numbers: the description is that of
    // the active account with the number, lowest key first, and the company is listed once.
    void paymentAccountsByNumber_data()
    {
        // Setup is SQL run first. Number is written to RECEBIMENTO_DESCONTO2 for every company,
        // and description is the one expected for company 2. A null QString means the description
        // must be null. "a key is no number" writes 51, a key rather than an account number, which
        // must match nothing.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        const QString goias = u"UPDATE TAVRO_FIS.CONTA_CONTABIL SET DESCRICAO = 'Juros Pagos GO'"
                              " WHERE CODIGO_CONTA_CONTABIL = 126"_s;
        QTest::newRow("one chart") << QString() << 4201002 << u"Multas Pagas"_s;
        QTest::newRow("two charts") << goias << 4201001 << u"Juros Pagos"_s;
        QTest::newRow("lowest inactive") << goias
                                                + u"; UPDATE TAVRO_FIS.CONTA_CONTABIL SET ATIVA = 0"
                                                  " WHERE CODIGO_CONTA_CONTABIL = 50"_s
                                         << 4201001 << u"Juros Pagos GO"_s;
        QTest::newRow("no such number") << QString() << 999 << QString();
        QTest::newRow("a key is no number") << QString() << 51 << QString();
    }

    void paymentAccountsByNumber()
    {
        QFETCH(QString, setup);
        QFETCH(int, number);
        QFETCH(QString, description);
        if (!setup.isEmpty())
            m_fx->db.exec(setup);
        showList();
        // The companies are counted before the receipt column points to a number shared by several
        // accounts. The count after reopening must be the same, so the join picks one account
        // rather than repeating a company.
        const int companies = m_fx->empresa().recordCount();
        // Hiding the list and closing the query make the next show reopen it and read the updated
        // rows.
        m_fx->list->hide();
        m_fx->empresa().close();
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET RECEBIMENTO_DESCONTO2 = %1"_s.arg(number));
        showList();
        QCOMPARE(m_fx->empresa().recordCount(), companies);
        QVERIFY(listed(2));
        const tavro::db::Field &field = m_fx->empresa().fieldByName(u"DESCRICAO_REC_DESC2"_s);
        // Null-ness is compared as well, because a null field and an empty text both give an empty
        // asString.
        QCOMPARE(field.isNull(), description.isNull());
        QCOMPARE(field.asString(), description);
    }

    void gridAndMenu()
    {
        // Checks the window title, that printing is enabled and that the two named menu items are
        // not visible. Each grid column is then given as "field title width" in order, and every
        // title must be centred.
        showList();
        TF_Empresa &list = *m_fx->list;
        QCOMPARE(list.windowTitle(), u"Empresa"_s);
        QVERIFY(list.B_Print()->isEnabled());
        QVERIFY(!list.N3()->isVisible());
        QVERIFY(!list.Permisses1()->isVisible());
        const QStringList expected{u"CODIGO_EMPRESA Código 46"_s,
                                   u"RAZAO_SOCIAL Razão Social 190"_s,
                                   u"ENDERECO Endereço 152"_s,
                                   u"NUMERO Número 80"_s,
                                   u"BAIRRO Bairro 95"_s,
                                   u"CIDADE Cidade 103"_s,
                                   u"UF Uf 23"_s,
                                   u"CEP Cep 58"_s,
                                   u"FONE Fone 85"_s,
                                   u"FAX Fax 64"_s};
        QStringList seen;
        for (const tavro::widgets::GridColumn &column : list.DBGrid1->columns()) {
            seen << u"%1 %2 %3"_s.arg(column.fieldName, column.title).arg(column.width);
            QCOMPARE(column.titleAlignment, Qt::AlignHCenter);
        }
        QCOMPARE(seen, expected);
    }

    // Formats and the postal-code mask are set again at every open of the list.
    void displayFormatsAfterEachOpen_data()
    {
        // Each row gives a numeric column and the display format it must have after the list
        // opens.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("format");
        QTest::newRow("invoice nature") << u"CODIGO_NATUREZA_FATURA"_s << u"###0.000"_s;
        QTest::newRow("purchase limit") << u"LIMITE_COMPRA_SIMPLES"_s << u"###,###,##0.00"_s;
        QTest::newRow("rate") << u"TAXA"_s << u"##0.00"_s;
        QTest::newRow("ISS") << u"PERCENTUAL_ISS"_s << u"##0.00"_s;
        QTest::newRow("time-price index") << u"INDICE_PRECO_PRAZO"_s << u"##0.00"_s;
        QTest::newRow("method C COFINS") << u"METODO_AJUS_ALIQUOTA_COFINS_C"_s << u"#,0.0000"_s;
        QTest::newRow("automatic PIS") << u"METODO_AJUST_ALIQ_PIS_AUT"_s << u"#,0.0000"_s;
    }

    void displayFormatsAfterEachOpen()
    {
        QFETCH(QString, column);
        QFETCH(QString, format);
        showList();
        // Two passes: the first checks the formats after the show's open, the second after close()
        // and open(). Formats applied only once would be lost on the second pass.
        for (int open = 0; open < 2; ++open) {
            QCOMPARE(m_fx->empresa().fieldByName(column).displayFormat(), format);
            QCOMPARE(m_fx->empresa().fieldByName(u"CEP"_s).editMask(), u"00000\\-000;1;_"_s);
            m_fx->empresa().close();
            m_fx->empresa().open();
        }
    }

    // The two configuration flags are read at each show; a missing value is off.
    void configurationFlags_data()
    {
        // The values are SQL literals written to the configuration. "NULL" tests a missing value,
        // which must read as off. The expected columns are read by name through QTEST.
        QTest::addColumn<QString>("plano");
        QTest::addColumn<QString>("fundersul");
        QTest::addColumn<int>("expectedPlano");
        QTest::addColumn<int>("expectedFundersul");
        QTest::newRow("both on") << u"1"_s << u"1"_s << 1 << 1;
        QTest::newRow("both off") << u"0"_s << u"0"_s << 0 << 0;
        QTest::newRow("missing") << u"NULL"_s << u"NULL"_s << 0 << 0;
        QTest::newRow("mixed") << u"0"_s << u"1"_s << 0 << 1;
    }

    void configurationFlags()
    {
        QFETCH(QString, plano);
        QFETCH(QString, fundersul);
        // The first show sees both flags on. The second show must read the new values rather than
        // keep the old ones, which proves the flags are read at each show.
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET PLANO_CONTAS_UNIFICADO = 1,"
                      " UTILIZA_FUNDERSUL = 1"_s);
        showList();
        m_fx->list->hide();
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET PLANO_CONTAS_UNIFICADO = %1,"
                      " UTILIZA_FUNDERSUL = %2"_s.arg(plano, fundersul));
        showList();
        QTEST(m_fx->list->plano_contas_unificado, "expectedPlano");
        QTEST(m_fx->list->utiliza_fundersul, "expectedFundersul");
    }

    // Each row gives a column and the text it must hold after insert(). An empty text means the
    // field must be null, as for the code and the passwords.
    void newRowDefaults_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        const QList<std::pair<const char *, const char *>> rows{
            {"TIPO_PESSOA", "F"},
            {"UTILIZA_PROXY", "1"},
            {"PARTICIPA_CREDITO_COBRANCA", "1"},
            {"INCIDENCIA_TRIB_PIS_COFINS", "1"},
            {"GERA_BLOCO_1010_EFD_FISCAL", "1"},
            {"GERA_REGISTRO_E116_DIFAL", "1"},
            {"GRAVAR_SENHA_AUTENTICACAO", "1"},
            {"GRAVAR_SENHA_FINANC", "1"},
            {"GRAVAR_SENHA_FATURAMENTO", "1"},
            {"GRAVAR_SENHA_PDV", "0"},
            {"PERIODICIDADE_REMESSA_SERASA", "M"},
            {"PUBLICACAO_CONCILIA_SERASA", "2"},
            {"DIAS_CONCILIA_SERASA", "10"},
            {"NATUREZA_OPERACAO_PEFIN", "NF"},
            {"OUTROS_CREDITOS_DIFAL", "D"},
            {"INSS", "0"},
            {"GERA_REGISTRO_C197_PCAT66", "0"},
            {"CODIGO_EMPRESA", ""},
            {"CONFINS", ""},
            {"SENHA_AUTENTICACAO", ""},
        };
        // The row is named after the column, so a failure points straight at the default involved.
        for (const auto &[column, value] : rows)
            QTest::newRow(column) << QString::fromLatin1(column) << QString::fromLatin1(value);
    }

    void newRowDefaults()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        showList();
        m_fx->empresa().insert();
        const tavro::db::Field &field = m_fx->empresa().fieldByName(column);
        // Null-ness follows the expected text: empty means null, anything else must be present and
        // read back as that text.
        QCOMPARE(field.isNull(), value.isEmpty());
        QCOMPARE(field.asString(), value);
    }

    // The block K date comes from the configuration; without one it stays empty.
    void newRowBlockKDate_data()
    {
        // Configured is an SQL literal, so "NULL" leaves the configuration without a date.
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("configured") << u"'2019-03-01 00:00:00'"_s << QDate(2019, 3, 1);
        QTest::newRow("missing") << u"NULL"_s << QDate();
    }

    void newRowBlockKDate()
    {
        QFETCH(QString, configured);
        QFETCH(QDate, expected);
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET DATA_VIGENCIA_BLOCO_K = %1"_s.arg(configured));
        showList();
        m_fx->empresa().insert();
        // Only the date part is compared. A null field gives an invalid QDate, which equals
        // QDate() for the missing row.
        QCOMPARE(m_fx->empresa().fieldByName(u"DATA_VIGENCIA_BLOCO_K"_s).asDateTime().date(),
                 expected);
    }

    // Four columns are written through expressions, on insert and on modify alike.
    void writtenExpressions_data()
    {
        // Typed is what the user sets. Expected is what must be stored, where an invalid QVariant
        // means NULL. Before is the value company 2 is given first, so the modify really changes
        // it: a credit type of 0 is stored as NULL over 101, and an empty CAT 66 flag is stored as
        // 0 over 1.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<int>("before"); // what the altered company held
        QTest::newRow("credit type 0")
            << u"METODO_AJUS_TIPO_CREDITO"_s << QVariant(0) << QVariant() << 101;
        QTest::newRow("credit type kept")
            << u"METODO_AJUS_TIPO_CREDITO"_s << QVariant(102) << QVariant(102) << 101;
        QTest::newRow("adjustment 0")
            << u"METODO_AJUS_CODIGO_AJUSTE"_s << QVariant(0) << QVariant() << 1;
        QTest::newRow("adjustment kept")
            << u"METODO_AJUS_CODIGO_AJUSTE"_s << QVariant(3) << QVariant(3) << 1;
        QTest::newRow("C197 CAT 66 empty")
            << u"GERA_REGISTRO_C197_PCAT66"_s << QVariant() << QVariant(0) << 1;
        QTest::newRow("D197 CAT 66 empty")
            << u"GERA_REGISTRO_D197_PCAT66"_s << QVariant() << QVariant(0) << 1;
        QTest::newRow("D197 CAT 66 on")
            << u"GERA_REGISTRO_D197_PCAT66"_s << QVariant(1) << QVariant(1) << 0;
    }

    void writtenExpressions()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, typed);
        QFETCH(QVariant, expected);
        QFETCH(int, before);
        showList();
        tavro::db::Query &q = m_fx->empresa();
        // The codes that a company generating the CAT 66 registers must have.
        const auto cat66Codes = [&q] {
            q.fieldByName(u"COD_AJUSTE_ISENTAS_OUT_PCAT66"_s).setValue(u"SP10090719"_s);
            q.fieldByName(u"COD_AJUSTE_ICMS_ST_PCAT66"_s).setValue(u"SP10090721"_s);
        };
        // The insert path runs first with the new company 900. The same change then goes through
        // the modify path on company 2.
        q.insert();
        fillNewCompany(900);
        cat66Codes();
        q.fieldByName(column).setValue(typed);
        write();
        // Null-ness and the integer value are checked separately, because toInt() of NULL is 0 and
        // would hide a 0 stored where NULL was expected.
        QCOMPARE(stored(900, column).isNull(), expected.isNull());
        QCOMPARE(stored(900, column).toInt(), expected.toInt());

        // Company 2 is given the row's before value directly in the database, so the later save
        // has something different to overwrite.
        m_fx->db.exec(
            u"UPDATE TAVRO_FIS.EMPRESA SET %1 = %2 WHERE CODIGO_EMPRESA = 2"_s.arg(column).arg(
                before));
        showList();
        QVERIFY(listed(2));
        q.edit();
        cat66Codes();
        q.fieldByName(column).setValue(typed);
        write();
        QCOMPARE(stored(2, column).isNull(), expected.isNull());
        QCOMPARE(stored(2, column).toInt(), expected.toInt());
    }

    // The modify statement finds the row by the code it was read with and never writes
    // the code: a changed code is not stored.
    void changedCodeIsNotStored()
    {
        // The save checks the financial accounts against the company code in the row;
        // without any, the changed code reaches the modify statement.
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET CODIGO_MULTA = NULL, CODIGO_MORA_DIARIA ="
                      " NULL, CODIGO_DESCONTO = NULL, CODIGO_ABATIMENTO = NULL,"
                      " CODIGO_DESPESA = NULL WHERE CODIGO_EMPRESA = 2"_s);
        // Changes the code of company 2 to 77 together with SIGLA. The new SIGLA must appear on
        // row 2 and no row 77 may exist.
        showList();
        QVERIFY(listed(2));
        m_fx->empresa().edit();
        m_fx->empresa().fieldByName(u"CODIGO_EMPRESA"_s).setValue(77);
        m_fx->empresa().fieldByName(u"SIGLA"_s).setValue(u"NOVA"_s);
        write();
        QCOMPARE(stored(2, u"SIGLA"_s).toString(), u"NOVA"_s);
        QVERIFY(stored(77, u"SIGLA"_s).isNull());
    }

    // On an alter opening the code edit is read-only; a new company's code is typed.
    void codeEditOnOpening_data()
    {
        // A new company opens with an editable code edit, an alter opening with a read-only one.
        // In both cases the code edit must have the focus.
        QTest::addColumn<bool>("alter");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("new") << false << false;
        QTest::newRow("alter") << true << true;
    }

    void codeEditOnOpening()
    {
        QFETCH(bool, alter);
        QFETCH(bool, readOnly);
        showList();
        QVERIFY(listed(2));
        // It starts as the opposite of the expected value, so a form that never opened makes the
        // comparison fail.
        bool seenReadOnly = !readOnly;
        bool focused = false;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            auto *code = window->findChild<tavro::widgets::DBEdit *>(u"E_CODIGO_EMPRESA"_s);
            seenReadOnly = code->isReadOnly();
            focused = code->hasFocus();
            m_fx->empresa().cancel();
            window->close();
        });
        (alter ? m_fx->list->B_Altera() : m_fx->list->B_Novo())->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(seenReadOnly, readOnly);
        QVERIFY(focused);
    }

    // The two encrypted passwords are plain while the row is edited; the three others
    // never pass through the cipher.
    void passwordsOnEdit_data()
    {
        // StoredValue is written to the column. Edited is what the field shows after edit(),
        // changed is what RegistroAlterado must report, and warnings is the number of messages
        // raised. Only the purchasing and finance passwords are decrypted. One encrypted under the
        // other key keeps its stored text and raises one warning.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("storedValue");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("warnings");

        const QString encrypted = encryptedWith(kKey, u"segredo"_s);
        const QString foreign = encryptedWith(kOtherKey, u"segredo"_s);
        QTest::newRow("purchasing, encrypted")
            << u"SENHA_AUTENTICACAO"_s << encrypted << u"segredo"_s << true << 0;
        QTest::newRow("finance, encrypted")
            << u"SENHA_FINANC"_s << encrypted << u"segredo"_s << true << 0;
        QTest::newRow("finance, stored plain")
            << u"SENHA_FINANC"_s << u"antiga"_s << u"antiga"_s << false << 0;
        // Not readable here: kept as stored, so it is not taken for a change.
        QTest::newRow("purchasing, other key")
            << u"SENHA_AUTENTICACAO"_s << foreign << foreign << false << 1;
        QTest::newRow("billing") << u"SENHA_FATURAMENTO"_s << encrypted << encrypted << false << 0;
        QTest::newRow("point of sale") << u"SENHA_PDV"_s << encrypted << encrypted << false << 0;
        QTest::newRow("sintegra") << u"SENHA_SINTEGRA"_s << encrypted << encrypted << false << 0;
    }

    void passwordsOnEdit()
    {
        QFETCH(QString, column);
        QFETCH(QString, storedValue);
        QFETCH(QString, edited);
        QFETCH(bool, changed);
        QFETCH(int, warnings);
        // Checks that the data row holds either a value starting with "$tvm1$" from the cipher or
        // a plain text without any '$'.
        QVERIFY(storedValue.startsWith(u"$tvm1$"_s) || !storedValue.contains(u'$'));

        // The value goes into the SQL in quotes. The stored texts are ones the test built, so
        // quoting them directly is enough here.
        m_fx->db.exec(
            u"UPDATE TAVRO_FIS.EMPRESA SET %1 = '%2' WHERE CODIGO_EMPRESA = 2"_s.arg(column,
                                                                                     storedValue));
        showList();
        QVERIFY(listed(2));
        m_fx->empresa().edit();
        QCOMPARE(m_fx->empresa().fieldByName(column).asString(), edited);
        // A password decrypted on entering edit differs from what was read, so the row counts as
        // changed. A plain or unreadable password is left as read, so it does not.
        QCOMPARE(RegistroAlterado(&m_fx->empresa()), changed);
        QCOMPARE(m_messages.size(), warnings);

        // Closing without saving leaves what is stored untouched.
        m_fx->empresa().cancel();
        // The cancelled edit must leave the database exactly as the test wrote it, whether or not
        // the field showed a decrypted text.
        QCOMPARE(stored(2, column).toString(), storedValue);
    }

    // A stored password this installation cannot read is never wiped: saving any other
    // change keeps it as stored, and only a password typed anew replaces it. The warning
    // says so.
    void unreadablePasswordKept_data()
    {
        // Caption is the mailbox name that the warning quotes for each password column.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("caption");
        QTest::newRow("purchasing") << u"SENHA_AUTENTICACAO"_s << u"E-Mail Setor Compras"_s;
        QTest::newRow("finance") << u"SENHA_FINANC"_s << u"E-Mail Setor Financeiro"_s;
    }

    void unreadablePasswordKept()
    {
        QFETCH(QString, column);
        QFETCH(QString, caption);
        const QString foreign = encryptedWith(kOtherKey, u"segredo"_s);
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET %1 = '%2', UTILIZA_AUTENTICACAO_SERVIDOR = 0"
                      " WHERE CODIGO_EMPRESA = 2"_s.arg(column, foreign));
        showList();
        QVERIFY(listed(2));
        tavro::db::Query &q = m_fx->empresa();
        q.edit();
        // The warning comes when edit() is entered, before any change, and there is exactly one
        // for the one unreadable password.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(u"A senha do %1 não pôde ser lida com a chave "
                                               "desta instalação. A senha gravada será mantida;"
                                               " para trocá-la, digite uma nova.\n"_s.arg(caption)),
                 qPrintable(m_messages.first()));
        // Saving a change to another column must keep the unreadable ciphertext as stored while
        // FAX is written.
        q.fieldByName(u"FAX"_s).setValue(u"6733334444"_s);
        write();
        QCOMPARE(stored(2, column).toString(), foreign);
        QCOMPARE(stored(2, u"FAX"_s).toString(), u"6733334444"_s);

        // A password typed anew replaces the unreadable one. It is stored under the installed key,
        // so decrypting it gives back "nova".
        q.edit();
        q.fieldByName(column).setValue(u"nova"_s);
        write();
        QCOMPARE(tavro::company::decryptMailPassword(stored(2, column).toString()).text, u"nova"_s);
    }

    // Saving encrypts the two mailbox passwords once; the other three are stored as typed.
    void passwordsOnSave_data()
    {
        // Encrypted says whether the stored value must start with "$tvm1$". An empty password is
        // written as NULL and stays unencrypted. The other three columns are stored as typed, and
        // the test expects decryptMailPassword to return such plain text unchanged.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("purchasing") << u"SENHA_AUTENTICACAO"_s << u"segredo"_s << true;
        QTest::newRow("finance") << u"SENHA_FINANC"_s << u"çãé 123"_s << true;
        QTest::newRow("finance empty") << u"SENHA_FINANC"_s << QString() << false;
        QTest::newRow("billing") << u"SENHA_FATURAMENTO"_s << u"segredo"_s << false;
        QTest::newRow("point of sale") << u"SENHA_PDV"_s << u"segredo"_s << false;
        QTest::newRow("sintegra") << u"SENHA_SINTEGRA"_s << u"segredo"_s << false;
    }

    void passwordsOnSave()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, encrypted);
        showList();
        QVERIFY(listed(2));
        m_fx->empresa().edit();
        m_fx->empresa().fieldByName(column).setValue(typed.isEmpty() ? QVariant() : typed);
        write();
        const QString value = stored(2, column).toString();
        // The prefix shows whether the cipher ran. Decrypting the stored value back to exactly
        // what was typed shows it ran only once.
        QCOMPARE(value.startsWith(u"$tvm1$"_s), encrypted);
        QCOMPARE(tavro::company::decryptMailPassword(value).text, typed);
        // Entering edit again shows the plain password.
        m_fx->empresa().edit();
        QCOMPARE(m_fx->empresa().fieldByName(column).asString(), typed);
        m_fx->empresa().cancel();
    }

    // A password the cipher refuses refuses the save and leaves both as typed; the
    // corrected save stores each encrypted once.
    void passwordRefusedThenSaved()
    {
        showList();
        QVERIFY(listed(2));
        tavro::db::Query &q = m_fx->empresa();
        q.edit();
        q.fieldByName(u"SENHA_AUTENTICACAO"_s).setValue(u"compras"_s);
        // Per this test, 147 characters is a length the cipher refuses and 146 one it accepts.
        q.fieldByName(u"SENHA_FINANC"_s).setValue(QString(147, u'x'));
        // The refused post throws Abort, raises one message and leaves the row in Edit. Both
        // passwords are still the plain text as typed, so the corrected save encrypts the
        // purchasing password once rather than twice.
        QVERIFY_THROWS_EXCEPTION(tavro::Abort, q.post());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(q.state(), DataSetState::Edit);
        QCOMPARE(q.fieldByName(u"SENHA_AUTENTICACAO"_s).asString(), u"compras"_s);
        QCOMPARE(q.fieldByName(u"SENHA_FINANC"_s).asString(), QString(147, u'x'));

        // Shortening the finance password by one character is enough for the same edit to save.
        // Both decrypted values then equal what was typed.
        q.fieldByName(u"SENHA_FINANC"_s).setValue(QString(146, u'x'));
        write();
        QCOMPARE(tavro::company::decryptMailPassword(stored(2, u"SENHA_AUTENTICACAO"_s).toString())
                     .text,
                 u"compras"_s);
        QCOMPARE(tavro::company::decryptMailPassword(stored(2, u"SENHA_FINANC"_s).toString()).text,
                 QString(146, u'x'));
    }

    // With the cipher's key set up wrong the row does not enter editing with passwords it
    // cannot read.
    void passwordsWithMalformedKey()
    {
        const QString encrypted = encryptedWith(kKey, u"segredo"_s);
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET SENHA_FINANC = '%1'"
                      " WHERE CODIGO_EMPRESA = 2"_s.arg(encrypted));
        showList();
        QVERIFY(listed(2));
        // The malformed key is set after the list has loaded, so only entering edit, which
        // decrypts the passwords, meets it. edit() throws Error and the query stays in Browse.
        const tavro::test::ScopedEnv malformedKey("TAVRO_MAIL_KEY", "not-a-key");
        QVERIFY_THROWS_EXCEPTION(tavro::Error, m_fx->empresa().edit());
        QCOMPARE(m_fx->empresa().state(), DataSetState::Browse);
    }
    // Active, of the last level, of the row's company or of a company that has it among
    // its branches.
    void contaContabilAtiva_data()
    {
        // Company is the one made current first, and conta is an account number passed as a
        // double. Company 2 gets 1101001 because it is among company 1's branches, while number 11
        // is refused as a parent account.
        QTest::addColumn<int>("company");
        QTest::addColumn<double>("conta");
        QTest::addColumn<bool>("active");
        QTest::newRow("own leaf account") << 1 << 1101001.0 << true;
        QTest::newRow("inactive") << 1 << 1102009.0 << false;
        QTest::newRow("has children") << 1 << 11.0 << false;
        QTest::newRow("branch on the head's chart") << 2 << 1101001.0 << true;
        QTest::newRow("no such account") << 1 << 9999999.0 << false;
    }

    void contaContabilAtiva()
    {
        QFETCH(int, company);
        QFETCH(double, conta);
        QFETCH(bool, active);
        showList();
        QVERIFY(listed(company));
        // The answer depends on the list's current company, which listed(company) has just set.
        QCOMPARE(m_fx->list->ContaContabilAtiva(conta), active);
    }
    // A company opened with "&Altera" and closed untouched asks nothing, also when the
    // opening's own rules normalised a stored value; a value the user changed still asks.
    void closingUntouchedAsksNothing_data()
    {
        // Stored is a SET clause that the opening's own rules will normalise. Typed is a company
        // name entered afterwards, empty for none. Only the row that types a name must be asked
        // whether to save.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        const QString automaticOff = u"METODO_AJUS_LANC_AUTOMATICO = 0,"
                                     " METODO_AJUS_TIPO_CREDITO = NULL,"
                                     " METODO_AJUS_CODIGO_AJUSTE = NULL"_s;
        QTest::newRow("automatic posting off, its codes empty")
            << automaticOff << QString() << false;
        QTest::newRow("methods on, a rate empty")
            << u"UTILIZA_METODO_AJUS_PRESUMIDO = 1, METODO_AJUS_ALIQUOTA_PIS_A = NULL"_s
            << QString() << false;
        QTest::newRow("register 1601 without receivables")
            << u"GERAR_REGISTRO_1601 = 1, MOV_RECEBER_1601 = 0"_s << QString() << false;
        QTest::newRow("normalised, then a name typed")
            << automaticOff << u"Outra Razão Social"_s << true;
    }

    void closingUntouchedAsksNothing()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET %1 WHERE CODIGO_EMPRESA = 2"_s.arg(stored));
        QStringList questions;
        // Replaces the case's hook for this test only. Every question is answered No, so a prompt
        // discards the change, and the texts go to questions rather than m_messages.
        tavro::ui::MessageService::setHook([&](const tavro::ui::MessageRequest &request) {
            questions << request.text;
            return tavro::ui::MessageReply{tavro::ui::MessageAnswer::No, {}};
        });
        showList();
        QVERIFY(listed(2));
        bool normalised = false;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            // RegistroAlterado being true right after the opening proves that the opening's rules
            // did change values. The close must still ask nothing.
            normalised = RegistroAlterado(&m_fx->empresa());
            if (!typed.isEmpty())
                m_fx->empresa().fieldByName(u"RAZAO_SOCIAL"_s).setValue(typed);
            window->close();
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        QVERIFY(normalised);
        QCOMPARE(questions,
                 asked ? QStringList{u"Dados alterados. Deseja gravar o registro?"_s}
                       : QStringList());
        // Whether it asked or not, the form must end up closed and the query out of editing. The
        // No answer discarded the typed name.
        QVERIFY(!m_fx->recordForm()->isVisible());
        QVERIFY(!m_fx->empresa().isEditing());
    }

    // On a list that shows no company, "&Altera" (button, Alt+Enter, double click) and
    // "&Exclui" do nothing: no question, no message, no record form.
    void emptyListDoesNothing_data()
    {
        // Each row names one way a user opens or deletes a company: the Altera button, Alt+Enter
        // in the grid, a double click in the grid, or the Exclui button.
        QTest::addColumn<QString>("how");
        QTest::newRow("Altera button") << u"altera"_s;
        QTest::newRow("Alt+Enter") << u"alt+enter"_s;
        QTest::newRow("double click") << u"double click"_s;
        QTest::newRow("Exclui button") << u"exclui"_s;
    }

    void emptyListDoesNothing()
    {
        QFETCH(QString, how);
        showList();
        // A filter that no code can satisfy leaves the list with no company.
        m_fx->list->AplicaFiltro(u"CODIGO_EMPRESA < 0"_s);
        QVERIFY(m_fx->empresa().isEmpty());
        bool opened = false;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            opened = true;
            window->close();
        });
        tavro::widgets::DBGrid *grid = m_fx->list->DBGrid1;
        grid->setFocus();
        if (how == u"altera")
            m_fx->list->B_Altera()->click();
        else if (how == u"exclui")
            m_fx->list->B_Exclui()->click();
        else if (how == u"alt+enter")
            QTest::keyClick(grid, Qt::Key_Return, Qt::AltModifier);
        else
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        // The key and mouse events may be handled through the event queue, so a short wait lets
        // any resulting window or message appear before the checks.
        QTest::qWait(50);
        QVERIFY(!opened);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(m_errors, QStringList());
        QVERIFY(m_fx->list->isVisible());
    }

    // A change of "Tipo Pessoa", by a click or by Space, empties the number and sets label
    // and mask; the item already chosen, clicked again, keeps the number.
    void personTypeClick_data()
    {
        // Kind is the stored type. Clicked is the button index, where 0 sets "F" and 1 sets "J".
        // Label and mask are what the number's caption and edit must show, with an empty mask for
        // CPF. Emptied says whether the number is cleared.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("bySpace");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("emptied");
        const QString cnpj = QString::fromLatin1(TF_EmpresaDetalhe::cnpjMask);
        QTest::newRow("to individual") << u"J"_s << 0 << false << u"CPF"_s << QString() << true;
        QTest::newRow("to legal entity") << u"F"_s << 1 << false << u"CNPJ"_s << cnpj << true;
        QTest::newRow("to individual by Space")
            << u"J"_s << 0 << true << u"CPF"_s << QString() << true;
        QTest::newRow("same type again") << u"J"_s << 1 << false << u"CNPJ"_s << cnpj << false;
        QTest::newRow("same type again by Space")
            << u"J"_s << 1 << true << u"CNPJ"_s << cnpj << false;
        QTest::newRow("individual again") << u"F"_s << 0 << false << u"CPF"_s << QString() << false;
    }

    void personTypeClick()
    {
        QFETCH(QString, kind);
        QFETCH(int, clicked);
        QFETCH(bool, bySpace);
        QFETCH(QString, label);
        QFETCH(QString, mask);
        QFETCH(bool, emptied);
        editCompany(kind);
        // A legal-entity number is put in first, so its survival or loss shows whether the click
        // emptied it.
        const QString number = u"03456781000200"_s;
        m_fx->empresa().fieldByName(u"CGC"_s).setValue(number);
        QAbstractButton *item = onRecordForm<tavro::widgets::DBRadioGroup>(u"DBRadioGroup1"_s)
                                    ->button(clicked);
        if (bySpace)
            QTest::keyClick(item, Qt::Key_Space);
        else
            item->click();
        // Clicking the item that is already chosen, by mouse or Space, keeps the number. Only a
        // real change of type empties it.
        QCOMPARE(m_fx->empresa().fieldByName(u"CGC"_s).asString(), emptied ? QString() : number);
        QCOMPARE(m_fx->empresa().fieldByName(u"TIPO_PESSOA"_s).asString(),
                 clicked == 0 ? u"F"_s : u"J"_s);
        QCOMPARE(onRecordForm<QLabel>(u"L_CGC"_s)->text(), label);
        QCOMPARE(onRecordForm<tavro::widgets::CxDBMaskEdit>(u"DBEdit12"_s)->editMask(), mask);
    }

    // Reading a row of the other type changes nothing: only a click empties the number.
    void personTypeOfAnotherRowKeepsNumber()
    {
        // The edit is cancelled, then the list moves to company 3 and back to 2. Reading rows of
        // either type must leave the stored number of company 2 intact.
        editCompany(u"J"_s);
        m_fx->empresa().cancel();
        QVERIFY(listed(3));
        QVERIFY(listed(2));
        QCOMPARE(m_fx->empresa().fieldByName(u"CGC"_s).asString(), u"03456781000200"_s);
    }

    void taxpayerNumberCheck_data()
    {
        // Flag is the SQL value of VALIDAR_CNPJ_CPF, and only 1 turns the check on: 0, 2 and NULL
        // leave "123" accepted. With no person type the number is checked as a CNPJ, so a valid
        // CPF is refused. An empty number is never checked, and an alphanumeric CNPJ with valid
        // check digits is accepted.
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid CPF") << u"1"_s << u"F"_s << u"52998224725"_s << QString();
        QTest::newRow("invalid CPF") << u"1"_s << u"F"_s << u"52998224724"_s << u"CPF Inválido !"_s;
        QTest::newRow("valid CNPJ") << u"1"_s << u"J"_s << u"11222333000181"_s << QString();
        QTest::newRow("invalid CNPJ")
            << u"1"_s << u"J"_s << u"11222333000180"_s << u"CNPJ Inválido !"_s;
        QTest::newRow("alphanumeric CNPJ") << u"1"_s << u"J"_s << u"12ABC34501DE35"_s << QString();
        QTest::newRow("none chosen tests as CNPJ")
            << u"1"_s << QString() << u"52998224725"_s << u"CNPJ Inválido !"_s;
        QTest::newRow("empty number") << u"1"_s << u"J"_s << QString() << QString();
        QTest::newRow("check off") << u"0"_s << u"F"_s << u"123"_s << QString();
        QTest::newRow("check at 2 is off") << u"2"_s << u"F"_s << u"123"_s << QString();
        QTest::newRow("check missing") << u"NULL"_s << u"F"_s << u"123"_s << QString();
    }

    void taxpayerNumberCheck()
    {
        QFETCH(QString, flag);
        QFETCH(QString, kind);
        QFETCH(QString, number);
        QFETCH(QString, message);
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET VALIDAR_CNPJ_CPF = %1"_s.arg(flag));
        editCompany(kind);
        auto *edit = onRecordForm<tavro::widgets::CxDBMaskEdit>(u"DBEdit12"_s);
        // The edit's mask is cleared first, so the value is set without the CNPJ mask applied to
        // it.
        edit->setEditMask(QString());
        m_fx->empresa().fieldByName(u"CGC"_s).setValue(number.isEmpty() ? QVariant() : number);
        // A refused exit throws Abort and shows exactly one message, the row's text. An accepted
        // one shows nothing.
        QCOMPARE(refusedOnLeaving(edit), !message.isEmpty());
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        // The typed value stays in the row.
        QCOMPARE(m_fx->empresa().fieldByName(u"CGC"_s).asString(), number);
    }

    void stateRegistrationCheck_data()
    {
        // Only flag 1 turns the state-registration check on, and only for a legal entity. "ISENTO"
        // is accepted as exempt, and an individual's number is never checked.
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");
        QTest::newRow("legal entity, valid") << u"1"_s << u"J"_s << u"284150932"_s << false;
        QTest::newRow("legal entity, invalid") << u"1"_s << u"J"_s << u"284150933"_s << true;
        QTest::newRow("exempt") << u"1"_s << u"J"_s << u"ISENTO"_s << false;
        QTest::newRow("individual never checked") << u"1"_s << u"F"_s << u"123"_s << false;
        QTest::newRow("check off") << u"0"_s << u"J"_s << u"123"_s << false;
        QTest::newRow("check at 2 is off") << u"2"_s << u"J"_s << u"123"_s << false;
    }

    void stateRegistrationCheck()
    {
        QFETCH(QString, flag);
        QFETCH(QString, kind);
        QFETCH(QString, number);
        QFETCH(bool, refused);
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET VALIDAR_INSCRICAO_ESTADUAL = %1"_s.arg(flag));
        editCompany(kind);
        m_fx->empresa().fieldByName(u"INSCRICAO_ESTADUAL"_s).setValue(number);
        // DBEdit13 is the record form's edit for INSCRICAO_ESTADUAL, so leaving it runs the check
        // on the value just set.
        QCOMPARE(refusedOnLeaving(onRecordForm<tavro::widgets::DBEdit>(u"DBEdit13"_s)), refused);
        const QStringList expected{u"A Inscrição Estadual não é válida !"_s};
        QCOMPARE(m_messages, refused ? expected : QStringList());
    }

    // Leaving "Razão Social" fills an empty trade name and never overwrites one.
    void tradeName_data()
    {
        // A null trade name must be filled from the new company name. A typed one must survive
        // unchanged.
        QTest::addColumn<QVariant>("fantasia");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QVariant() << u"Nova Razão"_s;
        QTest::newRow("typed") << QVariant(u"Frigopan"_s) << u"Frigopan"_s;
    }

    void tradeName()
    {
        QFETCH(QVariant, fantasia);
        QFETCH(QString, expected);
        editCompany(u"J"_s);
        m_fx->empresa().fieldByName(u"NOME_FANTASIA"_s).setValue(fantasia);
        m_fx->empresa().fieldByName(u"RAZAO_SOCIAL"_s).setValue(u"Nova Razão"_s);
        // DBEdit2 is the company-name edit, and leaving it runs the rule that copies the name into
        // an empty trade name.
        QVERIFY(!refusedOnLeaving(onRecordForm<tavro::widgets::DBEdit>(u"DBEdit2"_s)));
        QCOMPARE(m_fx->empresa().fieldByName(u"NOME_FANTASIA"_s).asString(), expected);
    }
    // The opening shows the point-of-sale mailbox only for a company with point-of-sale
    // parameters, and the purchasing and finance passwords only for an authenticated
    // server; the billing mailbox always.
    void internetPageAtOpening_data()
    {
        // Company 1 of the demo data has point-of-sale parameters and an authenticated server.
        // Company 2 has neither, so it must show only the billing mailbox.
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("pointOfSale");
        QTest::addColumn<bool>("authenticated");
        QTest::newRow("with point of sale, authenticated") << 1 << true << true;
        QTest::newRow("without either") << 2 << false << false;
    }

    void internetPageAtOpening()
    {
        QFETCH(int, company);
        QFETCH(bool, pointOfSale);
        QFETCH(bool, authenticated);
        showList();
        QVERIFY(listed(company));
        QStringList shown;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            for (const QString &name : {u"L_EMAIL_PDV"_s,
                                        u"E_EMAIL_PDV"_s,
                                        u"DBCheckGravarSenhaPDV"_s,
                                        u"E_SENHA_PDV"_s,
                                        u"Panel_SenhaPDV"_s,
                                        u"Panel_SenhaCompras"_s,
                                        u"Panel_SenhaFinanceiro"_s,
                                        u"Panel_SenhaFaturamento"_s}) {
                // isHidden reports only whether a control was hidden explicitly. Controls on a
                // page that is not current therefore still count as shown.
                if (!window->findChild<QWidget *>(name)->isHidden())
                    shown << name;
            }
            m_fx->empresa().cancel();
            window->close();
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        // The label, the edit and the password panel of the point-of-sale mailbox follow the
        // company together. The two password panels follow the server setting, and the billing
        // panel is always shown.
        QCOMPARE(shown.contains(u"E_EMAIL_PDV"_s), pointOfSale);
        QCOMPARE(shown.contains(u"Panel_SenhaPDV"_s), pointOfSale);
        QCOMPARE(shown.contains(u"L_EMAIL_PDV"_s), pointOfSale);
        QCOMPARE(shown.contains(u"Panel_SenhaCompras"_s), authenticated);
        QCOMPARE(shown.contains(u"Panel_SenhaFinanceiro"_s), authenticated);
        QVERIFY(shown.contains(u"Panel_SenhaFaturamento"_s));
    }

    // Turning "Utiliza Proxy" off clears the proxy settings only while editing; a
    // company read with it off keeps them.
    void proxyOff_data()
    {
        // Editing clicks the proxy box off during an edit. The other row opens a company whose
        // proxy is stored off, to show that reading it clears nothing.
        QTest::addColumn<bool>("editing");
        QTest::newRow("click while editing") << true;
        QTest::newRow("another company read") << false;
    }

    void proxyOff()
    {
        QFETCH(bool, editing);
        // Company 3 gets a proxy address and user credentials, with its proxy flag on only in the
        // editing row. Company 2 has the flag on, so the box starts checked.
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET UTILIZA_PROXY = %1, PROXY = 'proxy.local',"
                      " USUARIO_SINTEGRA = 'fiscal', SENHA_SINTEGRA = 'segredo'"
                      " WHERE CODIGO_EMPRESA = 3"_s.arg(editing ? 1 : 0));
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET UTILIZA_PROXY = 1 WHERE CODIGO_EMPRESA = 2"_s);
        showList();
        QVERIFY(listed(editing ? 3 : 2));
        // The check box is bound to the list's current company, so its state follows whichever row
        // listed() has moved to.
        auto *box = onRecordForm<tavro::widgets::DBCheckBox>(u"DBCheckBox2"_s);
        QVERIFY(box->isChecked());
        // In both cases the box must be off and the proxy edit disabled. The three columns must be
        // null only after the click, and still filled after merely reading company 3.
        const auto proxyOffSeen = [&] {
            QVERIFY(!box->isChecked());
            QVERIFY(!onRecordForm<tavro::widgets::DBEdit>(u"E_PROXY"_s)->isEnabled());
            for (const QString &column : {u"PROXY"_s, u"USUARIO_SINTEGRA"_s, u"SENHA_SINTEGRA"_s})
                QCOMPARE(m_fx->empresa().fieldByName(column).isNull(), editing);
        };
        if (editing) {
            m_fx->empresa().edit();
            // The click happens in Edit, which is the state in which turning the proxy off clears
            // its columns.
            box->click();
            proxyOffSeen();
        } else {
            // The user reads it on the record form, opened on the company the list moved
            // to: the opening itself clears nothing.
            QVERIFY(listed(3));
            // Opens company 3 through "&Altera" and checks while the form is open. The change is
            // then cancelled, so nothing is stored.
            alterCompany(proxyOffSeen);
        }
    }
    // A double click on the logo stores the chosen picture in the company row.
    void logoByDoubleClick_data()
    {
        // Format sets the file type the picture is saved in. Chosen says whether the file dialog
        // is accepted or cancelled.
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("bitmap") << u"bmp"_s << true;
        QTest::newRow("png") << u"png"_s << true;
        QTest::newRow("jpeg") << u"jpg"_s << true;
        QTest::newRow("dialog cancelled") << u"png"_s << false;
    }

    void logoByDoubleClick()
    {
        QFETCH(QString, format);
        QFETCH(bool, chosen);
        // The temporary folder and its picture are removed when the test returns.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"logo."_s + format);
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(path));
        editCompany(u"J"_s);
        // The logo column is emptied first, so a cancelled dialog must leave it null and an
        // accepted one must have filled it.
        m_fx->empresa().fieldByName(u"LOGOTIPO"_s).clear();

        ModalAnswers answers;
        answers.add(u"LogoDialog"_s, [&](QWidget *window) {
            auto *dialog = static_cast<QFileDialog *>(window);
            if (!chosen) {
                // Cancelling the dialog must leave the logo empty, as the checks below expect.
                dialog->reject();
                return;
            }
            // The name typed, then the dialog closed as its Open button closes it (the
            // file list fills in the background and would make the button wait).
            dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
        });
        auto *image = onRecordForm<tavro::widgets::DBImage>(u"DBImage1"_s);
        // The double click on the image opens the file dialog named "LogoDialog". The handler
        // above answers it.
        QTest::mouseDClick(image, Qt::LeftButton);
        // The dialog may open only once queued events run, so the check polls until the handler
        // has run or the QTRY timeout ends.
        QTRY_VERIFY(answers.allAnswered());
        // The field and the displayed image must agree. An accepted file is shown at its own 40 x
        // 20 size.
        QCOMPARE(m_fx->empresa().fieldByName(u"LOGOTIPO"_s).isNull(), !chosen);
        QCOMPARE(image->image().isNull(), !chosen);
        if (chosen)
            QCOMPARE(image->image().size(), QSize(40, 20));
    }
    // The billing commitment's caption follows the unified chart of accounts, read at
    // the list's show.
    void billingCommitmentCaption_data()
    {
        // Unified is written to PLANO_CONTAS_UNIFICADO before the list is shown, and caption is
        // the label text expected on the form. The test slot is defined further down, and QtTest
        // pairs the two by name.
        QTest::addColumn<int>("unified");
        QTest::addColumn<QString>("caption");
        QTest::newRow("unified chart") << 1 << u"Conta Contábil Título Faturamento"_s;
        QTest::newRow("own charts") << 0 << u"Empenho Título Faturamento"_s;
    }

    // Leaving a code edit of "Dados" refreshes its description; the postal code is only
    // checked against the postal code table.
    void addressCodesOnLeaving_data()
    {
        // Message is the only text the exit may show. Both an unknown and an empty postal code are
        // refused with the same message. Postal-code rows have no description column, while an
        // unknown state or an empty country empties its description.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("message");
        const QString cepMessage = u"Cep inválido ou não cadastrado"_s;
        QTest::newRow("state") << u"E_UF"_s << u"UF"_s << QVariant(u"GO"_s) << u"DESCRICAO_UF"_s
                               << QVariant(u"Goiás"_s) << QString();
        QTest::newRow("unknown state empties the name")
            << u"E_UF"_s << u"UF"_s << QVariant(u"ZZ"_s) << u"DESCRICAO_UF"_s << QVariant()
            << QString();
        QTest::newRow("country") << u"E_CODIGO_PAIS"_s << u"CODIGO_PAIS"_s << QVariant(639)
                                 << u"NOME_PAIS"_s << QVariant(u"Argentina"_s) << QString();
        QTest::newRow("empty country reads as 0")
            << u"E_CODIGO_PAIS"_s << u"CODIGO_PAIS"_s << QVariant() << u"NOME_PAIS"_s << QVariant()
            << QString();
        QTest::newRow("registered postal code")
            << u"E_CEP"_s << u"CEP"_s << QVariant(u"79826-110"_s) << QString() << QVariant()
            << QString();
        QTest::newRow("unknown postal code") << u"E_CEP"_s << u"CEP"_s << QVariant(u"79999-999"_s)
                                             << QString() << QVariant() << cepMessage;
        QTest::newRow("empty postal code")
            << u"E_CEP"_s << u"CEP"_s << QVariant() << QString() << QVariant() << cepMessage;
    }

    void addressCodesOnLeaving()
    {
        QFETCH(QString, edit);
        QFETCH(QString, column);
        QFETCH(QVariant, typed);
        QFETCH(QString, description);
        QFETCH(QVariant, expected);
        QFETCH(QString, message);
        editCompany(u"J"_s);
        // "antiga" goes into the description first, so the exit must visibly replace or empty it.
        if (!description.isEmpty())
            m_fx->empresa().fieldByName(description).setValue(u"antiga"_s);
        m_fx->empresa().fieldByName(column).setValue(typed);
        QCOMPARE(refusedOnLeaving(onRecordForm<tavro::widgets::DBEdit>(edit)), !message.isEmpty());
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        // Even a refused postal code stays in the row as typed. Only the exit refuses it.
        QCOMPARE(m_fx->empresa().fieldByName(column).value(), typed);
        if (!description.isEmpty())
            QCOMPARE(m_fx->empresa().fieldByName(description).value(), expected);
    }

    // F3 or the button opens the lookup; a chosen row sets the code and runs the exit,
    // a cancelled dialog changes nothing.
    void addressLookups_data()
    {
        // The cancelled row has an empty search, so the lookup is closed with Escape. Its state
        // "MS" and description "antiga" must then stay as they were before.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("byF3");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::newRow("state by F3") << u"E_UF"_s << true << u"goi"_s << u"UF"_s << u"GO"_s
                                     << u"DESCRICAO_UF"_s << u"Goiás"_s;
        QTest::newRow("country by its button")
            << u"E_CODIGO_PAIS"_s << false << u"paraguai"_s << u"CODIGO_PAIS"_s << u"5860"_s
            << u"NOME_PAIS"_s << u"Paraguai"_s;
        QTest::newRow("postal code searched by city")
            << u"E_CEP"_s << false << u"dourados"_s << u"CEP"_s << u"79826-110"_s << QString()
            << QString();
        QTest::newRow("cancelled") << u"E_UF"_s << true << QString() << u"UF"_s << u"MS"_s
                                   << u"DESCRICAO_UF"_s << u"antiga"_s;
    }

    void addressLookups()
    {
        QFETCH(QString, edit);
        QFETCH(bool, byF3);
        QFETCH(QString, search);
        QFETCH(QString, column);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, shown);
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
        const auto release = qScopeGuard([] {
            delete F_PesquisaGlobal2;
            F_PesquisaGlobal2 = nullptr;
        });
        // Company 2's state is set to "MS", so the cancelled row knows the code it must still
        // find.
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET UF = 'MS' WHERE CODIGO_EMPRESA = 2"_s);
        showList();
        QVERIFY(listed(2));
        QVariant chosen;
        QVariant described;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *) {
            if (!description.isEmpty())
                m_fx->empresa().fieldByName(description).setValue(u"antiga"_s);
            auto *codeEdit = onRecordForm<tavro::widgets::DBEdit>(edit);
            // Each edit has its own button: b_uf for the state, b_cep for the postal code, b_pais
            // for the country.
            auto *button = onRecordForm<QToolButton>(
                edit == u"E_UF"_s ? u"b_uf"_s : (edit == u"E_CEP"_s ? u"b_cep"_s : u"b_pais"_s));
            byF3 ? QTest::keyClick(codeEdit, Qt::Key_F3) : button->click();
            chosen = m_fx->empresa().fieldByName(column).value();
            if (!description.isEmpty())
                described = m_fx->empresa().fieldByName(description).value();
            m_fx->empresa().cancel();
            m_fx->recordForm()->close();
        });
        answers.add(u"F_PesquisaGlobal2"_s, [&](QWidget *dialog) {
            auto *grid = dialog->findChild<QWidget *>(u"DBGrid1"_s);
            // An empty search cancels straight away, without searching.
            if (search.isEmpty()) {
                QTest::keyClick(grid, Qt::Key_Escape);
                return;
            }
            auto *line = dialog->findChild<QLineEdit *>(u"Word_Search"_s);
            QTest::keyClicks(line, search);
            QTest::keyClick(line, Qt::Key_Return);
            // The first Return runs the search. The Return on the grid then takes the first row
            // found, and the code edit's exit refreshes the description.
            QTest::keyClick(grid, Qt::Key_Return);
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(chosen.toString(), code);
        if (!description.isEmpty())
            QCOMPARE(described.toString(), shown);
    }

    // Leaving a code edit of "Parâmetros Vendas" refreshes its description; the billing
    // commitment must be active and enabled for finance.
    void salesCodesOnLeaving_data()
    {
        // Message is the refusal the exit must show. An inactive commitment and an unknown one
        // give the same "Empenho Desativado!!" message. A commitment not enabled for finance gives
        // its own message. An empty commitment is not checked, and its description is emptied.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("message");
        const QString inactive = u"Empenho Desativado!!"_s;
        QTest::newRow("billing nature")
            << u"E_CODIGO_NATUREZA_FATURA"_s << u"CODIGO_NATUREZA_FATURA"_s << QVariant(1102)
            << u"DESCRICAO_FATURA"_s << QVariant(u"Compra para comercialização"_s) << QString();
        QTest::newRow("nature within the state")
            << u"E_NATUREZA_DENTRO_ESTADO"_s << u"NATUREZA_DENTRO_ESTADO"_s << QVariant(1101)
            << u"DESCRICAO_DENTRO_ESTADO"_s << QVariant(u"Compra para industrialização"_s)
            << QString();
        QTest::newRow("unknown nature out of the state empties it")
            << u"E_NATUREZA_FORA_ESTADO"_s << u"NATUREZA_FORA_ESTADO"_s << QVariant(9999)
            << u"DESCRICAO_FORA_ESTADO"_s << QVariant() << QString();
        QTest::newRow("empty export nature reads as 0")
            << u"E_NATUREZA_EXPORTACAO"_s << u"NATUREZA_EXPORTACAO"_s << QVariant()
            << u"DESCRICAO_EXPORTACAO"_s << QVariant() << QString();
        QTest::newRow("return write-off type")
            << u"E_CODIGO_TIPO_BAIXA_DEVOLUCAO"_s << u"CODIGO_TIPO_BAIXA_DEVOLUCAO"_s << QVariant(2)
            << u"DESCRICAO_BAIXA"_s << QVariant(u"Devolução de mercadoria"_s) << QString();
        QTest::newRow("active commitment")
            << u"E_EMPENHO_FATURA"_s << u"EMPENHO_FATURA"_s << QVariant(1102001)
            << u"DESCRICAO_EMPENHO"_s << QVariant(u"Clientes Nacionais - Faturamento"_s)
            << QString();
        QTest::newRow("inactive commitment")
            << u"E_EMPENHO_FATURA"_s << u"EMPENHO_FATURA"_s << QVariant(1102009)
            << u"DESCRICAO_EMPENHO"_s << QVariant(u"Clientes - Convênios"_s) << inactive;
        QTest::newRow("commitment not for finance")
            << u"E_EMPENHO_FATURA"_s << u"EMPENHO_FATURA"_s << QVariant(2101001)
            << u"DESCRICAO_EMPENHO"_s << QVariant(u"Fornecedores Nacionais"_s)
            << u"Empenho não ativado para Financeiro!!"_s;
        QTest::newRow("unknown commitment reads as inactive")
            << u"E_EMPENHO_FATURA"_s << u"EMPENHO_FATURA"_s << QVariant(777)
            << u"DESCRICAO_EMPENHO"_s << QVariant() << inactive;
        QTest::newRow("empty commitment is not checked")
            << u"E_EMPENHO_FATURA"_s << u"EMPENHO_FATURA"_s << QVariant() << u"DESCRICAO_EMPENHO"_s
            << QVariant() << QString();
    }

    void salesCodesOnLeaving()
    {
        QFETCH(QString, edit);
        QFETCH(QString, column);
        QFETCH(QVariant, typed);
        QFETCH(QString, description);
        QFETCH(QVariant, expected);
        QFETCH(QString, message);
        editCompany(u"J"_s);
        m_fx->empresa().fieldByName(description).setValue(u"antiga"_s);
        m_fx->empresa().fieldByName(column).setValue(typed);
        QCOMPARE(refusedOnLeaving(onRecordForm<tavro::widgets::DBEdit>(edit)), !message.isEmpty());
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        // Compared as text, because the field may read back a number of another type than the one
        // the row gave.
        QCOMPARE(m_fx->empresa().fieldByName(column).value().toString(), typed.toString());
        QCOMPARE(m_fx->empresa().fieldByName(description).value(), expected);
    }

    // F3 or the button opens the lookup of a sales code; a chosen row sets the code and
    // its description. Under the unified chart of accounts only commitments whose code is
    // a last-level account are offered.
    void salesLookups_data()
    {
        // Offered is how many rows the search finds. The commitment rows give no code and only
        // count offers: searching "clientes" finds 3 under own charts, but 2 under the unified
        // chart, where only last-level accounts count.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byF3");
        QTest::addColumn<int>("unified");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::newRow("billing nature by F3")
            << u"E_CODIGO_NATUREZA_FATURA"_s << u"b_natureza_fatura"_s << true << 0 << u"carne"_s
            << 1 << u"CODIGO_NATUREZA_FATURA"_s << u"5101.001"_s << u"DESCRICAO_FATURA"_s
            << u"Venda de produção - carne bovina resfriada"_s;
        QTest::newRow("export nature by its button")
            << u"E_NATUREZA_EXPORTACAO"_s << u"b_exportacao"_s << false << 0 << u"exporta"_s << 1
            << u"NATUREZA_EXPORTACAO"_s << u"7101"_s << u"DESCRICAO_EXPORTACAO"_s
            << u"Venda de produção do estabelecimento - exportação"_s;
        QTest::newRow("write-off type by F3")
            << u"E_CODIGO_TIPO_BAIXA_DEVOLUCAO"_s << u"b_baixa_devolucao"_s << true << 0
            << u"renegocia"_s << 1 << u"CODIGO_TIPO_BAIXA_DEVOLUCAO"_s << u"4"_s
            << u"DESCRICAO_BAIXA"_s << u"Renegociação"_s;
        QTest::newRow("commitment, own charts: active financial ones")
            << u"E_EMPENHO_FATURA"_s << u"b_empenho_fatura"_s << false << 0 << u"clientes"_s << 3
            << u"EMPENHO_FATURA"_s << QString() << u"DESCRICAO_EMPENHO"_s << QString();
        QTest::newRow("commitment, unified chart: last-level accounts only")
            << u"E_EMPENHO_FATURA"_s << u"b_empenho_fatura"_s << true << 1 << u"clientes"_s << 2
            << u"EMPENHO_FATURA"_s << QString() << u"DESCRICAO_EMPENHO"_s << QString();
        QTest::newRow("commitment without account, own charts")
            << u"E_EMPENHO_FATURA"_s << u"b_empenho_fatura"_s << false << 0 << u"prazo"_s << 1
            << u"EMPENHO_FATURA"_s << u"900001"_s << u"DESCRICAO_EMPENHO"_s
            << u"Vendas a prazo - crediário"_s;
    }

    // Runs the shared lookup helper on this slot's rows.
    void salesLookups() { chooseInLookup(); }

    // Leaving a code edit of "Conta Contábil" refreshes its description. The five accounts
    // are the active ones of company 2 or of company 1, which has it among its branches;
    // an unknown bank is emptied.
    void financialCodesOnLeaving_data()
    {
        // Account is a template: %1 is a SET clause and %2 an account key. For example,
        // account.arg("CODIGO_EMPRESA = 2").arg(55) moves key 55 to company 2. Where typed and
        // code differ, the exit empties an unknown bank or PEFIN nature.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariant>("expected");
        const QString account = u"UPDATE TAVRO_FIS.CONTA_CONTABIL SET %1"
                                " WHERE CODIGO_CONTA_CONTABIL = %2"_s;
        // The five account rows show what the description needs. An account of company 1, which
        // has company 2 among its branches, or of company 2 itself is described. An unrelated
        // company's account or an inactive one gets none. A parent account typed by hand is still
        // described.
        QTest::newRow("fine, account of the head office")
            << QString() << u"E_NUMERO_CONTA_MULTA"_s << QVariant(4201002) << QVariant(4201002)
            << u"DESCRICAO_MULTA"_s << QVariant(u"Multas Pagas"_s);
        QTest::newRow("daily interest, the company's own account")
            << account.arg(u"CODIGO_EMPRESA = 2"_s).arg(55) << u"E_NUMERO_CONTA_MORA"_s
            << QVariant(4201006) << QVariant(4201006) << u"DESCRICAO_MORA"_s
            << QVariant(u"Tarifas de Cobrança"_s);
        QTest::newRow("expense, account of an unrelated company")
            << account.arg(u"CODIGO_EMPRESA = 10"_s).arg(55) << u"E_NUMERO_CONTA_DESPESA"_s
            << QVariant(4201006) << QVariant(4201006) << u"DESCRICAO_DESPESA"_s << QVariant();
        QTest::newRow("rebate, inactive account")
            << account.arg(u"ATIVA = 0"_s).arg(53) << u"E_NUMERO_CONTA_ABATIMENTO"_s
            << QVariant(4201004) << QVariant(4201004) << u"DESCRICAO_ABATIMENTO"_s << QVariant();
        QTest::newRow("discount, account with children typed by hand")
            << QString() << u"E_NUMERO_CONTA_DESCONTO"_s << QVariant(42) << QVariant(42)
            << u"DESCRICAO_DESCONTO"_s << QVariant(u"DESPESAS FINANCEIRAS"_s);
        QTest::newRow("empty fine account reads as 0")
            << QString() << u"E_NUMERO_CONTA_MULTA"_s << QVariant() << QVariant()
            << u"DESCRICAO_MULTA"_s << QVariant();
        QTest::newRow("payment history")
            << QString() << u"E_CODIGO_HISTORICO"_s << QVariant(2) << QVariant(2)
            << u"DESCRICAO_HIST_PGTO"_s << QVariant(u"Pagamento a fornecedor"_s);
        QTest::newRow("unknown receipt history")
            << QString() << u"E_CODIGO_HISTORICO_RECEBIMENTO"_s << QVariant(99) << QVariant(99)
            << u"DESCRICAO_HIST_REC"_s << QVariant();
        QTest::newRow("payment currency")
            << QString() << u"E_CODIGO_INDICE"_s << QVariant(2) << QVariant(2)
            << u"DESCRICAO_INDICE"_s << QVariant(u"Dólar Americano"_s);
        QTest::newRow("bank") << QString() << u"E_CODIGO_BANCO"_s << QVariant(237) << QVariant(237)
                              << u"Nome do Banco"_s << QVariant(u"Banco Bradesco S.A."_s);
        QTest::newRow("unknown bank is emptied")
            << QString() << u"E_CODIGO_BANCO"_s << QVariant(999) << QVariant() << u"Nome do Banco"_s
            << QVariant();
        QTest::newRow("PEFIN nature")
            << QString() << u"E_NATUREZA_OPERACAO_PEFIN"_s << QVariant(u"DP"_s) << QVariant(u"DP"_s)
            << u"DESCRICAO_NATUREZA_PEFIN"_s << QVariant(u"Duplicata"_s);
        QTest::newRow("unknown PEFIN nature is emptied")
            << QString() << u"E_NATUREZA_OPERACAO_PEFIN"_s << QVariant(u"ZZ"_s) << QVariant()
            << u"DESCRICAO_NATUREZA_PEFIN"_s << QVariant();
    }

    // Runs the shared leave-and-check helper on this slot's rows.
    void financialCodesOnLeaving() { leaveCodeEdit(); }

    // The accounts of "Contabilidade" show the first account with the number, whatever
    // its company, state or level; the ISS tax types their table's description.
    void taxCodesOnLeaving_data()
    {
        // Unlike the financial accounts, these accounts are described whatever their company,
        // state or level. An unknown account or tax type keeps its typed code but gets no
        // description.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("INSS") << QString() << u"E_CONTA_INSS"_s << QVariant(2102001)
                              << QVariant(2102001) << u"DESCRICAO_INSS"_s
                              << QVariant(u"INSS a Recolher"_s);
        QTest::newRow("COFINS, account of an unrelated company")
            << u"UPDATE TAVRO_FIS.CONTA_CONTABIL SET CODIGO_EMPRESA = 10"
               " WHERE CODIGO_CONTA_CONTABIL = 55"_s
            << u"E_CONTA_CONFINS"_s << QVariant(4201006) << QVariant(4201006)
            << u"DESCRICAO_CONFINS"_s << QVariant(u"Tarifas de Cobrança"_s);
        QTest::newRow("IRRF, inactive account")
            << QString() << u"E_CONTA_IRRF"_s << QVariant(2102008) << QVariant(2102008)
            << u"DESCRICAO_IRRF"_s << QVariant(u"ISS a Recolher"_s);
        QTest::newRow("PIS, account with children")
            << QString() << u"E_CONTA_PIS"_s << QVariant(42) << QVariant(42) << u"DESCRICAO_PIS"_s
            << QVariant(u"DESPESAS FINANCEIRAS"_s);
        QTest::newRow("unknown ICMS account empties it")
            << QString() << u"E_CONTA_ICMS"_s << QVariant(999) << QVariant(999)
            << u"DESCRICAO_ICMS"_s << QVariant();
        QTest::newRow("empty FUNRURAL account reads as 0")
            << QString() << u"E_CONTA_FUNRURAL"_s << QVariant() << QVariant()
            << u"DESCRICAO_FUNRURAL"_s << QVariant();
        QTest::newRow("ISS tax type")
            << QString() << u"E_CODIGO_TIPO_IMPOSTO_ISS"_s << QVariant(6) << QVariant(6)
            << u"DESC_TIPO_IMPOSTO_ISS"_s << QVariant(u"ISS"_s);
        QTest::newRow("unknown withheld ISS tax type empties it")
            << QString() << u"E_CODIGO_TIPO_IMPOSTO_ISS_RETIDO"_s << QVariant(99) << QVariant(99)
            << u"DESC_TIPO_IMPOSTO_ISS_RETIDO"_s << QVariant();
    }

    // Runs the shared leave-and-check helper on this slot's rows.
    void taxCodesOnLeaving() { leaveCodeEdit(); }

    // The accounts of "Contabilidade" are looked up among all accounts, inactive and
    // parent ones too; the tax types in the order of their descriptions.
    void taxLookups_data()
    {
        // The counts show what the accounting lookups offer: "inss" finds 2 rows across companies,
        // and "despesas financeiras" finds 2 including the parent account 42. Inactive accounts
        // are offered too. The ISS types are listed in the order of their descriptions.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byF3");
        QTest::addColumn<int>("unified");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::newRow("INSS by F3, accounts of every company")
            << u"E_CONTA_INSS"_s << u"b_inss"_s << true << 0 << u"inss"_s << 2 << u"CONTA_INSS"_s
            << u"2102001"_s << u"DESCRICAO_INSS"_s << u"INSS a Recolher"_s;
        QTest::newRow("PIS by its button, parent accounts offered")
            << u"E_CONTA_PIS"_s << u"b_pis"_s << false << 0 << u"despesas financeiras"_s << 2
            << u"CONTA_PIS"_s << u"42"_s << u"DESCRICAO_PIS"_s << u"DESPESAS FINANCEIRAS"_s;
        QTest::newRow("IRRF by F3, inactive accounts offered")
            << u"E_CONTA_IRRF"_s << u"b_irrf"_s << true << 0 << u"iss a"_s << 1 << u"CONTA_IRRF"_s
            << u"2102008"_s << u"DESCRICAO_IRRF"_s << u"ISS a Recolher"_s;
        QTest::newRow("COFINS by its button")
            << u"E_CONTA_CONFINS"_s << u"b_cofins"_s << false << 0 << u"cofins a rec"_s << 3
            << u"CONTA_CONFINS"_s << u"1103003"_s << u"DESCRICAO_CONFINS"_s
            << u"COFINS a Recuperar"_s;
        QTest::newRow("ICMS by F3")
            << u"E_CONTA_ICMS"_s << u"b_icms"_s << true << 0 << u"icms a recolher"_s << 2
            << u"CONTA_ICMS"_s << u"2102005"_s << u"DESCRICAO_ICMS"_s << u"ICMS a Recolher"_s;
        QTest::newRow("FUNRURAL by its button")
            << u"E_CONTA_FUNRURAL"_s << u"b_funrural"_s << false << 0 << u"funrural"_s << 2
            << u"CONTA_FUNRURAL"_s << u"2102006"_s << u"DESCRICAO_FUNRURAL"_s
            << u"FUNRURAL a Recolher"_s;
        QTest::newRow("ISS tax type by F3, ordered by description")
            << u"E_CODIGO_TIPO_IMPOSTO_ISS"_s << u"b_tipo_imposto_iss"_s << true << 0 << u"iss"_s
            << 2 << u"CODIGO_TIPO_IMPOSTO_ISS"_s << u"6"_s << u"DESC_TIPO_IMPOSTO_ISS"_s
            << u"ISS"_s;
        QTest::newRow("withheld ISS tax type by its button")
            << u"E_CODIGO_TIPO_IMPOSTO_ISS_RETIDO"_s << u"b_tipo_imposto_iss_retido"_s << false << 0
            << u"retido"_s << 1 << u"CODIGO_TIPO_IMPOSTO_ISS_RETIDO"_s << u"7"_s
            << u"DESC_TIPO_IMPOSTO_ISS_RETIDO"_s << u"ISS retido na fonte"_s;
    }

    // Runs the shared lookup helper on this slot's rows.
    void taxLookups() { chooseInLookup(); }

    // Every page of the record form stays usable on a 1366 x 768 screen: the window never
    // needs more than the work area, and what does not fit scrolls instead of being cut.
    void fitsA1366By768Screen()
    {
        // The screen less a task bar and the window's title bar.
        const QSize workArea(1366, 768 - 40 - 30);
        // The work area is 1366 x 698: 768 less 40 for a task bar and 30 for the title bar.
        showList();
        QVERIFY(listed(2));
        QSize minimum;
        QSize shown;
        QStringList cut;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            // After the resize, the form must report a minimum size hint within the work area and
            // take the full work area as its size.
            window->resize(workArea);
            minimum = window->minimumSizeHint();
            shown = window->size();
            const auto pageControls = window->findChildren<QTabWidget *>();
            for (QTabWidget *pages : pageControls) {
                for (int i = 0; i < pages->count(); ++i) {
                    // Each tab is made current and the posted events are sent, so the page's
                    // layout settles before any geometry is read.
                    pages->setCurrentIndex(i);
                    QCoreApplication::sendPostedEvents();
                    const auto controls = pages->widget(i)->findChildren<QWidget *>();
                    for (QWidget *control : controls) {
                        // Controls hidden on that page and controls inside a scroll area are
                        // skipped. Only what is laid out directly in the window must fit.
                        if (!control->isVisibleTo(window) || scrolls(control, window))
                            continue;
                        // The control's rectangle is mapped to window coordinates. Any part
                        // outside the window counts as cut off.
                        const QRect area(control->mapTo(window, QPoint()), control->size());
                        if (!window->rect().contains(area))
                            cut << control->objectName();
                    }
                }
            }
            m_fx->empresa().cancel();
            window->close();
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        QVERIFY2(minimum.width() <= workArea.width() && minimum.height() <= workArea.height(),
                 qPrintable(u"%1 x %2"_s.arg(minimum.width()).arg(minimum.height())));
        QCOMPARE(shown, workArea);
        QCOMPARE(cut, QStringList());
    }

    // The account lookups offer only active last-level accounts of the company or of its
    // head office; the other codes list their whole table.
    void financialLookups_data()
    {
        // The account lookups offer only active last-level accounts of the company or its head
        // office. Searching "despesas financeiras" in the discount account therefore finds 0 rows.
        // The fine account finds 2 and only counts them, while the other rows take the single row
        // found.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byF3");
        QTest::addColumn<int>("unified");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fine account by F3, head office's leaves only")
            << u"E_NUMERO_CONTA_MULTA"_s << u"b_multa"_s << true << 0 << u"multas"_s << 2
            << u"NUMERO_CONTA_MULTA"_s << QString() << u"DESCRICAO_MULTA"_s << QString();
        QTest::newRow("expense account by its button")
            << u"E_NUMERO_CONTA_DESPESA"_s << u"b_despesa"_s << false << 0 << u"tarifas"_s << 1
            << u"NUMERO_CONTA_DESPESA"_s << u"4201006"_s << u"DESCRICAO_DESPESA"_s
            << u"Tarifas de Cobrança"_s;
        QTest::newRow("parent accounts are not offered")
            << u"E_NUMERO_CONTA_DESCONTO"_s << u"b_desconto"_s << true << 0
            << u"despesas financeiras"_s << 0 << u"NUMERO_CONTA_DESCONTO"_s << QString()
            << u"DESCRICAO_DESCONTO"_s << QString();
        QTest::newRow("receipt history by F3")
            << u"E_CODIGO_HISTORICO_RECEBIMENTO"_s << u"b_hist_rec"_s << true << 0 << u"pix"_s << 1
            << u"CODIGO_HISTORICO_RECEBIMENTO"_s << u"7"_s << u"DESCRICAO_HIST_REC"_s
            << u"Recebimento via PIX"_s;
        QTest::newRow("currency by its button")
            << u"E_CODIGO_INDICE"_s << u"b_indice"_s << false << 0 << u"euro"_s << 1
            << u"CODIGO_INDICE"_s << u"3"_s << u"DESCRICAO_INDICE"_s << u"Euro"_s;
        QTest::newRow("bank by its button")
            << u"E_CODIGO_BANCO"_s << u"b_banco"_s << false << 0 << u"caixa"_s << 1
            << u"CODIGO_BANCO"_s << u"104"_s << u"Nome do Banco"_s << u"Caixa Econômica Federal"_s;
        QTest::newRow("PEFIN nature by F3")
            << u"E_NATUREZA_OPERACAO_PEFIN"_s << u"b_natureza_pefin"_s << true << 0 << u"aluguel"_s
            << 1 << u"NATUREZA_OPERACAO_PEFIN"_s << u"AL"_s << u"DESCRICAO_NATUREZA_PEFIN"_s
            << u"Aluguel"_s;
    }

    // Runs the shared lookup helper on this slot's rows.
    void financialLookups() { chooseInLookup(); }

    // The bank is looked up only through its button: F3 in its edit opens nothing.
    void bankHasNoF3()
    {
        // The lookup dialog must exist, or the button's own click could not open it. The guard
        // deletes it on every way out.
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
        const auto release = qScopeGuard([] {
            delete F_PesquisaGlobal2;
            F_PesquisaGlobal2 = nullptr;
        });
        editCompany(u"J"_s);
        bool opened = false;
        ModalAnswers answers;
        answers.add(u"F_PesquisaGlobal2"_s, [&](QWidget *dialog) {
            opened = true;
            QTest::keyClick(dialog->findChild<QWidget *>(u"DBGrid1"_s), Qt::Key_Escape);
        });
        // F3 in the bank edit must open nothing. The button then must open it, and the handler
        // closes it with Escape.
        QTest::keyClick(onRecordForm<tavro::widgets::DBEdit>(u"E_CODIGO_BANCO"_s), Qt::Key_F3);
        QVERIFY(!opened);
        onRecordForm<QToolButton>(u"b_banco"_s)->click();
        QVERIFY(opened);
    }

    // The two fixed lists of "Dados" show the stored key's description and store the
    // key of the row chosen.
    void fixedLists_data()
    {
        // Stored is the key put in the column, and shown is the text the list must display for it,
        // which is empty when the key is not in the list. Choice is the item picked, and key what
        // must be stored for it.
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QVariant>("key");
        QTest::newRow("activity") << u"E_RAMO_ATIVIDADE"_s << u"RAMO_ATIVIDADE"_s
                                  << QVariant(u"FRIG"_s) << u"FRIGORIFICO"_s << u"SABAO"_s
                                  << QVariant(u"SOAP"_s);
        QTest::newRow("activity not in the list")
            << u"E_RAMO_ATIVIDADE"_s << u"RAMO_ATIVIDADE"_s << QVariant(u"XXXX"_s) << QString()
            << u"TRANSPORTADORA"_s << QVariant(u"TRAN"_s);
        QTest::newRow("SERASA publication day")
            << u"E_PUBLICACAO_CONCILIA_SERASA"_s << u"PUBLICACAO_CONCILIA_SERASA"_s << QVariant(2)
            << u"2º Sábado do Mês"_s << u"3º Sábado do Mês"_s << QVariant(3);
        QTest::newRow("tax regime")
            << u"E_REGIME_TRIBUTARIO"_s << u"REGIME_TRIBUTARIO"_s << QVariant(1)
            << u"1 - Simples Nacional"_s << u"3 - Regime Normal"_s << QVariant(3);
    }

    void fixedLists()
    {
        QFETCH(QString, combo);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QString, choice);
        QFETCH(QVariant, key);
        showList();
        QVERIFY(listed(2));
        QString before;
        QVariant after;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *) {
            auto *list = onRecordForm<tavro::widgets::DBLookupComboBox>(combo);
            // The key is set while the form is open, so the lookup list shows the description that
            // belongs to it.
            m_fx->empresa().fieldByName(column).setValue(stored);
            before = list->currentText();
            const int index = list->findText(choice);
            list->setCurrentIndex(index);
            // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal
            // is emitted by hand to run the code that stores the key.
            emit list->activated(index);
            after = m_fx->empresa().fieldByName(column).value();
            m_fx->empresa().cancel();
            m_fx->recordForm()->close();
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(before, shown);
        QCOMPARE(after.toString(), key.toString());
    }

    // Shows the list with the unified flag from the row and reads the commitment label on the
    // opened form. The form is then cancelled and closed.
    void billingCommitmentCaption()
    {
        QFETCH(int, unified);
        QFETCH(QString, caption);
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET PLANO_CONTAS_UNIFICADO = %1"_s.arg(unified));
        showList();
        QVERIFY(listed(2));
        QString seen;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            seen = window->findChild<QLabel *>(u"L_EMPENHO_FATURA"_s)->text();
            m_fx->empresa().cancel();
            window->close();
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(seen, caption);
    }
    // Each plain control of the parameter pages edits its own company column.
    void parameterPageColumns_data()
    {
        // Page is the tab title the control must sit on. Before is the value set first, with empty
        // meaning NULL. Typed is the text entered or the radio or combo item chosen, and is empty
        // for check boxes, which are clicked. Stored is the field's text afterwards, with a
        // decimal comma, which becomes a dot when read back from the database.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString agricultural = u"Parâmetros Agrícolas"_s;
        const QString materials = u"Parâmetros Materiais"_s;
        const QString financial = u"Parâmetros Financeiros"_s;
        const QString fiscal = u"Parâmetros Contábeis/Fiscais"_s;
        QTest::newRow("daily interest rate")
            << financial << u"E_TAXA"_s << u"TAXA"_s << u"0"_s << u"2,5"_s << u"2,5"_s;
        QTest::newRow("ISS percentage") << financial << u"E_PERCENTUAL_ISS"_s << u"PERCENTUAL_ISS"_s
                                        << u"0"_s << u"5"_s << u"5"_s;
        QTest::newRow("bank branch") << financial << u"E_AGENCIA"_s << u"AGENCIA"_s << QString()
                                     << u"0123-4"_s << u"0123-4"_s;
        QTest::newRow("current account")
            << financial << u"E_CONTA_CORRENTE"_s << u"CONTA_CORRENTE"_s << QString()
            << u"45678-9"_s << u"45678-9"_s;
        QTest::newRow("DAF account")
            << financial << u"E_CODIGO_CONTA_CONTABIL_DAF"_s << u"CODIGO_CONTA_CONTABIL_DAF"_s
            << QString() << u"2102011"_s << u"2102011"_s;
        QTest::newRow("time-price index on the financial page")
            << financial << u"E_INDICE_PRECO_PRAZO"_s << u"INDICE_PRECO_PRAZO"_s << u"0"_s
            << u"1,8"_s << u"1,8"_s;
        QTest::newRow("takes part in credit and collection, unchecked")
            << financial << u"DBCheckParticipaCreditoCobranca"_s << u"PARTICIPA_CREDITO_COBRANCA"_s
            << u"1"_s << QString() << u"0"_s;
        QTest::newRow("CISP member number")
            << financial << u"E_NUMERO_ASSOCIADO_CISP"_s << u"NUMERO_ASSOCIADO_CISP"_s << QString()
            << u"00412"_s << u"00412"_s;
        QTest::newRow("SERASA frequency, fortnightly")
            << financial << u"DBRadioPeriodicidadeSerasa"_s << u"PERIODICIDADE_REMESSA_SERASA"_s
            << u"M"_s << u"Quinzenal"_s << u"Q"_s;
        QTest::newRow("days for the reconciliation return")
            << financial << u"E_DIAS_CONCILIA_SERASA"_s << u"DIAS_CONCILIA_SERASA"_s << u"10"_s
            << u"15"_s << u"15"_s;
        QTest::newRow("uses sales representatives")
            << financial << u"DBCheckUtilizaRepresentante"_s << u"UTILIZA_REPRESENTANTE"_s << u"0"_s
            << QString() << u"1"_s;
        QTest::newRow("load") << agricultural << u"E_PARAMETROS_CARGA"_s << u"PARAMETROS_CARGA"_s
                              << u"10"_s << u"32"_s << u"32"_s;
        QTest::newRow("economic activity") << agricultural << u"E_CAE"_s << u"CAE"_s << QString()
                                           << u"1051-1/00"_s << u"1051-1/00"_s;
        QTest::newRow("CAT ordinance") << agricultural << u"E_PORTARIA_CAT"_s << u"PORTARIA_CAT"_s
                                       << QString() << u"CAT 17"_s << u"CAT 17"_s;
        QTest::newRow("ordinance year")
            << agricultural << u"E_ANO_PORTARIA_CAT"_s << u"ANO_PORTARIA_CAT"_s << QString()
            << u"2019"_s << u"2019"_s;
        QTest::newRow("inspection service")
            << agricultural << u"E_SIF"_s << u"SIF"_s << u"1234"_s << u"4507"_s << u"4507"_s;
        // The thousands dot is dropped when the field takes the value, so "12.500,75" becomes
        // "12500,75" and is read back from the database as 12500.75.
        QTest::newRow("purchase limit, Brazilian separators")
            << materials << u"E_LIMITE_COMPRA_SIMPLES"_s << u"LIMITE_COMPRA_SIMPLES"_s << u"0"_s
            << u"12.500,75"_s << u"12500,75"_s;
        QTest::newRow("time-price index, the column shared with the financial page")
            << materials << u"E_INDICE_PRECO_PRAZO_Materiais"_s << u"INDICE_PRECO_PRAZO"_s << u"0"_s
            << u"1,35"_s << u"1,35"_s;
        QTest::newRow("direct stock purchase checked")
            << materials << u"DBCheckPermitirDiretaEstoque"_s << u"PERMITIR_DIRETA_ESTOQUE"_s
            << u"0"_s << QString() << u"1"_s;
        QTest::newRow("direct stock purchase unchecked")
            << materials << u"DBCheckPermitirDiretaEstoque"_s << u"PERMITIR_DIRETA_ESTOQUE"_s
            << u"1"_s << QString() << u"0"_s;
        QTest::newRow("FGTS code") << fiscal << u"E_CODIGO_FGTS"_s << u"CODIGO_FGTS"_s << QString()
                                   << u"115"_s << u"115"_s;
        QTest::newRow("CNAE") << fiscal << u"E_CNAE"_s << u"CNAE"_s << QString() << u"1011201"_s
                              << u"1011201"_s;
        QTest::newRow("IPI levied")
            << fiscal << u"Chk_INCIDE_IPI"_s << u"INCIDE_IPI"_s << u"0"_s << QString() << u"1"_s;
        QTest::newRow("ISS on the invoice total")
            << fiscal << u"Chk_INCIDE_ISS"_s << u"INCIDE_ISS"_s << u"0"_s << QString() << u"1"_s;
        QTest::newRow("ICMS deducted from the PIS base")
            << fiscal << u"Chk_DEDUZ_ICMS_PIS"_s << u"DEDUZ_ICMS_PIS"_s << u"0"_s << QString()
            << u"1"_s;
        QTest::newRow("ICMS deducted from the COFINS base")
            << fiscal << u"Chk_DEDUZ_ICMS_COFINS"_s << u"DEDUZ_ICMS_COFINS"_s << u"0"_s << QString()
            << u"1"_s;
        QTest::newRow("CIF freight in the exit register")
            << fiscal << u"Chk_INCLUIR_FRETE_CIF_REG_SAIDA"_s << u"INCLUIR_FRETE_CIF_REG_SAIDA"_s
            << u"0"_s << QString() << u"1"_s;
        QTest::newRow("large company, unchecked")
            << fiscal << u"Chk_EMPRESA_GRANDE_PORTE"_s << u"EMPRESA_GRANDE_PORTE"_s << u"1"_s
            << QString() << u"0"_s;
        QTest::newRow("FECP deducted from the PIS base")
            << fiscal << u"Chk_DEDUZ_FECP_BASE_PIS"_s << u"DEDUZ_FECP_BASE_PIS"_s << u"0"_s
            << QString() << u"1"_s;
        QTest::newRow("FECP deducted from the COFINS base")
            << fiscal << u"Chk_DEDUZ_FECP_BASE_COFINS"_s << u"DEDUZ_FECP_BASE_COFINS"_s << u"0"_s
            << QString() << u"1"_s;
        QTest::newRow("NOVA GIA version")
            << fiscal << u"E_VERSAO_FRONT_END"_s << u"VERSAO_FRONT_END"_s << QString() << u"4.0.3"_s
            << u"4.0.3"_s;
        QTest::newRow("pre-formatted layout version")
            << fiscal << u"E_VERSAO_PREF"_s << u"VERSAO_PREF"_s << QString() << u"0210"_s
            << u"0210"_s;
        QTest::newRow("regular bookkeeping, no")
            << fiscal << u"Rdg_ESCRITA_CONTABIL_REGULAR"_s << u"ESCRITA_CONTABIL_REGULAR"_s
            << u"S"_s << u"Não"_s << u"N"_s;
        QTest::newRow("taxpayer kind, rural producer")
            << fiscal << u"Rdg_TIPO_CONTRIBUINTE"_s << u"TIPO_CONTRIBUINTE"_s << u"1"_s
            << u"2 - Produtor Rural"_s << u"2"_s;
        QTest::newRow("SEFAZ date") << fiscal << u"E_DATA_SEFAZ"_s << u"DATA_SEFAZ"_s << QString()
                                    << u"15/03/2021"_s << u"15/03/2021"_s;
        QTest::newRow("JUCEMAT date") << fiscal << u"E_DATA_JUCEMAT"_s << u"DATA_JUCEMAT"_s
                                      << QString() << u"01/12/2020"_s << u"01/12/2020"_s;
        QTest::newRow("Prosoft entry code")
            << fiscal << u"E_COD_CONTABIL_CLASSIF_ENTRADA"_s << u"COD_CONTABIL_CLASSIF_ENTRADA"_s
            << QString() << u"1.01.001"_s << u"1.01.001"_s;
        QTest::newRow("Prosoft exit code")
            << fiscal << u"E_COD_CONTABIL_CLASSIF_SAIDA"_s << u"COD_CONTABIL_CLASSIF_SAIDA"_s
            << QString() << u"3.01.002"_s << u"3.01.002"_s;
        QTest::newRow("Prosoft fields shown")
            << fiscal << u"Chk_VISUALIZA_DADOS_PROSOFT"_s << u"VISUALIZA_DADOS_PROSOFT"_s << u"0"_s
            << QString() << u"1"_s;
        QTest::newRow("Fundersul rate")
            << fiscal << u"E_ALIQUOTA_FUNDERSUL"_s << u"ALIQUOTA_FUNDERSUL"_s << u"0"_s << u"1,5"_s
            << u"1,5"_s;
        QTest::newRow("Fundersul payable title")
            << fiscal << u"Chk_GERAR_TITULO_PAGAR_FUNDERSUL"_s << u"GERAR_TITULO_PAGAR_FUNDERSUL"_s
            << u"0"_s << QString() << u"1"_s;
        QTest::newRow("Fundersul local company")
            << fiscal << u"DBEdit85"_s << u"EMPRESA_LOCAL_FUNDERSUL"_s << QString() << u"1"_s
            << u"1"_s;
        QTest::newRow("Fundersul cost object")
            << fiscal << u"DBEdit86"_s << u"OBJETO_CUSTO_FUNDERSUL"_s << QString() << u"2"_s
            << u"2"_s;
        QTest::newRow("Fundersul supplier") << fiscal << u"DBEdit87"_s << u"FORNECEDOR_FUNDERSUL"_s
                                            << QString() << u"1"_s << u"1"_s;
        QTest::newRow("Fundersul ICMS history")
            << fiscal << u"DBEdit88"_s << u"ID_HISTORICO_ICMS"_s << QString() << u"2"_s << u"2"_s;
        QTest::newRow("cumulative regime")
            << fiscal << u"rdgIncidenciaTributaria"_s << u"INCIDENCIA_TRIB_PIS_COFINS"_s << u"1"_s
            << u"Regime Cumulativo"_s << u"2"_s;
        QTest::newRow("presumed credit adjustment method")
            << fiscal << u"cbxUtilizarMetodos"_s << u"UTILIZA_METODO_AJUS_PRESUMIDO"_s << u"0"_s
            << QString() << u"1"_s;
        QTest::newRow("method A PIS rate")
            << fiscal << u"E_METODO_AJUS_ALIQUOTA_PIS_A"_s << u"METODO_AJUS_ALIQUOTA_PIS_A"_s
            << u"0"_s << u"0,65"_s << u"0,65"_s;
        QTest::newRow("method A COFINS rate")
            << fiscal << u"E_METODO_AJUS_ALIQUOTA_COFINS_A"_s << u"METODO_AJUS_ALIQUOTA_COFINS_A"_s
            << u"0"_s << u"3"_s << u"3"_s;
        QTest::newRow("method B PIS rate")
            << fiscal << u"E_METODO_AJUS_ALIQUOTA_PIS_B"_s << u"METODO_AJUS_ALIQUOTA_PIS_B"_s
            << u"0"_s << u"1,2375"_s << u"1,2375"_s;
        QTest::newRow("method B COFINS rate")
            << fiscal << u"E_METODO_AJUS_ALIQUOTA_COFINS_B"_s << u"METODO_AJUS_ALIQUOTA_COFINS_B"_s
            << u"0"_s << u"5,7"_s << u"5,7"_s;
        QTest::newRow("method C PIS rate")
            << fiscal << u"E_METODO_AJUS_ALIQUOTA_PIS_C"_s << u"METODO_AJUS_ALIQUOTA_PIS_C"_s
            << u"0"_s << u"0,99"_s << u"0,99"_s;
        QTest::newRow("method C COFINS rate")
            << fiscal << u"E_METODO_AJUS_ALIQUOTA_COFINS_C"_s << u"METODO_AJUS_ALIQUOTA_COFINS_C"_s
            << u"0"_s << u"4,56"_s << u"4,56"_s;
        QTest::newRow("adjustments posted automatically")
            << fiscal << u"cbxLancaAutomatico"_s << u"METODO_AJUS_LANC_AUTOMATICO"_s << u"0"_s
            << QString() << u"1"_s;
        QTest::newRow("adjustment reason MI")
            << fiscal << u"E_METODO_AJUS_MOTIVO_MI"_s << u"METODO_AJUS_MOTIVO_MI"_s << QString()
            << u"Presumido MI 01"_s << u"Presumido MI 01"_s;
        QTest::newRow("adjustment reason EX")
            << fiscal << u"E_METODO_AJUS_MOTIVO_EX"_s << u"METODO_AJUS_MOTIVO_EX"_s << QString()
            << u"Exportacao EX 02"_s << u"Exportacao EX 02"_s;
        QTest::newRow("automatic PIS rate")
            << fiscal << u"E_METODO_AJUST_ALIQ_PIS_AUT"_s << u"METODO_AJUST_ALIQ_PIS_AUT"_s
            << u"0"_s << u"0,5"_s << u"0,5"_s;
        QTest::newRow("automatic COFINS rate")
            << fiscal << u"E_METODO_AJUST_ALIQ_COFINS_AUT"_s << u"METODO_AJUST_ALIQ_COFINS_AUT"_s
            << u"0"_s << u"2,4"_s << u"2,4"_s;
        QTest::newRow("EFD profile")
            << fiscal << u"E_PERFIL_EFD"_s << u"PERFIL_EFD"_s << u"A"_s << u"B"_s << u"B"_s;
        QTest::newRow("block 1010")
            << fiscal << u"Chk_GERA_BLOCO_1010_EFD_FISCAL"_s << u"GERA_BLOCO_1010_EFD_FISCAL"_s
            << u"0"_s << QString() << u"1"_s;
        QTest::newRow("block 1400") << fiscal << u"Chk_GERA_BLOCO_1400"_s << u"GERA_BLOCO_1400"_s
                                    << u"0"_s << QString() << u"1"_s;
        QTest::newRow("block K start date")
            << fiscal << u"E_DATA_VIGENCIA_BLOCO_K"_s << u"DATA_VIGENCIA_BLOCO_K"_s << QString()
            << u"01/01/2022"_s << u"01/01/2022"_s;
        QTest::newRow("register 1601") << fiscal << u"chkRegistro1601"_s << u"GERAR_REGISTRO_1601"_s
                                       << u"0"_s << QString() << u"1"_s;
        QTest::newRow("manual bank movements")
            << fiscal << u"Chk_MOV_MANUAIS_1601"_s << u"MOV_MANUAIS_1601"_s << u"0"_s << QString()
            << u"1"_s;
        // Clicking this box leaves the column at 0.
        QTest::newRow("receivables cannot be changed by the user")
            << fiscal << u"Chk_MOV_RECEBER_1601"_s << u"MOV_RECEBER_1601"_s << u"0"_s << QString()
            << u"0"_s;
        QTest::newRow("counterpart movements")
            << fiscal << u"Chk_MOV_CONTRA_PARTIDA_1601"_s << u"MOV_CONTRA_PARTIDA_1601"_s << u"0"_s
            << QString() << u"1"_s;
        QTest::newRow("bank statement movements")
            << fiscal << u"Chk_MOV_EXTRATO_1601"_s << u"MOV_EXTRATO_1601"_s << u"0"_s << QString()
            << u"1"_s;
        QTest::newRow("register C197") << fiscal << u"chkRegistroC197"_s << u"GERAR_REGISTRO_C197"_s
                                       << u"0"_s << QString() << u"1"_s;
        QTest::newRow("C197 differential in other amounts")
            << fiscal << u"Rdg_CONS_DIF_ALIQUOTA_C197"_s << u"CONS_DIF_ALIQUOTA_C197"_s << u"I"_s
            << u"Em Outras"_s << u"O"_s;
        QTest::newRow("register D197") << fiscal << u"chkRegistroD197"_s << u"GERAR_REGISTRO_D197"_s
                                       << u"0"_s << QString() << u"1"_s;
        QTest::newRow("D197 differential in ICMS")
            << fiscal << u"Rdg_CONS_DIF_ALIQUOTA_D197"_s << u"CONS_DIF_ALIQUOTA_D197"_s << u"O"_s
            << u"Em ICMS"_s << u"I"_s;
        QTest::newRow("automatic E110 adjustment")
            << fiscal << u"CkB_GeraAjusteDifalE110"_s << u"GERA_AJUSTE_DIFAL_E110"_s << u"0"_s
            << QString() << u"1"_s;
        QTest::newRow("E110 other credits")
            << fiscal << u"Chk_GERA_OUTROS_CRED_DIFAL_E110"_s << u"GERA_OUTROS_CRED_DIFAL_E110"_s
            << u"0"_s << QString() << u"1"_s;
        QTest::newRow("E110 other credits as interstate ICMS")
            << fiscal << u"Rdg_OUTROS_CREDITOS_DIFAL"_s << u"OUTROS_CREDITOS_DIFAL"_s << u"D"_s
            << u"ICMS Interestadual"_s << u"I"_s;
        QTest::newRow("E110 other debits")
            << fiscal << u"Chk_GERA_OUTROS_DEB_DIFAL_E110"_s << u"GERA_OUTROS_DEB_DIFAL_E110"_s
            << u"0"_s << QString() << u"1"_s;
        QTest::newRow("E110 extra assessment")
            << fiscal << u"Chk_GERA_EXTRA_APURACAO_DIFAL_E110"_s
            << u"GERA_EXTRA_APURACAO_DIFAL_E110"_s << u"0"_s << QString() << u"1"_s;
        QTest::newRow("register E116")
            << fiscal << u"Chk_GERA_REGISTRO_E116_DIFAL"_s << u"GERA_REGISTRO_E116_DIFAL"_s
            << u"0"_s << QString() << u"1"_s;
        // The two CAT 66 adjustment codes are stored in upper case: "sp020720" is kept as
        // "SP020720".
        QTest::newRow("CAT 66 exempt adjustment code in capitals")
            << fiscal << u"E_COD_AJUSTE_ISENTAS_OUT_PCAT66"_s << u"COD_AJUSTE_ISENTAS_OUT_PCAT66"_s
            << QString() << u"sp020720"_s << u"SP020720"_s;
        QTest::newRow("CAT 66 substituted adjustment code in capitals")
            << fiscal << u"E_COD_AJUSTE_ICMS_ST_PCAT66"_s << u"COD_AJUSTE_ICMS_ST_PCAT66"_s
            << QString() << u"sp10090719"_s << u"SP10090719"_s;
        QTest::newRow("Fundepec credit")
            << fiscal << u"E_NUMERO_INSCRICAO_FUNDEPEC"_s << u"NUMERO_INSCRICAO_FUNDEPEC"_s
            << QString() << u"52.123"_s << u"52.123"_s;
        QTest::newRow("fiscal benefit code required")
            << fiscal << u"ckb_beneficioFiscal"_s << u"EXIGE_BENEFICIO_FISCAL_ICMS"_s << u"0"_s
            << QString() << u"1"_s;
    }

    // Gives the companions that the save rules require of a switch turned on a value,
    // where they have none, leaving the column under test as it is.
    void satisfySaveRules(const QString &tested)
    {
        // A switch counts as on only when its value is exactly 1.
        tavro::db::Query &q = m_fx->empresa();
        const auto on = [&q](const char *name) {
            return q.fieldByName(QString::fromLatin1(name)).asFloat() == 1;
        };
        // How emptiness is judged depends on the type of the value given. A text counts as empty
        // when it trims to nothing, a number when it is 0. The column under test is never touched,
        // so its value reaches the save as the control left it.
        const auto fill = [&](const char *name, const QVariant &value) {
            tavro::db::Field &field = q.fieldByName(QString::fromLatin1(name));
            const bool empty = value.typeId() == QMetaType::QString
                                   ? field.asString().trimmed().isEmpty()
                                   : field.asFloat() == 0;
            if (field.fieldName() != tested && empty)
                field.setValue(value);
        };
        // Incidence 2, the cumulative regime row, needs an adjustment code, so 1 is given when
        // none is set.
        if (q.fieldByName(u"INCIDENCIA_TRIB_PIS_COFINS"_s).asFloat() == 2)
            fill("CODIGO_AJUSTE_PIS_COFINS", 1);
        if (on("UTILIZA_METODO_AJUS_PRESUMIDO")) {
            for (const char *rate : {"METODO_AJUS_ALIQUOTA_PIS_A",
                                     "METODO_AJUS_ALIQUOTA_COFINS_A",
                                     "METODO_AJUS_ALIQUOTA_PIS_B",
                                     "METODO_AJUS_ALIQUOTA_COFINS_B",
                                     "METODO_AJUS_ALIQUOTA_PIS_C",
                                     "METODO_AJUS_ALIQUOTA_COFINS_C"})
                fill(rate, 1);
        }
        if (on("UTILIZA_METODO_AJUS_PRESUMIDO") && on("METODO_AJUS_LANC_AUTOMATICO")) {
            fill("METODO_AJUS_TIPO_CREDITO", 101);
            fill("METODO_AJUS_CODIGO_AJUSTE", 1);
            fill("METODO_AJUS_MOTIVO_MI", u"MI"_s);
            fill("METODO_AJUS_MOTIVO_EX", u"EX"_s);
        }
        // The E110 adjustment needs at least one of its three kinds. Other debits is turned on
        // only when the other two are off.
        if (on("GERA_AJUSTE_DIFAL_E110") && !on("GERA_OUTROS_CRED_DIFAL_E110")
            && !on("GERA_EXTRA_APURACAO_DIFAL_E110"))
            fill("GERA_OUTROS_DEB_DIFAL_E110", 1);
        if (on("GERA_REGISTRO_C197_PCAT66") || on("GERA_REGISTRO_D197_PCAT66")) {
            fill("COD_AJUSTE_ISENTAS_OUT_PCAT66", u"SP10090719"_s);
            fill("COD_AJUSTE_ICMS_ST_PCAT66", u"SP10090721"_s);
        }
    }

    void parameterPageColumns()
    {
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(QString, column);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Every row starts from company 2 in edit as a legal entity, so the record form's controls
        // are bound to that row.
        editCompany(u"J"_s);
        auto *widget = onRecordForm<QWidget>(control);
        auto *pages = onRecordForm<QTabWidget>(u"PageControl1"_s);
        QWidget *sheet = widget;
        // Climbs from the control to the widget that is a page of PageControl1. The tab title of
        // that page must match the row.
        while (sheet && pages->indexOf(sheet) < 0)
            sheet = sheet->parentWidget();
        QVERIFY(sheet);
        QCOMPARE(pages->tabText(pages->indexOf(sheet)), page);
        // A control that only takes input once its switch is on.
        static const QHash<QString, QString> switches = {
            {u"EMPRESA_LOCAL_FUNDERSUL"_s, u"GERAR_TITULO_PAGAR_FUNDERSUL"_s},
            {u"OBJETO_CUSTO_FUNDERSUL"_s, u"GERAR_TITULO_PAGAR_FUNDERSUL"_s},
            {u"FORNECEDOR_FUNDERSUL"_s, u"GERAR_TITULO_PAGAR_FUNDERSUL"_s},
            {u"CODIGO_ESPECIE"_s, u"GERAR_TITULO_PAGAR_FUNDERSUL"_s},
            {u"CONTA_FUNDERSUL"_s, u"GERAR_TITULO_PAGAR_FUNDERSUL"_s},
            {u"MOV_MANUAIS_1601"_s, u"GERAR_REGISTRO_1601"_s},
            {u"MOV_CONTRA_PARTIDA_1601"_s, u"GERAR_REGISTRO_1601"_s},
            {u"MOV_EXTRATO_1601"_s, u"GERAR_REGISTRO_1601"_s},
            {u"CONS_DIF_ALIQUOTA_C197"_s, u"GERAR_REGISTRO_C197"_s},
            {u"CONS_DIF_ALIQUOTA_D197"_s, u"GERAR_REGISTRO_D197"_s},
            {u"GERA_OUTROS_CRED_DIFAL_E110"_s, u"GERA_AJUSTE_DIFAL_E110"_s},
            {u"OUTROS_CREDITOS_DIFAL"_s, u"GERA_AJUSTE_DIFAL_E110"_s},
            {u"GERA_OUTROS_DEB_DIFAL_E110"_s, u"GERA_AJUSTE_DIFAL_E110"_s},
            {u"GERA_EXTRA_APURACAO_DIFAL_E110"_s, u"GERA_AJUSTE_DIFAL_E110"_s},
            {u"COD_AJUSTE_ISENTAS_OUT_PCAT66"_s, u"GERA_REGISTRO_C197_PCAT66"_s},
            {u"COD_AJUSTE_ICMS_ST_PCAT66"_s, u"GERA_REGISTRO_D197_PCAT66"_s},
        };
        // A control that only takes input under its switch has the switch turned on first.
        // Otherwise the click or the typing would not reach the column.
        if (switches.contains(column))
            m_fx->empresa().fieldByName(switches.value(column)).setAsString(u"1"_s);
        tavro::db::Field &field = m_fx->empresa().fieldByName(column);
        // Before is set as text, so a check box starts from a known state: "0" clicked gives "1",
        // and "1" clicked gives "0".
        before.isEmpty() ? field.clear() : field.setAsString(before);
        // The control is driven according to its type. A check box is clicked, a radio group has
        // the item with the typed caption clicked, and a combo has the item chosen with activated
        // emitted by hand. Any other control must be a line edit, which is cleared, typed into and
        // left.
        if (auto *box = qobject_cast<tavro::widgets::DBCheckBox *>(widget)) {
            box->click();
        } else if (qobject_cast<tavro::widgets::DBRadioGroup *>(widget)) {
            const auto choices = widget->findChildren<QRadioButton *>();
            const auto choice = std::find_if(choices.begin(), choices.end(), [&](auto *b) {
                return b->text() == typed;
            });
            QVERIFY(choice != choices.end());
            (*choice)->click();
        } else if (auto *combo = qobject_cast<tavro::widgets::DBComboBox *>(widget)) {
            const int index = combo->findText(typed);
            QVERIFY(index >= 0);
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        } else {
            auto *edit = qobject_cast<tavro::widgets::detail::DataLineEdit *>(widget);
            QVERIFY(edit);
            edit->selectAll();
            edit->del();
            QTest::keyClicks(edit, typed);
            QVERIFY(!refusedOnLeaving(edit));
        }
        // The field must already hold the stored text before the save, so a wrong binding fails
        // here rather than in the database.
        QCOMPARE(m_fx->empresa().fieldByName(column).asString(), stored);
        // Where each value is stored is what counts here; the save rules that tie a
        // switch to its companions have tests of their own (tst_empresa_save).
        m_fx->list->utiliza_fundersul = 0;
        // The save rules are met without touching the column under test, so the save cannot refuse
        // the value being checked.
        satisfySaveRules(column);
        write();
        // Dates are typed as dd/MM/yyyy and stored as a date and time, so they are compared with
        // midnight of that day.
        if (qobject_cast<tavro::widgets::DBDateEdit *>(widget)) {
            QCOMPARE(this->stored(2, column).toDateTime(),
                     QDateTime(QDate::fromString(stored, u"dd/MM/yyyy"_s), QTime(0, 0)));
            return;
        }
        // The database reads decimals back with a dot, so "2,5" is compared as "2.5".
        QCOMPARE(this->stored(2, column).toString(), QString(stored).replace(u',', u'.'));
    }

    // What the user types is stored as the form shapes it.
    void typedValues_data()
    {
        // Each row shapes what is typed in its own way. The postal code gets its hyphen from the
        // mask, the short name is made upper case and the host lower case.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("postal code keeps its hyphen")
            << u"E_CEP"_s << u"79826110"_s << u"79826-110"_s;
        QTest::newRow("short name in upper case") << u"E_SIGLA"_s << u"fpdo"_s << u"FPDO"_s;
        QTest::newRow("host in lower case")
            << u"E_HOST"_s << u"Frigopan.COM"_s << u"frigopan.com"_s;
    }

    void typedValues()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        editCompany(u"J"_s);
        auto *control = onRecordForm<tavro::widgets::DBEdit>(edit);
        // The edit's text is selected and deleted before typing, so the typed keys replace the
        // stored value instead of being appended to it.
        control->selectAll();
        control->del();
        QTest::keyClicks(control, typed);
        QVERIFY(!refusedOnLeaving(control));
        // Leaving the edit must not refuse, and the row's column must hold the text as the edit
        // shaped it.
        QCOMPARE(m_fx->empresa().fieldByName(control->dataField()).asString(), stored);
    }
};

// The test needs a full GUI application, because it shows windows and sends them key and mouse
// events.
QTEST_MAIN(TestEmpresa)
#include "tst_empresa.moc"
