/*
 * Drives the ICMS benefit sub-dialog of the company record form as a user would, and checks what
 * it shows, stores and refuses. Each test first seeds benefit rows with SQL through
 * insertBenefits, then moves the form to a company with onCompany so the reopened benefit query
 * holds them. whileOpen opens the dialog with NovoRegistro, AlteraRegistro or ConsultaRegistro on
 * that query, and the steps run inside its callback, which copies whatever it needs into locals
 * before the dialog closes. Afterwards those locals, the messages and icons the base collects, and
 * the table read straight from the database are compared.
 */
#include "tests/company/SubDialogTestCase.h"

#include "company/TF_EmpresaDetalhe.h"
#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscalICMS.h"
#include "platform/db/Field.h"
#include "platform/widgets/CxDBRadioGroup.h"
#include "platform/widgets/DBText.h"

#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The dialog of the company's ICMS fiscal benefits per CST, driven through its named
// controls over the record form's list, and the rule it stores them by: per CST one benefit
// for both operations, or at most one internal and one interstate.
class TestEmpresaBeneficioFiscal : public SubDialogTestCase
{
    Q_OBJECT

private:
    // A company without benefits.
    static constexpr int kCompany = 2;

    // The sub-dialog is a member of the record form, so every helper reaches it through the
    // fixture that init sets up.
    TF_EmpresaDetalheBeneficioFiscalICMS *dialog()
    {
        return m_fx->recordForm()->F_EmpresaDetalheBeneficioFiscalICMS;
    }
    // The dialog works on the current record of this query, so a row must be located here before
    // it is altered or viewed.
    tavro::db::Query &benefits() { return *m_fx->recordForm()->qryEmpresaCST; }

    // Shows the list at the company and re-reads its benefits; tests call it after seeding, so
    // rows inserted by SQL are in the query.
    void onCompany(int company)
    {
        showListAt(company);
        m_fx->recordForm()->reopenFiscalBenefits();
    }

    // The opener calls NovoRegistro on the benefit query, and act runs while the dialog is shown.
    void newBenefit(const std::function<void()> &act)
    {
        whileOpen(
            dialog(), [this] { dialog()->NovoRegistro(&benefits()); }, act);
    }

    // The benefit with that id, altered.
    void alterBenefit(int id, const std::function<void()> &act)
    {
        // Fails the test without opening the dialog when no row has that id.
        QVERIFY(benefits().locate(u"ID_EMPRESA_BENEFICIO_ICMS"_s, {id}));
        whileOpen(
            dialog(), [this] { dialog()->AlteraRegistro(&benefits()); }, act);
    }

    tavro::widgets::CxDBRadioGroup *operations()
    {
        // Looked up by object name, as every control here is.
        return control<tavro::widgets::CxDBRadioGroup>(dialog(), u"RG_Operacao"_s);
    }

    // A click on the item of the operation ("I", "F" or "A").
    void clickOperation(const QString &operation)
    {
        // The item index is the letter's position in "IFA": "I" is 0, "F" is 1 and "A" is 2, the
        // item newRowAtAmbas expects checked.
        operations()->button(int(QStringLiteral("IFA").indexOf(operation)))->click();
    }

    QString shownDescription()
    {
        // The read-only text that shows the description of the CST.
        return control<tavro::widgets::DBText>(dialog(), u"edtDescricaoCSTICMS"_s)->text();
    }

    // Saves through the dialog's own button, so its checks run as they would on a user's click.
    void save() { control<QToolButton>(dialog(), u"B_Grava"_s)->click(); }

    // The company's benefit rows as "id|CST|code|operation", by id.
    static QStringList storedBenefits()
    {
        // Read from the table rather than the query, so a refused save is seen to leave the
        // database as it was.
        return rowsRead(u"SELECT id_empresa_beneficio_icms, codigo_situacao_tributaria,"
                        " codigo_beneficio, operacao FROM tavro_fis.empresa_beneficio_icms"
                        " WHERE codigo_empresa = %1 ORDER BY 1"_s.arg(kCompany));
    }

