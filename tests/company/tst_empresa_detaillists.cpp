#include "tests/company/SubDialogTestCase.h"

#include "company/TF_EmpresaDetalhe.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "module/core/Globals.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/widgets/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The company's child lists on the record form, driven through their buttons: saving the
// company before a row is added, the lookups and dialogs they open, and rows that stay
// stored whatever becomes of the company's own save.
class TestEmpresaDetailLists : public SubDialogTestCase
{
    Q_OBJECT

private:
    static constexpr int kNewCompany = 900;

    TF_EmpresaDetalhe *form() { return m_fx->recordForm(); }
    tavro::db::Query &row() { return m_fx->empresa(); }

    QPushButton *button(const QString &name) { return onRecordForm<QPushButton>(name); }

    int count(const QString &sql) { return m_fx->db.scalar(sql).toInt(); }

    int childRows(const QString &table, int company)
    {
        const QString sql = u"SELECT COUNT(*) FROM %1 WHERE CODIGO_EMPRESA = %2"_s;
        return count(sql.arg(table).arg(company));
    }

    // The record form on a company: a stored one altered, or a new one with the few
    // columns its save needs. act runs while it is open; then it is closed, unsaved
    // changes answered "Não".
    void withRecordForm(int company, const std::function<void()> &act)
    {
        onRecordFormOf(company, true, act);
    }

    void withNewCompany(const std::function<void()> &act)
    {
        onRecordFormOf(kNewCompany, false, act);
    }

    void onRecordFormOf(int company, bool stored, const std::function<void()> &act)
    {
        m_fx->list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->list.get()));
        if (stored)
            QVERIFY(row().locate(u"CODIGO_EMPRESA"_s, {company}));
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            if (!stored) {
                row().fieldByName(u"CODIGO_EMPRESA"_s).setValue(company);
                row().fieldByName(u"RAZAO_SOCIAL"_s).setValue(u"Laticínios Serra Azul Ltda"_s);
                row().fieldByName(u"UF"_s).setValue(u"MS"_s);
                row().fieldByName(u"CODIGO_PAIS"_s).setValue(1058);
            }
            window->activateWindow();
            QTest::qWaitFor([window] { return window->isActiveWindow(); });
            act();
            window->close();
        });
        (stored ? m_fx->list->B_Altera() : m_fx->list->B_Novo())->click();
        QVERIFY(answers.allAnswered());
    }

    // Clicks the control (a double click on a grid) and tells whether the named window
    // came; it is closed unanswered.
    bool opensWindow(const QString &control, const QString &window)
    {
        bool opened = false;
        ModalAnswers answers;
        if (!window.isEmpty()) {
            answers.add(window, [&opened](QWidget *shown) {
                opened = true;
                shown->close();
            });
        }
        if (auto *grid = form()->findChild<tavro::widgets::DataGrid *>(control))
            emit grid->gridDoubleClicked();
        else
            button(control)->click();
        return opened;
    }

    // Clicks the insert button of a lookup list and takes the row with that code, or
    // cancels when code is null; offered receives the codes the lookup listed.
    void chooseThrough(const QString &control, const QVariant &code, QStringList *offered = nullptr)
    {
        ModalAnswers answers;
        answers.add(u"F_PesquisaGlobal2"_s, [&](QWidget *lookup) {
            tavro::db::Query &rows = *F_PesquisaGlobal2->Query();
            if (offered) {
                for (rows.first(); !rows.eof(); rows.next())
                    *offered << rows.field(0)->asString();
            }
            auto *dialog = static_cast<QDialog *>(lookup);
            if (!code.isNull() && rows.locate(rows.field(0)->fieldName(), {code}))
                dialog->accept();
            else
                dialog->reject();
        });
        button(control)->click();
        QVERIFY(answers.allAnswered());
    }

    // A row added by the button through its dialog: each edit typed and left, then saved.
    void addThroughDialog(const QString &add,
                          const QString &dialogName,
                          const QList<std::pair<QString, QString>> &typed)
    {
        auto *dialog = form()->findChild<QWidget *>(dialogName);
        ModalAnswers answers;
        answers.add(dialogName, [&](QWidget *) {
            for (const auto &[edit, text] : typed)
                QVERIFY(!typeAndLeave(dialog, edit, text));
            control<QToolButton>(dialog, u"B_Grava"_s)->click();
        });
        button(add)->click();
        QVERIFY(answers.allAnswered());
    }

    void addSubstitute(const QString &uf, const QString &number)
    {
        addThroughDialog(u"b_adiciona"_s,
                         u"F_EmpresaDetalheSubstitutoTributario"_s,
                         {{u"DBEdit1"_s, uf}, {u"DBEdit2"_s, number}});
    }

    void addBenefit(const QString &cst, const QString &code)
    {
        addThroughDialog(u"btnInserirBeneficioFiscal"_s,
                         u"F_EmpresaDetalheBeneficioFiscalICMS"_s,
                         {{u"edtCSTICMS"_s, cst}, {u"edtCodigoBeneficio"_s, code}});
    }

    // From now on the database refuses every change of a stored company.
    void rejectCompanyUpdates()
    {
        // A trigger is written in each engine's own language.
        if (m_fx->db.suite.sqlite)
            m_fx->db.exec(u"CREATE TRIGGER TAVRO_FIS.EMPRESA_RECUSADA BEFORE UPDATE ON EMPRESA"
                          " BEGIN SELECT RAISE(ABORT, 'empresa recusada'); END"_s);
        else
            m_fx->db.suite.pgConnection().executeScript(
                u"CREATE FUNCTION TAVRO_FIS.EMPRESA_RECUSADA() RETURNS TRIGGER LANGUAGE plpgsql"
                " AS $$ BEGIN RAISE EXCEPTION 'empresa recusada'; END $$;"
                "CREATE TRIGGER EMPRESA_RECUSADA BEFORE UPDATE ON TAVRO_FIS.EMPRESA"
                " FOR EACH ROW EXECUTE FUNCTION TAVRO_FIS.EMPRESA_RECUSADA();"_s);
    }

    // The register-1601 switch on, so its insert button is enabled.
    void generate1601()
    {
        auto *box = onRecordForm<QCheckBox>(u"chkRegistro1601"_s);
        if (!box->isChecked())
            box->click();
    }

