// Saving a company from its record form: the rules a row passes before it is written,
// the keys it stores for what the user typed, and the two encrypted mailbox passwords.

#include "tests/common/ScopedEnv.h"
#include "tests/company/EmpresaFixture.h"
#include "tests/framework/ModalAnswers.h"

#include "company/MailPasswordCipher.h"
#include "company/TF_EmpresaDetalhe.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "suite/SuiteDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Key for the mail password cipher, put into TAVRO_MAIL_KEY once by initTestCase, so every
// password saved during the run is encrypted and decrypted by decryptMailPassword with the same
// key.
const QByteArray kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// Shared by the two "with children" refusals; messages are compared exactly, so any change of
// spacing or punctuation in the form's text fails both cases.
const QString kFinancialChildren
    = u"A conta contábil multa (aba Parametros Financeiros) não é do último nível !"_s;
// Expected frontPages() result for the E110 refusal: the current page at each nesting level,
// outermost first, joined by '/'.
const QString kEfdDifferential = u"TabSheet_ContabeisFiscais/tabFiscal/TabSheet_EFD/"
                                 "TabSheet_DiferencialAliquota"_s;
// Expected frontPages() result for the two Portaria CAT 66 refusals, which also check the focused
// edit.
const QString kEfdCat66
    = u"TabSheet_ContabeisFiscais/tabFiscal/TabSheet_EFD/TabSheet_PortariaCAT66"_s;
// Expected frontPages() result when the Fundersul title kind is refused.
const QString kFundersulPage = u"TabSheet_ContabeisFiscais/tabFiscal/TabSheet_Fundersul"_s;
// The page the tests leave in front before saving: a refusal that names no page keeps it.
const QString kStartPage = u"TabSheet_Agricolas"_s;
// One text for four Fundersul account refusals, whether the account is closed to finance or found
// nowhere, under either way of keeping charts; the trailing space is part of the message.
const QString kFundersulAccount
    = u"Conta Contábil Fundersul inválida, não pertencente á empresa ou não visível no Módulo "
      "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "_s;

// One message request seen by the MessageService hook, with its icon kept so rules() can require
// refusals to come as error boxes.
struct Message
{
    tavro::ui::MessageIcon icon;
    QString text;
};

} // namespace

class TestEmpresaSave : public QObject
{
    Q_OBJECT

private:
    // Holds the TAVRO_MAIL_KEY setting made in initTestCase for as long as the test object lives.
    tavro::test::ScopedEnv m_env;
    // Built anew in each init() and reset in cleanup(), so every test function starts on its own
    // fixture database and forms.
    std::unique_ptr<EmpresaFixture> m_fx;
    // Whatever reaches the exception sink; cleanup() fails the test when any remain, so a test
    // that expects one, such as the "write failed" path, must clear it itself.
    QStringList m_errors;
    // Every message request, in the order shown; save() clears it, so sizes and the first entry
    // always refer to the latest save.
    QList<Message> m_messages;

    // The company dataset the list and the record form both work on; locating on it moves the
    // form's current company too.
    tavro::db::Query &row() { return m_fx->empresa(); }
    tavro::db::Field &column(const QString &name) { return row().fieldByName(name); }

    // Reads a column as written in the database rather than as the dataset holds it; the name is
    // pasted into the SQL unquoted, so it must be a plain column name.
    QVariant stored(const QString &column, int company = 2)
    {
        return m_fx->db.scalar(
            u"SELECT %1 FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = %2"_s.arg(column).arg(
                company));
    }

    // The whole stored row, to tell that a refused save wrote nothing.
    QVariantList storedRow(int company = 2)
    {
        // Every column of the stored row, in table order, so a before/after comparison catches a
        // write to any column.
        auto statement = m_fx->db.suite.query(
            u"SELECT * FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = %1"_s.arg(company));
        QVariantList values;
        // An absent company gives an empty list, which compares equal to another empty list.
        if (statement->step()) {
            for (int i = 0; i < statement->columnCount(); ++i)
                values << statement->value(i);
        }
        return values;
    }

    // The pages in front on the record form, from the outside in.
    QString frontPages()
    {
        // Names of the current page at each level, for comparison with paths such as kEfdCat66.
        QStringList names;
        auto *tabs = m_fx->recordForm()->findChild<QTabWidget *>(u"PageControl1"_s);
        // Descends one tab widget per pass and stops when the current page holds no tab widget of
        // its own.
        while (tabs) {
            QWidget *page = tabs->currentWidget();
            names << page->objectName();
            QTabWidget *inner = nullptr;
            // findChildren is recursive and also returns tab widgets nested deeper; climbing from
            // each candidate's parent to its nearest QTabWidget ancestor keeps only one directly
            // inside the current tab widget, whatever plain widgets lie between.
            for (QTabWidget *candidate : page->findChildren<QTabWidget *>()) {
                QWidget *up = candidate->parentWidget();
                while (up && !qobject_cast<QTabWidget *>(up))
                    up = up->parentWidget();
                if (up == tabs) {
                    inner = candidate;
                    break;
                }
            }
            // Null when no inner tab widget was found, which ends the walk.
            tabs = inner;
        }
        return names.join(u'/');
    }

    // Object name of the widget that holds focus inside the record form, or an empty string when
    // none does.
    QString focusedControl()
    {
        QWidget *focused = m_fx->recordForm()->focusWidget();
        return focused ? focused->objectName() : QString();
    }