    // Each entry "operation" or "CST/operation" or "CST/operation/company" becomes a
    // benefit row with id 100 onwards; "-" stands for a null operation.
    void insertBenefits(const QStringList &entries)
    {
        // Ids start at 100 on each call, clear of the id 6 the dialog gives a new row.
        int id = 100;
        for (const QString &entry : entries) {
            QStringList parts = entry.split(u'/');
            // A lone operation gets CST 060, the CST the tests type.
            if (parts.size() == 1)
                parts.prepend(u"060"_s);
            // Without a company the row belongs to the tested one.
            if (parts.size() == 2)
                parts << QString::number(kCompany);
            // "-" becomes an unquoted SQL NULL; any other text, a single blank included, is quoted
            // as it stands.
            const QString operation = parts.at(1) == u"-" ? u"NULL"_s : u"'%1'"_s.arg(parts.at(1));
            // The code is "X" followed by the id: the entry "I" gives (100, 2, '060', 'X100',
            // 'I'), and "020/A" gives (100, 2, '020', 'X100', 'A').
            m_fx->db.exec(u"INSERT INTO TAVRO_FIS.EMPRESA_BENEFICIO_ICMS VALUES"
                          " (%1, %2, '%3', 'X%1', %4)"_s.arg(id++)
                              .arg(parts.at(2), parts.at(0), operation));
        }
    }

private slots:
    // Every test function and every data row runs between these two.
    void init() { setUpSubDialogTest(); }
    void cleanup() { tearDownSubDialogTest(); }

    // Existing rows of the company, the new (or altered) row, and the warning that refuses
    // it; no warning stores it.
    void duplicateRule_data()
    {
        // Entries in the form insertBenefits reads.
        QTest::addColumn<QStringList>("existing");
        // The id of the row to alter, or 0 for a new row.
        QTest::addColumn<int>("altered");
        QTest::addColumn<QString>("operation");
        // Empty when the save must succeed.
        QTest::addColumn<QString>("warning");

        // The two warnings differ only by the second space after the CST: this one refuses a
        // second row of the same operation, the next one a clash with another operation.
        const QString same = u"Já existe um Benefício Fiscal para o CST 060  e Operação %1."_s;
        const QString beside = u"Já existe um Benefício Fiscal para o CST 060 e Operação %1."_s;
        // An internal and an interstate benefit of one CST stand together.
        QTest::newRow("I beside F") << QStringList{u"F"_s} << 0 << u"I"_s << QString();
        QTest::newRow("F beside I") << QStringList{u"I"_s} << 0 << u"F"_s << QString();
        QTest::newRow("A beside I")
            << QStringList{u"I"_s} << 0 << u"A"_s << beside.arg(u"Interna"_s);
        QTest::newRow("A beside F")
            << QStringList{u"F"_s} << 0 << u"A"_s << beside.arg(u"Interestadual"_s);
        // With both sides present the warning names the internal one, though the interstate row
        // was inserted first.
        QTest::newRow("A beside both")
            << QStringList{u"F"_s, u"I"_s} << 0 << u"A"_s << beside.arg(u"Interna"_s);
        // An existing "Ambas" row blocks either single operation.
        QTest::newRow("I beside A") << QStringList{u"A"_s} << 0 << u"I"_s << beside.arg(u"Ambas"_s);
        QTest::newRow("F beside A") << QStringList{u"A"_s} << 0 << u"F"_s << beside.arg(u"Ambas"_s);
        QTest::newRow("second I") << QStringList{u"I"_s} << 0 << u"I"_s << same.arg(u"Interna"_s);
        QTest::newRow("second F") << QStringList{u"F"_s, u"I"_s} << 0 << u"F"_s
                                  << same.arg(u"Interestadual"_s);
        QTest::newRow("second A") << QStringList{u"A"_s} << 0 << u"A"_s << same.arg(u"Ambas"_s);
        // The row itself is not a duplicate of itself.
        QTest::newRow("altered, same CST and operation")
            << QStringList{u"I"_s, u"F"_s} << 100 << u"I"_s << QString();
        // Row 100 is left out as the row itself, so only the interstate row 101 clashes with the
        // change.
        QTest::newRow("altered from I to A beside F")
            << QStringList{u"I"_s, u"F"_s} << 100 << u"A"_s << beside.arg(u"Interestadual"_s);
        QTest::newRow("null operation counts as A, beside I")
            << QStringList{u"-"_s} << 0 << u"I"_s << beside.arg(u"Ambas"_s);
        QTest::newRow("null operation counts as A, beside A")
            << QStringList{u"-"_s} << 0 << u"A"_s << same.arg(u"Ambas"_s);
        // A single blank in the column counts as "Ambas" too.
        QTest::newRow("blank operation counts as A")
            << QStringList{u" "_s} << 0 << u"F"_s << beside.arg(u"Ambas"_s);
        // One row is of CST 020 and the other belongs to company 1; neither blocks CST 060 of
        // company 2.
        QTest::newRow("other CSTs and companies do not count")
            << QStringList{u"020/A"_s, u"060/A/1"_s} << 0 << u"I"_s << QString();
    }