private slots:
    void init()
    {
        setUpSubDialogTest();
        // The registration numbers typed here are not the concern of these tests.
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET VALIDAR_INSCRICAO_ESTADUAL = 0"_s);
    }
    void cleanup() { tearDownSubDialogTest(); }

    // A company never saved is stored by the first add of any list, before the list's
    // lookup or dialog opens, and stays in edit on the form.
    void addSavesTheCompanyFirst_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        QTest::newRow("tax substitute")
            << u"b_adiciona"_s << u"F_EmpresaDetalheSubstitutoTributario"_s;
        QTest::newRow("CFOP") << u"Btn_InserirCFOPSubstituido"_s << u"F_PesquisaGlobal2"_s;
        QTest::newRow("bank history") << u"BtnInserirRegistro1601"_s << u"F_PesquisaGlobal2"_s;
        QTest::newRow("benefit") << u"btnInserirBeneficioFiscal"_s
                                 << u"F_EmpresaDetalheBeneficioFiscalICMS"_s;
        // Without "Exige Código de Benefício Fiscal" the update only saves.
        QTest::newRow("benefit update") << u"btnAtualizacaoBeneficio"_s << QString();
    }

    void addSavesTheCompanyFirst()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        bool opened = false;
        bool editing = false;
        withNewCompany([&] {
            if (control == u"BtnInserirRegistro1601"_s)
                generate1601();
            // Enabled for the check: the button follows the option only on the form.
            button(control)->setEnabled(true);
            opened = opensWindow(control, window);
            editing = row().isEditing();
        });
        QCOMPARE(opened, !window.isEmpty());
        QVERIFY(editing);
        QCOMPARE(count(u"SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = %1"_s.arg(
                     kNewCompany)),
                 1);
    }

    // A save the rules refuse, or the database fails, stops each add before its lookup or
    // dialog: nothing of the company is stored.
    void refusedSaveStopsTheAdd_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("databaseFails");
        const QList<std::pair<const char *, QString>>
            adds{{"b_adiciona", u"F_EmpresaDetalheSubstitutoTributario"_s},
                 {"Btn_InserirCFOPSubstituido", u"F_PesquisaGlobal2"_s},
                 {"BtnInserirRegistro1601", u"F_PesquisaGlobal2"_s},
                 {"btnInserirBeneficioFiscal", u"F_EmpresaDetalheBeneficioFiscalICMS"_s},
                 {"btnAtualizacaoBeneficio", u"F_EmpresaDetalheBeneficioFiscal"_s}};
        for (const auto &[control, window] : adds) {
            QTest::addRow("%s refused", control) << QString::fromLatin1(control) << window << false;
            QTest::addRow("%s failed", control) << QString::fromLatin1(control) << window << true;
        }
    }

    void refusedSaveStopsTheAdd()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        QFETCH(bool, databaseFails);
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = 1,"
                      " GERAR_REGISTRO_1601 = 1 WHERE CODIGO_EMPRESA = 1"_s);
        if (databaseFails) {
            rejectCompanyUpdates();
        }
        bool opened = true;
        withRecordForm(1, [&] {
            row().fieldByName(u"NOME_FANTASIA"_s).setValue(u"Outro nome"_s);
            // An unknown state is refused by the save rules.
            if (!databaseFails)
                row().fieldByName(u"UF"_s).setValue(u"XX"_s);
            opened = opensWindow(control, window);
        });
        QVERIFY(!opened);
        QVERIFY(m_fx->db
                    .scalar(u"SELECT NOME_FANTASIA FROM TAVRO_FIS.EMPRESA"
                            " WHERE CODIGO_EMPRESA = 1"_s)
                    .toString()
                != u"Outro nome"_s);
        QVERIFY(databaseFails ? !m_errors.isEmpty() : !m_messages.isEmpty());
        m_errors.clear();
    }

    // The lookups offer only entry natures and credit histories the company has not
    // listed yet; the row chosen is stored at once and listed.
    void lookupsOfferWhatIsNotListed_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered");
        QTest::addColumn<int>("chosen");
        // Company 1 lists 1403 and 2403; 5101 is an exit.
        QTest::newRow("CFOPs") << u"Btn_InserirCFOPSubstituido"_s << u"Qr_CFOP_Substituido"_s
                               << u"TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO"_s
                               << QStringList{u"1101"_s, u"1102"_s, u"2102"_s}
                               << QStringList{u"1403"_s, u"2403"_s, u"5101"_s} << 1102;
        // Company 1 lists 1, 3 and 7; 2, 4 and 6 are debits.
        QTest::newRow("bank histories")
            << u"BtnInserirRegistro1601"_s << u"Qr_HistoricoBancarioEFD"_s
            << u"TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD"_s << QStringList{u"5"_s, u"8"_s}
            << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"6"_s, u"7"_s} << 5;
    }

    void lookupsOfferWhatIsNotListed()
    {
        QFETCH(QString, control);
        QFETCH(QString, list);
        QFETCH(QString, table);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        QFETCH(int, chosen);
        m_fx->db.exec(
            u"UPDATE TAVRO_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1 WHERE CODIGO_EMPRESA = 1"_s);
        const int before = childRows(table, 1);
        QStringList listedByLookup;
        int rows = 0;
        withRecordForm(1, [&] {
            chooseThrough(control, chosen, &listedByLookup);
            rows = form()->findChild<tavro::db::Query *>(list)->recordCount();
        });
        for (const QString &code : offered)
            QVERIFY2(listedByLookup.contains(code), qPrintable(code));
        for (const QString &code : notOffered)
            QVERIFY2(!listedByLookup.contains(code), qPrintable(code));
        QCOMPARE(childRows(table, 1), before + 1);
        QCOMPARE(rows, before + 1);
    }

    // Deleting the last row asks first, stores the delete and disables the button.
    void deleteButtonsFollowTheRows_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("table");
        QTest::newRow("CFOP") << u"INSERT INTO TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO"
                                 " VALUES (9, 2, 1101)"_s
                              << u"Btn_ExcluirCFOPSubstituido"_s
                              << u"TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO"_s;
        QTest::newRow("bank history")
            << u"INSERT INTO TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD VALUES (9, 2, 5)"_s
            << u"BtnExcluirRegistro1601"_s << u"TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD"_s;
    }

    void deleteButtonsFollowTheRows()
    {
        QFETCH(QString, setup);
        QFETCH(QString, control);
        QFETCH(QString, table);
        m_fx->db.exec(setup);
        m_fx->db.exec(
            u"UPDATE TAVRO_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1 WHERE CODIGO_EMPRESA = 2"_s);
        bool enabledBefore = false;
        bool enabledAfter = true;
        withRecordForm(2, [&] {
            enabledBefore = button(control)->isEnabled();
            button(control)->click();
            enabledAfter = button(control)->isEnabled();
        });
        QVERIFY(enabledBefore);
        QCOMPARE(m_messages, QStringList{u"Deseja excluir o registro?"_s});
        QCOMPARE(childRows(table, 2), 0);
        QVERIFY(!enabledAfter);
    }

    // On an empty list, modifying, deleting and the double click open nothing and ask
    // nothing.
    void emptyListsDoNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        const QString substitute = u"F_EmpresaDetalheSubstitutoTributario"_s;
        const QString benefit = u"F_EmpresaDetalheBeneficioFiscalICMS"_s;
        QTest::newRow("M&odifica") << u"b_modifica"_s << substitute;
        QTest::newRow("E&xclui") << u"b_exclui"_s << substitute;
        QTest::newRow("alter benefit") << u"btnAlterarBeneficioFiscal"_s << benefit;
        QTest::newRow("delete benefit") << u"btnExcluirBeneficioFiscal"_s << benefit;
        QTest::newRow("double click") << u"grdEmpresaCSTDBTb"_s << benefit;
    }

    void emptyListsDoNothing()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = 1"
                      " WHERE CODIGO_EMPRESA = 2"_s);
        bool opened = true;
        withRecordForm(2, [&] { opened = opensWindow(control, window); });
        QVERIFY(!opened);
        QVERIFY(m_messages.isEmpty());
    }

    // The double click alters a benefit only while "Alterar" may be used.
    void doubleClickFollowsTheAlterButton_data()
    {
        QTest::addColumn<int>("exige");
        QTest::addColumn<bool>("opens");
        QTest::newRow("benefit code required") << 1 << true;
        QTest::newRow("not required, button disabled") << 0 << false;
    }

    void doubleClickFollowsTheAlterButton()
    {
        QFETCH(int, exige);
        QFETCH(bool, opens);
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = %1"
                      " WHERE CODIGO_EMPRESA = 1"_s.arg(exige));
        bool opened = !opens;
        withRecordForm(1, [&] {
            opened = opensWindow(u"grdEmpresaCSTDBTb"_s, u"F_EmpresaDetalheBeneficioFiscalICMS"_s);
        });
        QCOMPARE(opened, opens);
    }

    // Rows added to the lists stay stored when the company's own save fails afterwards,
    // or when the form is closed without saving.
    void childRowsOutliveTheCompanySave_data()
    {
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("company save fails") << true;
        QTest::newRow("closed with Não") << false;
    }

    void childRowsOutliveTheCompanySave()
    {
        QFETCH(bool, saveFails);
        m_fx->db.exec(
            u"UPDATE TAVRO_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1 WHERE CODIGO_EMPRESA = 2"_s);
        bool stillOpen = false;
        withRecordForm(2, [&] {
            chooseThrough(u"Btn_InserirCFOPSubstituido"_s, 1102);
            chooseThrough(u"BtnInserirRegistro1601"_s, 5);
            addSubstitute(u"MT"_s, u"131234567"_s);
            if (saveFails) {
                rejectCompanyUpdates();
                row().fieldByName(u"NOME_FANTASIA"_s).setValue(u"Outro nome"_s);
                form()->B_Grava()->click();
                stillOpen = form()->isVisible();
            }
        });
        QCOMPARE(stillOpen, saveFails);
        QCOMPARE(m_errors.size(), saveFails ? 1 : 0);
        m_errors.clear();
        QCOMPARE(childRows(u"TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO"_s, 2), 1);
        QCOMPARE(childRows(u"TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD"_s, 2), 1);
        QCOMPARE(childRows(u"TAVRO_FIS.SUBSTITUTO_TRIBUTARIO"_s, 2), 1);
    }

    // A user who may not change the company cannot change it through its lists.
    void viewOnlyLocksEveryChildAction()
    {
        m_fx->db.setUser(u"CONSULTA"_s);
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET EXIGE_BENEFICIO_FISCAL_ICMS = 1,"
                      " GERAR_REGISTRO_1601 = 1 WHERE CODIGO_EMPRESA = 1"_s);
        QStringList enabled;
        bool opened = true;
        withRecordForm(1, [&] {
            for (const char *name : {"b_adiciona",
                                     "b_modifica",
                                     "b_exclui",
                                     "Btn_InserirCFOPSubstituido",
                                     "Btn_ExcluirCFOPSubstituido",
                                     "BtnInserirRegistro1601",
                                     "BtnExcluirRegistro1601",
                                     "btnInserirBeneficioFiscal",
                                     "btnAlterarBeneficioFiscal",
                                     "btnExcluirBeneficioFiscal",
                                     "btnAtualizacaoBeneficio"}) {
                if (button(QString::fromLatin1(name))->isEnabled())
                    enabled << QString::fromLatin1(name);
            }
            for (const char *name : {"Adiciona1", "Modifica1", "Exclui1"}) {
                auto *entry = onRecordForm<QWidget>(u"grdSubstituto"_s)
                                  ->findChild<QAction *>(QString::fromLatin1(name));
                QVERIFY2(entry, name);
                if (entry->isEnabled())
                    enabled << QString::fromLatin1(name);
            }
            opened = opensWindow(u"grdEmpresaCSTDBTb"_s, u"F_EmpresaDetalheBeneficioFiscalICMS"_s);
        });
        QCOMPARE(enabled, QStringList());
        QVERIFY(!opened);
    }

    // A new company with one row in each list, closed and opened again: every row listed.
    void newCompanyKeepsItsRows()
    {
        withNewCompany([&] {
            addSubstitute(u"MT"_s, u"131234567"_s);
            chooseThrough(u"Btn_InserirCFOPSubstituido"_s, 1101);
            generate1601();
            chooseThrough(u"BtnInserirRegistro1601"_s, 8);
            onRecordForm<QCheckBox>(u"ckb_beneficioFiscal"_s)->click();
            addBenefit(u"040"_s, u"MS810003"_s);
        });
        QCOMPARE(m_messages, QStringList());
        QStringList listed;
        withRecordForm(kNewCompany, [&] {
            for (const char *name : {"Q_Substituto",
                                     "Qr_CFOP_Substituido",
                                     "Qr_HistoricoBancarioEFD",
                                     "qryEmpresaCST"}) {
                listed << u"%1:%2"_s.arg(QString::fromLatin1(name))
                              .arg(form()
                                       ->findChild<tavro::db::Query *>(QString::fromLatin1(name))
                                       ->recordCount());
            }
        });
        QCOMPARE(listed,
                 (QStringList{u"Q_Substituto:1"_s,
                              u"Qr_CFOP_Substituido:1"_s,
                              u"Qr_HistoricoBancarioEFD:1"_s,
                              u"qryEmpresaCST:1"_s}));
    }
};

QTEST_MAIN(TestEmpresaDetailLists)
#include "tst_empresa_detaillists.moc"