    // Sets the two suite flags the save rules read: the unified chart (1) or charts of each
    // company's own (0), and whether Fundersul is used.
    void configure(int unified, int fundersul)
    {
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET PLANO_CONTAS_UNIFICADO = %1,"
                      " UTILIZA_FUNDERSUL = %2"_s.arg(unified)
                          .arg(fundersul));
    }

    // The list must be shown and exposed before the record form is opened from it; locate makes
    // the given company current.
    void showCompany(int company = 2)
    {
        m_fx->list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->list.get()));
        QVERIFY(row().locate(u"CODIGO_EMPRESA"_s, {company}));
    }

    // Alters the current company on its record form: act runs with the form open (the
    // form is closed afterwards when still open, dropping what was not saved).
    void onRecordForm(const std::function<void()> &act, QToolButton *opener = nullptr)
    {
        // The handler runs when the modal record form appears, so act runs inside the form's modal
        // loop opened by the click below.
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            act();
            if (window->isVisible()) {
                // The row is cancelled before closing so an unsaved edit is dropped rather than
                // left pending on the dataset.
                if (row().isEditing())
                    row().cancel();
                window->close();
            }
        });
        (opener ? opener : m_fx->list->B_Altera())->click();
        // Fails the test when the record form never appeared, which would otherwise leave act
        // unrun and its checks silently skipped.
        QVERIFY(answers.allAnswered());
    }

    // Sets fields straight on the dataset, not through the form's controls; QVariantMap iterates
    // in key order, so fields are set alphabetically, and GERAR_TITULO_PAGAR_FUNDERSUL comes after
    // the title codes it goes with.
    void type(const QVariantMap &typed)
    {
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            column(it.key()).setValue(it.value());
    }

    // Clears earlier messages first, so what m_messages holds afterwards was shown by this save
    // alone.
    void save()
    {
        m_messages.clear();
        m_fx->recordForm()->B_Grava()->click();
    }

    // Codes in ascending order, which lets syntheticCompaniesSaveAsGenerated cut off the demo
    // companies as a leading run.
    QList<int> companyCodes()
    {
        QList<int> codes;
        auto all = m_fx->db.suite.query(
            u"SELECT CODIGO_EMPRESA FROM TAVRO_FIS.EMPRESA ORDER BY 1"_s);
        while (all->step())
            codes << all->value(0).toInt();
        return codes;
    }

    // Opens each company on the record form and saves it without a change: none is
    // refused, and each is stored as it was.
    void saveEachUnchanged(const QList<int> &codes)
    {
        // More than three codes are required so an empty or tiny list cannot let the test pass
        // without saving anything.
        QVERIFY(codes.size() > 3);
        m_fx->list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->list.get()));
        // Every failure is gathered and reported together instead of stopping at the first
        // company.
        QStringList refused;
        for (int code : codes) {
            const QVariantList before = storedRow(code);
            QVERIFY(row().locate(u"CODIGO_EMPRESA"_s, {code}));
            onRecordForm([&] {
                save();
                // A save counts as refused when it showed any message or left the row in edit;
                // value(0) yields an empty Message when none was shown.
                if (!m_messages.isEmpty() || row().isEditing())
                    refused << u"%1: %2"_s.arg(code).arg(m_messages.value(0).text);
            });
            // Read after onRecordForm has closed the form, so it holds what the save actually
            // wrote.
            const QVariantList after = storedRow(code);
            // Only before's columns are compared; after.value(i) is an invalid QVariant past the
            // end, so a row that vanished shows up as changed columns.
            for (int i = 0; i < before.size(); ++i) {
                if (after.value(i) != before.at(i)) {
                    refused << u"%1: column %2 stored %3 over %4"_s.arg(code)
                                   .arg(i)
                                   .arg(after.value(i).toString(), before.at(i).toString());
                }
            }
        }
        // All refusals and changed columns, one per line, become the failure text.
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
    }