    void duplicateRule()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, altered);
        QFETCH(QString, operation);
        QFETCH(QString, warning);
        // Seed first, then open the company, so its query reads the seeded rows.
        insertBenefits(existing);
        onCompany(kCompany);
        // The snapshot a refused save must leave unchanged.
        const QStringList before = storedBenefits();

        // Filled inside act right after the save, while the dialog is still open.
        bool open = false;
        bool editing = false;
        QString kept;
        const auto act = [&] {
            // An altered row keeps its CST 060 and only gets a new code; a new row needs its CST
            // typed first.
            if (altered) {
                QVERIFY(!typeAndLeave(dialog(), u"edtCodigoBeneficio"_s, u"NOVO"_s));
            } else {
                QVERIFY(!typeAndLeave(dialog(), u"edtCSTICMS"_s, u"060"_s));
                QVERIFY(!typeAndLeave(dialog(), u"edtCodigoBeneficio"_s, u"NOVO"_s));
            }
            clickOperation(operation);
            save();
            // A refused save leaves the dialog visible and the row in edit with the clicked
            // operation.
            open = dialog()->isVisible();
            editing = benefits().isEditing();
            kept = benefits().fieldByName(u"OPERACAO"_s).asString();
        };
        // A non-zero id picks the alteration.
        altered ? alterBenefit(altered, act) : newBenefit(act);

        const bool refused = !warning.isEmpty();
        // m_messages and m_icons hold what the base collected from the message service.
        QCOMPARE(m_messages, refused ? QStringList{warning} : QStringList());
        if (refused)
            QCOMPARE(m_icons.first(), tavro::ui::MessageIcon::Warning);
        // A refused row stays on the dialog as typed; nothing reaches the database.
        QCOMPARE(open, refused);
        QCOMPARE(editing, refused);
        if (refused) {
            QCOMPARE(kept, operation);
            QCOMPARE(storedBenefits(), before);
            return;
        }
        const QString row = u"%1|060|NOVO|%2"_s.arg(altered ? altered : 6).arg(operation);
        QVERIFY2(storedBenefits().contains(row), qPrintable(storedBenefits().join(u", ")));
        // An insert adds one row; an alteration adds none.
        QCOMPARE(storedBenefits().size(), before.size() + (altered ? 0 : 1));
    }

    // A new benefit starts as one for both operations, on its CST field.
    void newRowAtAmbas()
    {
        onCompany(kCompany);
        newBenefit([this] {
            QCOMPARE(dialog()->windowTitle(), u"Detalhe Benefício Fiscal ICMS"_s);
            QCOMPARE(dialog()->focusWidget(), control<QWidget>(dialog(), u"edtCSTICMS"_s));
            // Item 2 is "A" in the "IFA" order.
            QCOMPARE(operations()->itemIndex(), 2);
            QVERIFY(operations()->button(2)->isChecked());
            QCOMPARE(benefits().fieldByName(u"OPERACAO"_s).asString(), u"A"_s);
            QCOMPARE(benefits().fieldByName(u"OPERACAO_DESCRICAO"_s).asString(), u"Ambas"_s);
            // The id is already given when the dialog opens, before any save.
            QCOMPARE(benefits().fieldByName(u"ID_EMPRESA_BENEFICIO_ICMS"_s).asInteger(), 6);
            // The row takes the company the form is on.
            QCOMPARE(benefits().fieldByName(u"CODIGO_EMPRESA"_s).asInteger(), kCompany);
        });
    }

    // Leaving the CST field describes the CST typed; an empty or unknown one has none.
    void cstDescription_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("description");
        // 051 is also the CST that lookupFillsCst picks.
        QTest::newRow("known") << u"051"_s << u"Diferimento"_s;
        QTest::newRow("unknown") << u"999"_s << QString();
        // A null string clears the field.
        QTest::newRow("cleared") << QString() << QString();
    }

    void cstDescription()
    {
        QFETCH(QString, typed);
        QFETCH(QString, description);
        // Benefit 1 of company 1 starts with a known CST and its description.
        onCompany(1);
        QString before;
        QString shown;
        QString stored;
        alterBenefit(1, [&] {
            before = shownDescription();
            QVERIFY(!typeAndLeave(dialog(), u"edtCSTICMS"_s, typed));
            shown = shownDescription();
            // Both the shown text and the query's DESCRICAO field must follow the typed CST.
            stored = benefits().fieldByName(u"DESCRICAO"_s).asString();
        });
        // Proves the row opened with a description, so an empty result comes from leaving the
        // field.
        QCOMPARE(before, u"Com redução de base de cálculo"_s);
        QCOMPARE(shown, description);
        QCOMPARE(stored, description);
    }

    // The lookup button fills the CST and its description.
    void lookupFillsCst()
    {
        onCompany(kCompany);
        QString code;
        QString shown;
        // Answers the modal lookup window, found by object name, by choosing the DIFERIMENTO row.
        ModalAnswers lookup;
        lookup.add(u"F_PesquisaGlobal2"_s,
                   [](QWidget *window) { chooseInLookup(window, u"DIFERIMENTO"_s); });
        newBenefit([&] {
            control<QToolButton>(dialog(), u"b_CST"_s)->click();
            code = benefits().fieldByName(u"CODIGO_SITUACAO_TRIBUTARIA"_s).asString();
            shown = shownDescription();
        });
        // Fails if the lookup never opened.
        QVERIFY(lookup.allAnswered());
        QCOMPARE(code, u"051"_s);
        QCOMPARE(shown, u"Diferimento"_s);
    }

    // A click on an operation names it while the row is edited, and changes nothing while
    // the row is only viewed.
    void operationClick_data()
    {
        QTest::addColumn<bool>("viewing");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("description");
        // While the row is edited, the click stores "F" and its name.
        QTest::newRow("editing") << false << u"F"_s << u"Interestadual"_s;
        // Viewing keeps benefit 2's own "I" despite the click on "F".
        QTest::newRow("viewing") << true << u"I"_s << u"Interna"_s;
    }

    void operationClick()
    {
        QFETCH(bool, viewing);
        QFETCH(QString, operation);
        QFETCH(QString, description);
        onCompany(1);
        // Benefit 2 of company 1 is the row both cases open.
        QVERIFY(benefits().locate(u"ID_EMPRESA_BENEFICIO_ICMS"_s, {2}));
        QString chosen;
        QString named;
        bool editing = false;
        const auto open = [&] {
            // Viewing opens with ConsultaRegistro, editing with AlteraRegistro.
            viewing ? dialog()->ConsultaRegistro(&benefits())
                    : dialog()->AlteraRegistro(&benefits());
        };
        whileOpen(dialog(), open, [&] {
            clickOperation(u"F"_s);
            chosen = benefits().fieldByName(u"OPERACAO"_s).asString();
            named = benefits().fieldByName(u"OPERACAO_DESCRICAO"_s).asString();
            editing = benefits().isEditing();
        });
        QCOMPARE(chosen, operation);
        QCOMPARE(named, description);
        // Only the alteration leaves the row in edit.
        QCOMPARE(editing, !viewing);
    }

    // A benefit without its CST is refused at save, with the focus on the CST field.
    void emptyCstRefused()
    {
        onCompany(kCompany);
        bool open = false;
        bool inserting = false;
        QWidget *focused = nullptr;
        newBenefit([&] {
            // Only the code is typed; the CST stays empty.
            QVERIFY(!typeAndLeave(dialog(), u"edtCodigoBeneficio"_s, u"X1"_s));
            save();
            open = dialog()->isVisible();
            // Still in Insert state: the refused new row was neither posted nor cancelled.
            inserting = benefits().state() == tavro::db::DataSetState::Insert;
            focused = dialog()->focusWidget();
        });
        QVERIFY(open);
        QVERIFY(inserting);
        QCOMPARE(m_messages, QStringList{u"Informe o CST ICMS!"_s});
        QCOMPARE(m_icons.first(), tavro::ui::MessageIcon::Warning);
        QCOMPARE(focused, control<QWidget>(dialog(), u"edtCSTICMS"_s));
        // Company 2 had no benefits, and none was written.
        QCOMPARE(storedBenefits(), QStringList());
    }
};

QTEST_MAIN(TestEmpresaBeneficioFiscal)
#include "tst_empresa_beneficiofiscal.moc"