private slots:
    // Set once for the whole run, before any test creates a fixture.
    void initTestCase() { m_env.set("TAVRO_MAIL_KEY", kKey); }

    // The sink and the message hook are installed before the fixture is built, so anything its
    // construction reports is already recorded.
    void init()
    {
        m_errors.clear();
        m_messages.clear();
        tavro::ui::setExceptionSink([this](const QString &message) { m_errors << message; });
        tavro::ui::MessageService::setHook([this](const tavro::ui::MessageRequest &request) {
            m_messages << Message{request.icon, request.text};
            // Closing the record form unsaved discards the changes.
            tavro::ui::MessageReply reply;
            // Only Yes/No/Cancel questions get an explicit No; every other request returns a
            // default-constructed reply.
            if (request.kind == tavro::ui::MessageRequest::Kind::YesNoCancel)
                reply.answer = tavro::ui::MessageAnswer::No;
            return reply;
        });
        // Each test starts from a fresh fixture database.
        m_fx = std::make_unique<EmpresaFixture>();
        // The global lookup form the record form opens; the "saved by an add" path waits for it as
        // a modal window, and cleanup() deletes it.
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
        // Two charts carrying one number: company 2's own inactive account beside its head
        // office's active one, and its own active one beside the head office's.
        m_fx->db.exec(
            u"INSERT INTO TAVRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA,"
            " CONTA, CLASSIFICACAO, DESCRICAO, NIVEL, ATIVA, VISIVEL_FINANCEIRO) VALUES"
            " (1001, 2, 3201002, '3.2.01.002', 'Descontos Obtidos (inativa)', 4, 0, 1),"
            " (1002, 2, 3201003, '3.2.01.003', 'Multas Recebidas - Filial', 4, 1, 1)"_s);
    }

    // The lookup form and the fixture go first, while the sink and hook are still installed, so
    // anything reported during teardown is still recorded and checked below.
    void cleanup()
    {
        delete F_PesquisaGlobal2;
        F_PesquisaGlobal2 = nullptr;
        m_fx.reset();
        tavro::ui::MessageService::setHook({});
        tavro::ui::setExceptionSink({});
        // Any exception not cleared by the test fails it here, after all teardown.
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    }

    // Every company of the demo database passes its own rules: opened and saved without a
    // change, each is written as it was.
    void demoCompaniesSaveAsShipped()
    {
        // The demo as shipped, without the two accounts the rule cases add to company 2.
        m_fx->db.exec(u"DELETE FROM TAVRO_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL IN"
                      " (1001, 1002)"_s);
        // Every company of the shipped demo is opened and saved without a change.
        saveEachUnchanged(companyCodes());
    }

    // The large demo's generated companies, a few dozen of them, some with a chart of their
    // own and the others drawing on their head office's, under each way of keeping charts.
    void syntheticCompaniesSaveAsGenerated_data()
    {
        // Each row is one configuration passed to configure() before the generated companies are
        // added.
        QTest::addColumn<int>("unified");
        QTest::addColumn<int>("fundersul");
        QTest::newRow("unified chart, Fundersul") << 1 << 1;
        QTest::newRow("charts of their own, Fundersul") << 0 << 1;
        QTest::newRow("no Fundersul") << 1 << 0;
    }

    void syntheticCompaniesSaveAsGenerated()
    {
        QFETCH(int, unified);
        QFETCH(int, fundersul);
        configure(unified, fundersul);
        const QList<int> demo = companyCodes();
        // Generated companies to add beside the demo ones; the QCOMPARE below expects exactly this
        // many new codes.
        constexpr int kCompanies = 36;
        // Each generated chart holds 60 accounts, so 12 charts add 720 accounts.
        constexpr int kCharts = 12;
        const auto count = [&](const QString &table) {
            return m_fx->db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt();
        };
        // Sizes are totals, current counts plus what is wanted, so postal codes stay at what the
        // table already holds and only companies and accounts grow.
        tavro::suite::LargeDemoSizes sizes;
        sizes.postalCodes = count(u"TAVRO_FIN.CEP"_s);
        sizes.companies = count(u"TAVRO_FIS.EMPRESA"_s) + kCompanies;
        sizes.accounts = count(u"TAVRO_FIS.CONTA_CONTABIL"_s) + kCharts * 60;
        m_fx->db.suite.addLargeDemoData(sizes);
        // The generated companies get codes above every demo code, so dropping the first
        // demo.size() codes leaves only them.
        QList<int> synthetic = companyCodes();
        synthetic.erase(synthetic.begin(), synthetic.begin() + demo.size());
        QCOMPARE(synthetic.size(), kCompanies);
        // Both kinds are there: companies with their own chart and branches without one.
        const QString withChart = u"SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA e WHERE"
                                  " e.CODIGO_EMPRESA > %1 AND EXISTS (SELECT 1 FROM"
                                  " TAVRO_FIS.CONTA_CONTABIL c WHERE c.CODIGO_EMPRESA ="
                                  " e.CODIGO_EMPRESA)"_s.arg(demo.last());
        const int charted = m_fx->db.scalar(withChart).toInt();
        // Strictly between 0 and 36: some generated companies own a chart and some draw on their
        // head office's.
        QVERIFY(charted > 0 && charted < kCompanies);
        // Closing and reopening reloads the dataset so locate can find the companies just
        // inserted.
        row().close();
        row().open();
        saveEachUnchanged(synthetic);
    }

    // Each rule refuses a row that breaks it with its message in an error box and its
    // page in front, leaving the row in edit with what was typed and nothing written; a
    // row that keeps it is saved with the keys of what was typed.
    void rules_data()
    {
        // The flags for configure(), then the fields to type into company 2.
        QTest::addColumn<int>("unified");
        QTest::addColumn<int>("fundersul");
        QTest::addColumn<QVariantMap>("typed");
        // An empty message means the save must pass; the next two columns then go unused.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("focus");
        // Columns and values expected in the database after a passing save; refusals check instead
        // that nothing was written.
        QTest::addColumn<QVariantMap>("stored");

        // Stored map for refusals, which check the whole row instead.
        const QVariantMap none;
        // A passing row: no message, page or focus expected, only the stored values.
        auto pass = [&](const char *name,
                        int unified,
                        int fundersul,
                        const QVariantMap &typed,
                        const QVariantMap &stored) {
            QTest::newRow(name) << unified << fundersul << typed << QString() << QString()
                                << QString() << stored;
        };
        // A refusing row: the front page defaults to the start page, which a refusal naming no
        // page leaves in front; an empty focus is not checked.
        auto refuse = [&](const char *name,
                          int unified,
                          int fundersul,
                          const QVariantMap &typed,
                          const QString &message,
                          const QString &front = kStartPage,
                          const QString &focus = {}) {
            QTest::newRow(name) << unified << fundersul << typed << message << front << focus
                                << none;
        };

        // Financial accounts, through the company's chart or its head office's.
        refuse("financial account with children",
               0,
               0,
               {{u"NUMERO_CONTA_MULTA"_s, 3201}},
               kFinancialChildren);
        // 4102 is both a parent account and inactive; the children message wins, so that check
        // comes before the activity check.
        refuse("financial account with children, also inactive",
               0,
               0,
               {{u"NUMERO_CONTA_MULTA"_s, 4102}},
               kFinancialChildren);
        // Mora Diária names the NUMERO_CONTA_MORA field in the message.
        refuse("financial account inactive",
               0,
               0,
               {{u"NUMERO_CONTA_MORA"_s, 1102009}},
               u"ATENÇÃO: A conta contábil Mora Diária (aba Parametros Financeiros) não está "
               "ativa. Por Favor, selecione outra."_s);
        // A number found in no chart gets the same "not active" text as an inactive account.
        refuse("financial account found nowhere",
               0,
               0,
               {{u"NUMERO_CONTA_DESPESA"_s, 9999999}},
               u"ATENÇÃO: A conta contábil despesa (aba Parametros Financeiros) não está ativa. "
               "Por Favor, selecione outra."_s);
        // An account from another group is also reported as not active, with the abatimento field
        // named.
        refuse("financial account of another group",
               0,
               0,
               {{u"NUMERO_CONTA_ABATIMENTO"_s, 2102009}},
               u"ATENÇÃO: A conta contábil abatimento (aba Parametros Financeiros) não está "
               "ativa. Por Favor, selecione outra."_s);
        // 3201001 resolves to account key 38; 0 and a null both leave CODIGO_DESCONTO and
        // CODIGO_ABATIMENTO null rather than refusing.
        pass("financial accounts, zero and empty clear the key",
             0,
             0,
             {{u"NUMERO_CONTA_MULTA"_s, 3201001},
              {u"NUMERO_CONTA_DESCONTO"_s, 0},
              {u"NUMERO_CONTA_ABATIMENTO"_s, QVariant()}},
             {{u"CODIGO_MULTA"_s, 38},
              {u"CODIGO_DESCONTO"_s, QVariant()},
              {u"CODIGO_ABATIMENTO"_s, QVariant()}});
        // 3201003 exists in the head office's chart and, from init(), as company 2's own account
        // 1002; the own one is stored.
        pass("financial account: the company's own before its head office's",
             0,
             0,
             {{u"NUMERO_CONTA_MULTA"_s, 3201003}},
             {{u"CODIGO_MULTA"_s, 1002}});
        // Company 2's own 3201002 is the inactive account 1001, so the active head office account,
        // key 39, is taken instead of a refusal.
        pass("financial account: the active one before the company's inactive one",
             0,
             0,
             {{u"NUMERO_CONTA_DESCONTO"_s, 3201002}},
             {{u"CODIGO_DESCONTO"_s, 39}});

        // PIS/COFINS regime.
        const QString cumulative
            = u"A Incidencia Tributaria é Comulativa por isso é necessario informar o Código "
              "Ajuste na aba Parâmetros Contábeis - Fiscais - PIS/COFINS! Por favor verifique "_s;
        // Both an adjustment code of 0 and a null one count as missing under the cumulative regime
        // (2).
        refuse("cumulative regime, adjustment code 0",
               0,
               0,
               {{u"INCIDENCIA_TRIB_PIS_COFINS"_s, 2}, {u"CODIGO_AJUSTE_PIS_COFINS"_s, 0}},
               cumulative);
        refuse("cumulative regime, no adjustment code",
               0,
               0,
               {{u"INCIDENCIA_TRIB_PIS_COFINS"_s, 2}, {u"CODIGO_AJUSTE_PIS_COFINS"_s, QVariant()}},
               cumulative);
        // The adjustment code is only required under the cumulative regime; the regime itself is
        // what gets stored.
        pass("cumulative regime with an adjustment code",
             0,
             0,
             {{u"INCIDENCIA_TRIB_PIS_COFINS"_s, 2}, {u"CODIGO_AJUSTE_PIS_COFINS"_s, 1}},
             {{u"INCIDENCIA_TRIB_PIS_COFINS"_s, 2}});
        pass("non-cumulative regime needs no code",
             0,
             0,
             {{u"INCIDENCIA_TRIB_PIS_COFINS"_s, 1}, {u"CODIGO_AJUSTE_PIS_COFINS"_s, QVariant()}},
             {{u"INCIDENCIA_TRIB_PIS_COFINS"_s, 1}});

        // Tax accounts: any company's account with the number.
        refuse("tax account found nowhere",
               0,
               0,
               {{u"CONTA_PIS"_s, 7777777}},
               u"A conta contábil PIS (aba Parâmetros Contábeis/Fiscais - Contabilidade) não "
               "existe no Plano de Contas! Por favor verifique."_s,
               u"TabSheet_ContabeisFiscais/TabSheet_Contabilidade"_s,
               u"E_CONTA_PIS"_s);
        // Unlike financial accounts, a tax account may belong to any company: 2102009 resolves to
        // key 117, and 0 clears INSS.
        pass("tax account of another company",
             0,
             0,
             {{u"CONTA_ICMS"_s, 2102009}, {u"CONTA_INSS"_s, 0}},
             {{u"ICMS"_s, 117}, {u"INSS"_s, QVariant()}});
        // Company 2's own account 1002 is preferred over the head office's account with the same
        // number.
        pass("tax account: the company's own first",
             0,
             0,
             {{u"CONTA_FUNRURAL"_s, 3201003}},
             {{u"FUNRURAL"_s, 1002}});

        // Country.
        refuse("country found nowhere",
               0,
               0,
               {{u"CODIGO_PAIS"_s, 4444}},
               u"O País 4444 (aba Dados) não existe no cadastro de Países! Por favor "
               "verifique."_s,
               u"TabSheet_Dados"_s,
               u"E_CODIGO_PAIS"_s);
        // An empty country gets its own message, on the same page and edit as an unknown one.
        refuse("country left empty",
               0,
               0,
               {{u"CODIGO_PAIS"_s, QVariant()}},
               u"É necessário informar o País na aba Dados! Por favor verifique."_s,
               u"TabSheet_Dados"_s,
               u"E_CODIGO_PAIS"_s);
        // Country code 639 is stored as its key, ID_PAIS 2.
        pass("country", 0, 0, {{u"CODIGO_PAIS"_s, 639}}, {{u"ID_PAIS"_s, 2}});

        // Fundersul title kind.
        refuse("title kind found nowhere",
               0,
               1,
               {{u"CODIGO_ESPECIE"_s, u"XYZ"_s}},
               u"A Espécie XYZ (aba Fundersul) não existe no cadastro de Espécies de Título! "
               "Por favor verifique."_s,
               kFundersulPage,
               u"DBEdit84"_s);
        // Runs with Fundersul off, yet the kind FUN is still resolved and stored as key 4.
        pass("title kind", 0, 0, {{u"CODIGO_ESPECIE"_s, u"FUN"_s}}, {{u"ESPECIE_FUNDERSUL"_s, 4}});

        // Billing commitment under the unified chart.
        const QString commitment
            = u"Conta Contábil Título Faturamento inválida  ou não pertence ao Módulo "
              "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "_s;
        // Under the unified chart the billing commitment must be active and of the last level.
        refuse("billing commitment inactive", 1, 0, {{u"EMPENHO_FATURA"_s, 1102009}}, commitment);
        // A parent account (1102) is refused with the same text as an inactive one.
        refuse("billing commitment on an account with children",
               1,
               0,
               {{u"EMPENHO_FATURA"_s, 1102}},
               commitment);
        // Passes under the unified chart, and the typed number itself is what gets stored.
        pass("billing commitment",
             1,
             0,
             {{u"EMPENHO_FATURA"_s, 1102001}},
             {{u"EMPENHO_FATURA"_s, 1102001}});
        // The same inactive 1102009 is accepted when the unified chart is off: the commitment is
        // not checked there.
        pass("billing commitment unchecked without the unified chart",
             0,
             0,
             {{u"EMPENHO_FATURA"_s, 1102009}},
             {{u"EMPENHO_FATURA"_s, 1102009}});

        // Fundersul payable title and account.
        const QVariantMap title{{u"GERAR_TITULO_PAGAR_FUNDERSUL"_s, 1},
                                {u"EMPRESA_LOCAL_FUNDERSUL"_s, 1},
                                {u"CODIGO_ESPECIE"_s, u"FUN"_s},
                                {u"FORNECEDOR_FUNDERSUL"_s, 1},
                                {u"CONTA_FUNDERSUL"_s, 2102010},
                                {u"ALIQUOTA_FUNDERSUL"_s, 0.5}};
        // The account is one of the payable title's codes, typed with the title on.
        auto fundersul = [&](double conta, const QVariant &costObject) {
            // Starts from the complete payable title and replaces only the account number and the
            // cost object.
            QVariantMap typed = title;
            typed.insert(u"CONTA_FUNDERSUL"_s, conta);
            typed.insert(u"OBJETO_CUSTO_FUNDERSUL"_s, costObject);
            return typed;
        };
        // Account 2102007 needs a cost object; without one the save is refused.
        refuse("cost centre without cost object",
               1,
               1,
               fundersul(2102007, QVariant()),
               u"É necessário informar o Objeto de Custo na Aba Fundersul! "_s);
        // Cost object 5 is not linked to 2102007 in the apportionment table.
        refuse("cost object not linked to the account",
               1,
               1,
               fundersul(2102007, 5),
               u"Objeto de Custo Fundersul não permitido para esta Conta Contábil! Verificar "
               "Tabela de Rateio! "_s);
        // 2102012 is an existing account that is not visible to finance.
        refuse("Fundersul account closed to finance",
               1,
               1,
               fundersul(2102012, QVariant()),
               kFundersulAccount);
        refuse("Fundersul account found nowhere",
               1,
               1,
               fundersul(9999999, QVariant()),
               kFundersulAccount);
        // 2102007 resolves to key 26 and keeps cost object 3, which is linked to it.
        pass("Fundersul account with a linked cost object",
             1,
             1,
             fundersul(2102007, 3),
             {{u"CONTA_CONTABIL_FUNDERSUL"_s, 26}, {u"OBJETO_CUSTO_FUNDERSUL"_s, 3}});
        // 2102001 has no cost centre, so it resolves to key 20 and the typed cost object is stored
        // as null.
        pass("Fundersul account without cost centre clears the cost object",
             1,
             1,
             fundersul(2102001, 3),
             {{u"CONTA_CONTABIL_FUNDERSUL"_s, 20}, {u"OBJETO_CUSTO_FUNDERSUL"_s, QVariant()}});
        // Turning the title off empties its codes, the account among them.
        pass("Fundersul account emptied",
             1,
             1,
             {{u"GERAR_TITULO_PAGAR_FUNDERSUL"_s, 0}},
             {{u"CONTA_CONTABIL_FUNDERSUL"_s, QVariant()}});
        // With charts of each company's own, an unknown account is refused with the same text as
        // under the unified chart.
        refuse("own chart: Fundersul account found nowhere",
               0,
               1,
               fundersul(9999999, 3),
               kFundersulAccount);
        // With charts of each company's own, 2102010 resolves to key 28 at save.
        pass("own chart: Fundersul account resolved at save",
             0,
             1,
             fundersul(2102010, 3),
             {{u"CONTA_CONTABIL_FUNDERSUL"_s, 28}, {u"OBJETO_CUSTO_FUNDERSUL"_s, 3}});

        // The complete title with one field replaced, to break one requirement at a time.
        auto titleWith = [&](const QString &name, const QVariant &value) {
            QVariantMap typed = title;
            typed.insert(name, value);
            return typed;
        };
        // One text for every missing title field, whichever it is.
        const QString incompleteTitle
            = u"Quando marcar o campo \"Gerar Título a Pagar\" na aba Fundersul, é necessário "
              "informar os campos: Alíquota Fundersul, Empresa Local, Espécie, Fornecedor e "
              "Conta Contábil! "_s;
        // A rate of 0 counts as not informed.
        refuse("payable title with rate 0",
               0,
               1,
               titleWith(u"ALIQUOTA_FUNDERSUL"_s, 0),
               incompleteTitle);
        // A null supplier breaks the same rule.
        refuse("payable title without supplier",
               0,
               1,
               titleWith(u"FORNECEDOR_FUNDERSUL"_s, QVariant()),
               incompleteTitle);
        // The complete title stores the kind FUN as key 4 and account 2102010 as key 28.
        pass("payable title",
             0,
             1,
             title,
             {{u"GERAR_TITULO_PAGAR_FUNDERSUL"_s, 1},
              {u"ESPECIE_FUNDERSUL"_s, 4},
              {u"CONTA_CONTABIL_FUNDERSUL"_s, 28}});
        // With Fundersul off the incomplete title is not checked, and the null supplier is stored.
        pass("payable title unchecked without Fundersul",
             0,
             0,
             titleWith(u"FORNECEDOR_FUNDERSUL"_s, QVariant()),
             {{u"FORNECEDOR_FUNDERSUL"_s, QVariant()}});

        // Presumed-credit adjustment methods.
        QVariantMap methods{{u"UTILIZA_METODO_AJUS_PRESUMIDO"_s, 1},
                            {u"METODO_AJUS_LANC_AUTOMATICO"_s, 0}};
        // All six method rates start at 0.65; each case then changes the one it needs.
        for (const char *rate : {"PIS_A", "COFINS_A", "PIS_B", "COFINS_B", "PIS_C", "COFINS_C"})
            methods.insert(u"METODO_AJUS_ALIQUOTA_"_s + QLatin1String(rate), 0.65);
        // QMap::insert of a map replaces values for keys already present, so changes override the
        // defaults.
        auto methodsWith = [&](const QVariantMap &changes) {
            QVariantMap typed = methods;
            typed.insert(changes);
            return typed;
        };
        // A single rate of 0, COFINS of method B, names that rate and method in the message.
        refuse("method rate 0",
               0,
               0,
               methodsWith({{u"METODO_AJUS_ALIQUOTA_COFINS_B"_s, 0}}),
               u"ATENÇÃO: É necessário informar a Alíquota COFINS do Método B. Por favor "
               "verifique!"_s);
        // The fields automatic posting requires, all filled.
        const QVariantMap automatic{{u"METODO_AJUS_LANC_AUTOMATICO"_s, 1},
                                    {u"METODO_AJUS_TIPO_CREDITO"_s, 101},
                                    {u"METODO_AJUS_CODIGO_AJUSTE"_s, 1},
                                    {u"METODO_AJUS_MOTIVO_MI"_s, u"Ajuste MI"_s},
                                    {u"METODO_AJUS_MOTIVO_EX"_s, u"Ajuste EX"_s}};
        // A reason of spaces only counts as missing.
        QVariantMap blankReason = methodsWith(automatic);
        blankReason.insert(u"METODO_AJUS_MOTIVO_MI"_s, u"   "_s);
        refuse("automatic posting, reason of blanks",
               0,
               0,
               blankReason,
               u"ATENÇÃO: É necessário informar o Motivo do Ajuste MI do ajuste automático. "
               "Por favor verifique!"_s);
        // A credit type of 0 counts as missing.
        QVariantMap noCreditType = methodsWith(automatic);
        noCreditType.insert(u"METODO_AJUS_TIPO_CREDITO"_s, 0);
        refuse("automatic posting, credit type 0",
               0,
               0,
               noCreditType,
               u"ATENÇÃO: É necessário informar o Tipo de Crédito do ajuste automático. Por "
               "favor verifique!"_s);
        // With automatic posting complete, the save passes and stores the reason typed.
        pass("presumed-credit methods with automatic posting",
             0,
             0,
             methodsWith(automatic),
             {{u"METODO_AJUS_MOTIVO_EX"_s, u"Ajuste EX"_s}});

        // Rate-differential adjustment E110.
        const QVariantMap e110{{u"GERA_AJUSTE_DIFAL_E110"_s, 1},
                               {u"GERA_OUTROS_CRED_DIFAL_E110"_s, 0},
                               {u"GERA_OUTROS_DEB_DIFAL_E110"_s, 0},
                               {u"GERA_EXTRA_APURACAO_DIFAL_E110"_s, 0}};
        // Turning on E110 with none of its three fields marked refuses and brings the differential
        // page to front; no focus is checked.
        refuse("E110 adjustment with no field marked",
               0,
               0,
               e110,
               u"ATENÇÃO: Quando marcar o campo \"Gera ajuste automático E110\" na aba "
               "Diferencial de Alíquota, é necessário marcar em quais campos devemos gerar "
               "valor no \"Registro E110\"!"_s,
               kEfdDifferential);
        // Marking just one of the three fields is enough.
        QVariantMap oneMarked = e110;
        oneMarked.insert(u"GERA_EXTRA_APURACAO_DIFAL_E110"_s, 1);
        pass("E110 adjustment with one field marked",
             0,
             0,
             oneMarked,
             {{u"GERA_AJUSTE_DIFAL_E110"_s, 1}});

        // Portaria CAT 66/2018 codes.
        const QString isentas = u"ATENÇÃO: É necessário informar o campo \"Código Ajuste "
                                "Isentas/Não tributadas e Outras\".!"_s;
        // Blanks in the exempt code count as missing when C197 generation is on; the refusal
        // brings the page forward and focuses the edit.
        refuse("CAT 66 exempt code of blanks",
               0,
               0,
               {{u"GERA_REGISTRO_C197_PCAT66"_s, 1},
                {u"COD_AJUSTE_ISENTAS_OUT_PCAT66"_s, u"  "_s},
                {u"COD_AJUSTE_ICMS_ST_PCAT66"_s, u"SP10090721"_s}},
               isentas,
               kEfdCat66,
               u"E_COD_AJUSTE_ISENTAS_OUT_PCAT66"_s);
        // A null ST code is refused when D197 generation is on, with its own edit focused.
        refuse("CAT 66 ST code missing",
               0,
               0,
               {{u"GERA_REGISTRO_D197_PCAT66"_s, 1},
                {u"COD_AJUSTE_ISENTAS_OUT_PCAT66"_s, u"SP10090719"_s},
                {u"COD_AJUSTE_ICMS_ST_PCAT66"_s, QVariant()}},
               u"ATENÇÃO: É necessário informar o campo \"Código Ajuste ICMS ST na Condição de "
               "Substituído\".!"_s,
               kEfdCat66,
               u"E_COD_AJUSTE_ICMS_ST_PCAT66"_s);
        // With both flags off a blank code is accepted.
        pass("CAT 66 codes not required with both flags off",
             0,
             0,
             {{u"GERA_REGISTRO_C197_PCAT66"_s, 0},
              {u"GERA_REGISTRO_D197_PCAT66"_s, 0},
              {u"COD_AJUSTE_ISENTAS_OUT_PCAT66"_s, u" "_s}},
             {{u"GERA_REGISTRO_C197_PCAT66"_s, 0}});

        // Record 1601: never refuses, always stores the receivables movement.
        pass("record 1601 stores the receivables movement",
             0,
             0,
             {{u"GERAR_REGISTRO_1601"_s, 1}, {u"MOV_RECEBER_1601"_s, 0}},
             {{u"MOV_RECEBER_1601"_s, 1}});
        // With record 1601 off, the typed 0 is stored as it is instead of being set.
        pass("record 1601 off leaves the receivables movement",
             0,
             0,
             {{u"GERAR_REGISTRO_1601"_s, 0}, {u"MOV_RECEBER_1601"_s, 0}},
             {{u"MOV_RECEBER_1601"_s, 0}});

        // Passwords the cipher cannot carry as typed.
        refuse("password too long",
               0,
               0,
               {{u"SENHA_AUTENTICACAO"_s, u"compras"_s}, {u"SENHA_FINANC"_s, QString(147, u'x')}},
               u"A senha do E-Mail Setor Financeiro (aba Parâmetros Internet) não pôde ser "
               "gravada.\nSenha longa demais para ser gravada cifrada: o limite é de 146 "
               "caracteres."_s,
               u"TabSheet_Internet"_s,
               u"E_SENHA_FINANC"_s);
        // The euro sign lies outside Latin-1, so the purchasing password is refused on the
        // internet page with its edit focused; the row above checks the 146-character limit with
        // 147.
        refuse("password outside Latin-1",
               0,
               0,
               {{u"SENHA_AUTENTICACAO"_s, u"senha€"_s}},
               u"A senha do E-Mail Setor Compras (aba Parâmetros Internet) não pôde ser "
               "gravada.\nA senha contém caracteres fora do conjunto Latin-1 e não pode ser "
               "gravada."_s,
               u"TabSheet_Internet"_s,
               u"E_SENHA_AUTENTICACAO"_s);

        // Only the first rule broken speaks.
        QVariantMap several = e110;
        // Combined with the E110 case, a cumulative regime with code 0 breaks a second rule.
        several.insert(u"INCIDENCIA_TRIB_PIS_COFINS"_s, 2);
        several.insert(u"CODIGO_AJUSTE_PIS_COFINS"_s, 0);
        // The cumulative message is expected, so the PIS/COFINS check runs before the E110 check
        // and stops the save.
        refuse("several rules broken", 0, 0, several, cumulative);
    }

    void rules()
    {
        QFETCH(int, unified);
        QFETCH(int, fundersul);
        QFETCH(QVariantMap, typed);
        QFETCH(QString, message);
        QFETCH(QString, front);
        QFETCH(QString, focus);
        QFETCH(QVariantMap, stored);
        // Configuration is set before the form opens, for the rules to read at save.
        configure(unified, fundersul);
        // The title codes are typed with the payable title on (the form enables them).
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET GERAR_TITULO_PAGAR_FUNDERSUL = 1"
                      " WHERE CODIGO_EMPRESA = 2"_s);
        // Every rule case works on company 2.
        showCompany();
        // Snapshot of the stored row, to prove a refused save writes nothing.
        const QVariantList before = storedRow();
        onRecordForm([&] {
            // The start page goes in front first, so a refusal that names no page is seen to leave
            // it there.
            m_fx->recordForm()->bringToFront(kStartPage);
            type(typed);
            save();
            // A passing save shows nothing and leaves edit; returning leaves the form for
            // onRecordForm to close, and the stored values are checked after it.
            if (message.isEmpty()) {
                QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.value(0).text));
                QVERIFY(!row().isEditing());
                return;
            }
            // Exactly one message: the first broken rule only.
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(m_messages[0].text, message);
            QCOMPARE(m_messages[0].icon, tavro::ui::MessageIcon::Error);
            // Checked right after the refusal, while the form still shows the page it brought
            // forward.
            QCOMPARE(frontPages(), front);
            if (!focus.isEmpty())
                QCOMPARE(focusedControl(), focus);
            QVERIFY(row().isEditing());
            // Compared as strings so a typed double or int matches the field's own type.
            for (auto it = typed.cbegin(); it != typed.cend(); ++it)
                QCOMPARE(column(it.key()).value().toString(), it.value().toString());
            QCOMPARE(storedRow(), before);
            // Saving again without a change gives the same answer.
            save();
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(m_messages[0].text, message);
            QVERIFY(row().isEditing());
            QCOMPARE(storedRow(), before);
        });
        // Stored values are only checked after a passing case; a refused one was checked against
        // the snapshot.
        if (message.isEmpty()) {
            for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                // Nullness is compared apart because a null value and an empty string both give an
                // empty toString().
                QCOMPARE(this->stored(it.key()).isNull(), it.value().isNull());
                QCOMPARE(this->stored(it.key()).toString(), it.value().toString());
            }
        }
    }
    // However the row comes back into edit before it is saved (a refused save, a failed
    // write, a save of the company before its detail lists), each save encrypts the two
    // mailbox passwords once: what is stored decrypts to what was typed.
    void passwordsEncryptedOnce_data()
    {
        // Each path puts the row back into edit in a different way before the final save.
        QTest::addColumn<QString>("path");
        QTest::newRow("refused, then saved") << u"refused"_s;
        QTest::newRow("write failed, then saved") << u"write failed"_s;
        QTest::newRow("saved first, edited again, saved") << u"saved first"_s;
        QTest::newRow("saved by a list's add, saved") << u"saved by an add"_s;
    }

    void passwordsEncryptedOnce()
    {
        QFETCH(QString, path);
        // Both flags off, so neither the unified chart nor Fundersul rules interfere.
        configure(0, 0);
        showCompany();
        const QString compras = u"compras"_s;
        // Contains a non-ASCII character that is still within Latin-1, so the cipher accepts it.
        const QString financeiro = u"finanças 2024"_s;
        onRecordForm([&] {
            type({{u"SENHA_AUTENTICACAO"_s, compras}, {u"SENHA_FINANC"_s, financeiro}});
            // E110 on with no field marked makes the first save refuse; marking one field
            // afterwards lets the final save pass.
            if (path == u"refused"_s) {
                type({{u"GERA_AJUSTE_DIFAL_E110"_s, 1},
                      {u"GERA_OUTROS_CRED_DIFAL_E110"_s, 0},
                      {u"GERA_OUTROS_DEB_DIFAL_E110"_s, 0},
                      {u"GERA_EXTRA_APURACAO_DIFAL_E110"_s, 0}});
                save();
                // The refusal's single message is checked before the fix.
                QCOMPARE(m_messages.size(), 1);
                column(u"GERA_OUTROS_DEB_DIFAL_E110"_s).setValue(1);
            } else if (path == u"write failed"_s) {
                // Longer than the column: the row is posted, its write refused.
                column(u"RAZAO_SOCIAL"_s).setValue(QString(101, u'x'));
                // The write error reaches the exception sink, not a message box.
                save();
                // Exactly one error is expected; it is cleared so cleanup() does not fail the test
                // for it.
                QCOMPARE(m_errors.size(), 1);
                m_errors.clear();
                // A name that fits, so the final save can write.
                column(u"RAZAO_SOCIAL"_s).setValue(u"Frigorífico Pantanal - Filial"_s);
            } else if (path == u"saved by an add"_s) {
                // The add saves the company before its lookup, which is cancelled.
                ModalAnswers lookup;
                // The lookup is closed without a choice; the company was already saved by the add.
                lookup.add(u"F_PesquisaGlobal2"_s, [](QWidget *window) { window->close(); });
                m_fx->recordForm()
                    ->findChild<QPushButton *>(u"Btn_InserirCFOPSubstituido"_s)
                    ->click();
                // Fails when the add never opened the lookup.
                QVERIFY(lookup.allAnswered());
                // After the add the stored password already carries the cipher prefix, while the
                // field below still shows what was typed.
                QVERIFY(stored(u"SENHA_AUTENTICACAO"_s).toString().startsWith(u"$tvm1$"_s));
            } else {
                // Saves, then puts the same row back into edit straight away.
                m_fx->recordForm()->Grava();
                m_fx->recordForm()->Altera();
            }
            // Whatever the path, the row is back in edit and its fields still hold the plain text
            // as typed.
            QVERIFY(row().isEditing());
            QCOMPARE(column(u"SENHA_AUTENTICACAO"_s).asString(), compras);
            QCOMPARE(column(u"SENHA_FINANC"_s).asString(), financeiro);
            // The final save must pass and leave edit.
            save();
            QVERIFY(!row().isEditing());
        });
        // Both passwords are checked the same way.
        for (const auto &[name, typed] : {std::pair{u"SENHA_AUTENTICACAO"_s, compras},
                                          std::pair{u"SENHA_FINANC"_s, financeiro}}) {
            const QString value = stored(name).toString();
            // The stored value carries the cipher prefix.
            QVERIFY(value.startsWith(u"$tvm1$"_s));
            // Decrypting once must give back the typed text; a value encrypted twice would decrypt
            // to the earlier ciphertext.
            QCOMPARE(tavro::company::decryptMailPassword(value).text, typed);
        }
    }

    // A company typed on the record form with a tax account that no chart has: the save
    // says which and shows it; corrected, the company is written with the keys of what
    // was typed, and a second refusal after the first changes nothing of it.
    void typedCompanySaved()
    {
        // Both flags off; the new company draws its accounts from the charts as they stand.
        configure(0, 0);
        // The list is shown first; the record form is then opened by B_Novo for a new company.
        showCompany();
        QString front;
        QString focused;
        onRecordForm(
            [&] {
                // Brings the edit's page forward, focuses it, selects all and inserts, so the text
                // replaces what the edit showed as typing would.
                const auto typeInto = [this](const QString &name, const QString &text) {
                    auto *edit = m_fx->recordForm()->findChild<QLineEdit *>(name);
                    m_fx->recordForm()->bringToFront(name);
                    edit->setFocus();
                    edit->selectAll();
                    edit->insert(text);
                };
                // Code 77, which the stored checks below read back.
                typeInto(u"E_CODIGO_EMPRESA"_s, u"77"_s);
                typeInto(u"DBEdit2"_s, u"Laticínios Serra Azul Ltda"_s);
                typeInto(u"E_UF"_s, u"MS"_s);
                typeInto(u"E_CODIGO_PAIS"_s, u"1058"_s);
                typeInto(u"E_CONTA_PIS"_s, u"2102002"_s);
                // A tax account number no chart has, to get the first refusal.
                typeInto(u"E_CONTA_ICMS"_s, u"2102099"_s);
                // The data page goes in front before saving, so the refusal is seen to switch
                // pages.
                m_fx->recordForm()->bringToFront(u"TabSheet_Dados"_s);
                // This save is refused; the page and focus it leaves are captured at once.
                m_fx->recordForm()->B_Grava()->click();
                front = frontPages();
                focused = focusedControl();
                // A refusal keeps the form open and the row in edit.
                QVERIFY(m_fx->recordForm()->isVisible());
                QVERIFY(row().isEditing());
                // The refused number is still in the field.
                QCOMPARE(column(u"CONTA_ICMS"_s).asString(), u"2102099"_s);
                // A number that exists; this second save writes the company.
                typeInto(u"E_CONTA_ICMS"_s, u"2102005"_s);
                // Once saved, the form closes and onRecordForm returns.
                m_fx->recordForm()->B_Grava()->click();
            },
            m_fx->list->B_Novo());
        // The single message is the first save's; the second one passed in silence.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text,
                 u"A conta contábil ICMS (aba Parâmetros Contábeis/Fiscais - Contabilidade) "
                 "não existe no Plano de Contas! Por favor verifique."_s);
        // The first refusal brought the accounting page forward and focused the ICMS edit.
        QCOMPARE(front, u"TabSheet_ContabeisFiscais/TabSheet_Contabilidade"_s);
        QCOMPARE(focused, u"E_CONTA_ICMS"_s);
        QCOMPARE(stored(u"RAZAO_SOCIAL"_s, 77).toString(), u"Laticínios Serra Azul Ltda"_s);
        // Country 1058 is stored as key 1, PIS 2102002 as 21 and ICMS 2102005 as 24.
        QCOMPARE(stored(u"ID_PAIS"_s, 77).toInt(), 1);
        QCOMPARE(stored(u"PIS"_s, 77).toInt(), 21);
        QCOMPARE(stored(u"ICMS"_s, 77).toInt(), 24);
        // The list shows it, with what was typed.
        QVERIFY(row().locate(u"CODIGO_EMPRESA"_s, {77}));
        // The list's row holds the corrected number typed on the form.
        QCOMPARE(column(u"CONTA_ICMS"_s).asString(), u"2102005"_s);
    }

    // "&Grava" with the focus still in an edit: the edit writes what was typed and runs its
    // checks, whatever kind of edit it is, as leaving it would; a refusal keeps the form
    // open and writes nothing.
    void focusedEditAtSave_data()
    {
        // Name of the QLineEdit that has focus when Grava is clicked.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        // Empty when the save must pass.
        QTest::addColumn<QString>("message");
        // What the column holds afterwards; empty when a refusal leaves it as it was.
        QTest::addColumn<QString>("column");
        // Empty when a refusal must leave the column as it was stored.
        QTest::addColumn<QString>("saved");
        // The two CNPJ rows differ only in the last digit: one is refused, the other stored.
        QTest::newRow("invalid CNPJ in the masked edit")
            << u"DBEdit12"_s << u"11222333000180"_s << u"CNPJ Inválido !"_s << u"CGC"_s
            << QString();
        QTest::newRow("valid CNPJ in the masked edit")
            << u"DBEdit12"_s << u"11222333000181"_s << QString() << u"CGC"_s << u"11222333000181"_s;
        // A postal code that is not registered is refused by the edit's own check.
        QTest::newRow("unknown postal code")
            << u"E_CEP"_s << u"99999999"_s << u"Cep inválido ou não cadastrado"_s << u"CEP"_s
            << QString();
        // An inactive commitment is refused by the edit's check, even though rules() accepts it
        // without the unified chart.
        QTest::newRow("inactive commitment")
            << u"E_EMPENHO_FATURA"_s << u"1102009"_s << u"Empenho Desativado!!"_s
            << u"EMPENHO_FATURA"_s << QString();
        // The digits typed into the date edit are read day first, then month and year, as the
        // stored value shows.
        QTest::newRow("date typed in the date edit")
            << u"E_DATA_REGISTRO"_s << u"01022024"_s << QString() << u"DATA_REGISTRO"_s
            << u"2024-02-01 00:00:00"_s;
    }

    void focusedEditAtSave()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, column);
        QFETCH(QString, saved);
        configure(0, 0);
        // Turns on the CNPJ/CPF check that the two CNPJ rows depend on.
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET VALIDAR_CNPJ_CPF = 1"_s);
        // Read before any change, for the refused cases to compare against.
        const QVariant before = stored(column);
        showCompany();
        bool keptOpen = false;
        onRecordForm([&] {
            // QVERIFY fails when the edit is missing, before the null pointer is used.
            auto *control = m_fx->recordForm()->findChild<QLineEdit *>(edit);
            QVERIFY(control);
            m_fx->recordForm()->bringToFront(edit);
            control->setFocus();
            control->selectAll();
            // Keys are typed without leaving the edit, so only the save's own commit of the
            // focused edit can write them and run its check.
            QTest::keyClicks(control, typed);
            save();
            // Read inside the modal handler, because onRecordForm closes the form after act
            // returns.
            keptOpen = m_fx->recordForm()->isVisible();
        });
        // One message for a refusal, none for a pass.
        QCOMPARE(m_messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(m_messages[0].text, message);
        QCOMPARE(keptOpen, !message.isEmpty());
        // Unchanged on refusal, the expected text otherwise.
        QCOMPARE(stored(column).toString(), saved.isEmpty() ? before.toString() : saved);
    }

    // The record form, reached on one company, stays hidden while the list moves to
    // another; saving that one, on the form or on the list's row, writes what it holds: the
    // rules read it, and none of the form's controls carries the first company into it
    // (its "Utiliza Proxy" rule would clear the proxy settings of a company without proxy).
    void savedAfterAMoveWithTheFormHidden_data()
    {
        // True saves through the record form; false edits the dataset row directly.
        QTest::addColumn<bool>("onTheForm");
        QTest::newRow("altered on the form") << true;
        QTest::newRow("edited on the list's row") << false;
    }

    void savedAfterAMoveWithTheFormHidden()
    {
        QFETCH(bool, onTheForm);
        // Company 2 uses a proxy; company 3, below, has none but keeps a proxy host and a SINTEGRA
        // user that must survive the save.
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET UTILIZA_PROXY = 1, PROXY = 'proxy.matriz'"
                      " WHERE CODIGO_EMPRESA = 2"_s);
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET UTILIZA_PROXY = 0, PROXY = 'proxy.filial',"
                      " USUARIO_SINTEGRA = 'fiscal' WHERE CODIGO_EMPRESA = 3"_s);
        // Snapshot of company 2, which must come out unchanged.
        const QVariantList first = storedRow(2);
        const QVariant name = stored(u"RAZAO_SOCIAL"_s, 3);
        // The shared row is on company 2 when the record form is first built.
        showCompany(2);
        // Builds the form without showing it, so its controls are loaded with company 2.
        m_fx->recordForm(); // its controls show company 2
        // The row moves to company 3 while the form stays hidden.
        QVERIFY(row().locate(u"CODIGO_EMPRESA"_s, {3}));
        // The only change made to company 3.
        const auto rename = [&] { column(u"NOME_FANTASIA"_s).setValue(u"Filial Centro"_s); };
        if (onTheForm) {
            onRecordForm([&] {
                rename();
                save();
            });
        } else {
            // The list path: edit, post, then apply and commit the cached update to write it.
            row().edit();
            rename();
            row().post();
            row().applyUpdates();
            row().commitUpdates();
        }
        // Neither path may show any message.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.value(0).text));
        QCOMPARE(stored(u"NOME_FANTASIA"_s, 3).toString(), u"Filial Centro"_s);
        // Company 3's proxy host and SINTEGRA user are still its own.
        QCOMPARE(stored(u"PROXY"_s, 3).toString(), u"proxy.filial"_s);
        QCOMPARE(stored(u"USUARIO_SINTEGRA"_s, 3).toString(), u"fiscal"_s);
        // Compared as QVariants, so the stored type must match as well as the text.
        QCOMPARE(stored(u"RAZAO_SOCIAL"_s, 3), name);
        // Company 2's row is exactly as it was before the test.
        QCOMPARE(storedRow(2), first);
    }
};

QTEST_MAIN(TestEmpresaSave)
#include "tst_empresa_save.moc"
