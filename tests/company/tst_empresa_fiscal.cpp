// The tax and bookkeeping options of the company record form, and the pages its opening
// shows: rules run at every change of their boxes, write only while a company is edited.

#include "tests/company/EmpresaTestCase.h"

#include "company/TF_EmpresaDetalhe.h"
#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBRadioGroup.h"
#include "platform/widgets/DataGrid.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using tavro::db::DataSetState;

// Each private slot is a Qt Test function, and a slot ending in _data feeds its rows to the slot
// of the same name. Most tests first write the company's options with setStored, then show the
// list and check the record form inside the callback given to alterCompany.
class TestEmpresaFiscal : public EmpresaTestCase
{
    Q_OBJECT

private:
    // The column lookups and the state and locate checks all go through this one query, so a value
    // read here belongs to whichever company the list currently stands on.
    tavro::db::Query &row() { return m_fx->empresa(); }
    // Tests read and set values through fields rather than through widgets, so the effect of a
    // click's rule is checked on the field value itself.
    tavro::db::Field &column(const QString &name) { return row().fieldByName(name); }

    // The SET clause and the company code are pasted into the SQL text unquoted, so string values
    // must carry their own quotes, as 'MI' does, and NULL is written as the bare word. The write
    // goes straight to the table before the list is shown, so each test starts from known option
    // values.
    void setStored(int company, const QString &assignments)
    {
        m_fx->db.exec(
            u"UPDATE TAVRO_FIS.EMPRESA SET %1 WHERE CODIGO_EMPRESA = %2"_s.arg(assignments)
                .arg(company));
    }

    // The locked state of the method edits is checked through the "readOnly" property rather than
    // isEnabled. A widget without that property gives an invalid QVariant, which converts to
    // false.
    bool readOnly(const char *edit)
    {
        return onRecordForm<QWidget>(QString::fromLatin1(edit))->property("readOnly").toBool();
    }

private slots:
    // Qt Test calls init and cleanup around each test function and around each data row, so
    // setUpCompanyTest runs once per row.
    void init() { setUpCompanyTest(); }
    void cleanup() { tearDownCompanyTest(); }

    // The opening reads the company's child lists into their grids and the option lists
    // into their combos; a company without rows shows empty grids.
    void listsAtOpening_data()
    {
        // The columns are the company code, the stored value of GERAR_REGISTRO_1601, the expected
        // row counts of the four grids in the order they are read below, and whether the delete
        // button of register 1601 is expected to be enabled.
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("register1601");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("deleteHistory");
        // Company 1 has 3, 2, 3 and 3 rows. Turning register 1601 off leaves those counts
        // unchanged and only disables the delete button.
        QTest::newRow("head office") << 1 << 1 << QList<int>{3, 2, 3, 3} << true;
        QTest::newRow("head office, register 1601 off")
            << 1 << 0 << QList<int>{3, 2, 3, 3} << false;
        // Company 2 has no child rows, and its delete button stays off although register 1601 is
        // on. Together the three rows show the button needs both the option and rows in the lists.
        QTest::newRow("branch without lists") << 2 << 1 << QList<int>{0, 0, 0, 0} << false;
    }

    void listsAtOpening()
    {
        QFETCH(int, company);
        QFETCH(int, register1601);
        QFETCH(QList<int>, rows);
        QFETCH(bool, deleteHistory);
        // Methods are stored on and automatic posting off, so the credit-type combo is expected on
        // its "0 - Nenhum" entry. In methodsAtOpening the opening resets the credit type to 0 for
        // a company in this state.
        setStored(company,
                  u"GERAR_REGISTRO_1601 = %1, UTILIZA_METODO_AJUS_PRESUMIDO = 1,"
                  " METODO_AJUS_LANC_AUTOMATICO = 0"_s.arg(register1601));
        showListAt(company);
        QList<int> seen;
        QString creditType;
        // The counts, button state and combo text are captured while the record form is open, and
        // the lists and text are compared after the callback returns.
        alterCompany([&](QWidget *) {
            // The order of these grid names fixes the order of the expected counts in each data
            // row.
            for (const QString &grid : {u"grdSubstituto"_s,
                                        u"grdCFOPSubstituido"_s,
                                        u"grdHistoricoBancarioEFD"_s,
                                        u"grdEmpresaCSTDBTb"_s})
                seen << onRecordForm<tavro::widgets::DataGrid>(grid)->model()->rowCount();
            QCOMPARE(onRecordForm<QWidget>(u"BtnExcluirRegistro1601"_s)->isEnabled(), deleteHistory);
            creditType = onRecordForm<tavro::widgets::DBLookupComboBox>(
                             u"E_METODO_AJUS_TIPO_CREDITO"_s)
                             ->currentText();
        });
        QCOMPARE(seen, rows);
        QCOMPARE(creditType, u"0 - Nenhum"_s);
    }

    // Options toggled on the record form and saved with "&Grava" reach the company's row;
    // the list keys reset to 0 are stored as NULL.
    void savedOptions()
    {
        // Company 2 starts with every option this test toggles turned off. A credit type of 101
        // and reason 'MI' are also stored, so the save can be seen to clear them.
        setStored(2,
                  u"UTILIZA_METODO_AJUS_PRESUMIDO = 0, METODO_AJUS_LANC_AUTOMATICO = 0,"
                  " METODO_AJUS_TIPO_CREDITO = 101, METODO_AJUS_MOTIVO_MI = 'MI',"
                  " GERA_AJUSTE_DIFAL_E110 = 0, GERA_OUTROS_CRED_DIFAL_E110 = 0,"
                  " GERA_OUTROS_DEB_DIFAL_E110 = 0, GERA_EXTRA_APURACAO_DIFAL_E110 = 0,"
                  " GERAR_REGISTRO_1601 = 0, MOV_RECEBER_1601 = 0,"
                  " GERA_REGISTRO_C197_PCAT66 = 0, GERA_REGISTRO_D197_PCAT66 = 0,"
                  " COD_AJUSTE_ISENTAS_OUT_PCAT66 = NULL, INCIDENCIA_TRIB_PIS_COFINS = 1"_s);
        showListAt(2);
        ModalAnswers answers;
        // The handler is keyed by the form name F_EmpresaDetalhe and is expected to run once when
        // B_Altera opens that form; allAnswered later confirms that it ran. All the edits and the
        // save happen inside it.
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *) {
            const auto click = [&](const QString &box) {
                onRecordForm<tavro::widgets::DBCheckBox>(box)->click();
            };
            // Checking the methods box turns the null rates into 0, as the COFINS_C check shows,
            // before each rate is set.
            click(u"cbxUtilizarMetodos"_s);
            QCOMPARE(column(u"METODO_AJUS_ALIQUOTA_COFINS_C"_s).value().toInt(), 0);
            QVERIFY(!column(u"METODO_AJUS_ALIQUOTA_COFINS_C"_s).isNull());
            const QStringList rates
                = {u"PIS_A"_s, u"COFINS_A"_s, u"PIS_B"_s, u"COFINS_B"_s, u"PIS_C"_s, u"COFINS_C"_s};
            // The six rates get 1.65 + i in this order: PIS_A gets 1.65, COFINS_A 2.65, and so on
            // up to COFINS_C with 1.65 + 5 = 6.65. These are the two values checked after the
            // save.
            for (qsizetype i = 0; i < rates.size(); ++i)
                column(u"METODO_AJUS_ALIQUOTA_"_s + rates[i]).setValue(1.65 + i);
            // Automatic posting is turned on, credit type 102 is set, then posting is turned off
            // again. Its rule resets the credit type to 0, so the save stores
            // METODO_AJUS_TIPO_CREDITO as NULL instead of 102.
            click(u"cbxLancaAutomatico"_s);
            column(u"METODO_AJUS_TIPO_CREDITO"_s).setValue(102);
            click(u"cbxLancaAutomatico"_s);
            // Checking the E110 adjustment over three zeros proposes the credit and extra-apuração
            // sub-options, which is why the saved row has 1, 0 and 1.
            click(u"CkB_GeraAjusteDifalE110"_s);
            // Turning register 1601 on forces MOV_RECEBER_1601 to 1, which is checked after the
            // save.
            click(u"chkRegistro1601"_s);
            click(u"CkB_GeraRegistroC197PortariaCAT"_s);
            column(u"COD_AJUSTE_ISENTAS_OUT_PCAT66"_s).setValue(u"SP020720"_s);
            column(u"COD_AJUSTE_ICMS_ST_PCAT66"_s).setValue(u"SP10090719"_s);
            // Button 1 of the regime group stores 2, checked after the save, while button 0 stores
            // 1 in regimeSwitchKeepsTheAdjustmentCode. This choice also shows the panel where the
            // adjustment code 3 is entered.
            onRecordForm<tavro::widgets::DBRadioGroup>(u"rdgIncidenciaTributaria"_s)
                ->button(1)
                ->click();
            column(u"CODIGO_AJUSTE_PIS_COFINS"_s).setValue(3);
            m_fx->recordForm()->B_Grava()->click();
            // A save the company's rules refuse leaves the form open: close it, so the
            // test reports the refusal instead of waiting.
            if (m_fx->recordForm()->isVisible()) {
                // The edit is cancelled before closing so the row is not left in edit state. The
                // stored values checked below then still show that the save did not happen.
                row().cancel();
                m_fx->recordForm()->close();
            }
        });
        // B_Altera on the list opens the record form for company 2, and the answer registered
        // above drives the whole edit.
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        // Any text collected in m_messages fails the test, and its lines are joined into the
        // failure message.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
        // Browse alone does not prove a save, since the cancel path also ends there; the stored
        // values below do.
        QCOMPARE(row().state(), DataSetState::Browse);
        // Each column is read back from the database, not from the dataset, so the checks see what
        // the save actually wrote.
        const auto stored = [&](const char *name) {
            return m_fx->db.scalar(
                u"SELECT %1 FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"_s.arg(
                    QString::fromLatin1(name)));
        };
        QCOMPARE(stored("UTILIZA_METODO_AJUS_PRESUMIDO").toInt(), 1);
        QCOMPARE(stored("METODO_AJUS_LANC_AUTOMATICO").toInt(), 0);
        QCOMPARE(stored("METODO_AJUS_ALIQUOTA_PIS_A").toDouble(), 1.65);
        QCOMPARE(stored("METODO_AJUS_ALIQUOTA_COFINS_C").toDouble(), 6.65);
        QVERIFY(stored("METODO_AJUS_TIPO_CREDITO").isNull());
        QVERIFY(stored("METODO_AJUS_CODIGO_AJUSTE").isNull());
        QVERIFY(stored("METODO_AJUS_MOTIVO_MI").isNull());
        QCOMPARE(stored("GERA_AJUSTE_DIFAL_E110").toInt(), 1);
        QCOMPARE(stored("GERA_OUTROS_CRED_DIFAL_E110").toInt(), 1);
        QCOMPARE(stored("GERA_OUTROS_DEB_DIFAL_E110").toInt(), 0);
        QCOMPARE(stored("GERA_EXTRA_APURACAO_DIFAL_E110").toInt(), 1);
        QCOMPARE(stored("GERAR_REGISTRO_1601").toInt(), 1);
        QCOMPARE(stored("MOV_RECEBER_1601").toInt(), 1);
        QCOMPARE(stored("GERA_REGISTRO_C197_PCAT66").toInt(), 1);
        QCOMPARE(stored("GERA_REGISTRO_D197_PCAT66").toInt(), 0);
        QCOMPARE(stored("COD_AJUSTE_ISENTAS_OUT_PCAT66").toString(), u"SP020720"_s);
        QCOMPARE(stored("INCIDENCIA_TRIB_PIS_COFINS").toInt(), 2);
        QCOMPARE(stored("CODIGO_AJUSTE_PIS_COFINS").toInt(), 3);
    }

    // Every opening brings the first pages to the front; "Fundersul" is there only where
    // the suite uses it (exactly 1), "Fundepec" only for a company of the state "GO".
    void pagesAtOpening_data()
    {
        // The flag is pasted into the SQL unquoted, so the row "NULL" stores a real NULL rather
        // than the text.
        QTest::addColumn<QString>("fundersulFlag");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<bool>("fundersul");
        QTest::addColumn<bool>("fundepec");
        QTest::newRow("Fundersul on, Goiás") << u"1"_s << u"GO"_s << true << true;
        QTest::newRow("Fundersul off") << u"0"_s << u"MS"_s << false << false;
        // A value of 2 hides the page, so only exactly 1 counts as on, not any non-zero value.
        QTest::newRow("Fundersul 2 is not on") << u"2"_s << u"MS"_s << false << false;
        QTest::newRow("Fundersul unset") << u"NULL"_s << u"MS"_s << false << false;
    }

    void pagesAtOpening()
    {
        QFETCH(QString, fundersulFlag);
        QFETCH(QString, uf);
        QFETCH(bool, fundersul);
        QFETCH(bool, fundepec);
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET UTILIZA_FUNDERSUL = %1"_s.arg(fundersulFlag));
        setStored(2, u"UF = '%1'"_s.arg(uf));
        showListAt(2);
        auto *pages = onRecordForm<QTabWidget>(u"PageControl1"_s);
        auto *fiscalPages = onRecordForm<QTabWidget>(u"PageControl_Fiscal"_s);
        auto *accountingPages = onRecordForm<QTabWidget>(u"PageControl_ContabeisFiscais"_s);
        // Each tab widget is moved away from its opening page beforehand, so the checks inside can
        // tell a reset at opening from a page simply left where it was.
        pages->setCurrentIndex(pages->count() - 1);
        fiscalPages->setCurrentIndex(fiscalPages->count() - 1);
        accountingPages->setCurrentIndex(1);
        bool fundepecShown = false;
        alterCompany([&](QWidget *) {
            QCOMPARE(pages->tabText(pages->currentIndex()), u"Dados"_s);
            QCOMPARE(fiscalPages->tabText(fiscalPages->currentIndex()), u"Nova Gia"_s);
            QCOMPARE(accountingPages->tabText(accountingPages->currentIndex()), u"Contabilidade"_s);
            // Fundersul's visibility is read at opening with the pages as they were reset.
            // Fundepec's is read only after the fiscal page is brought forward, since
            // fundepecFollowsTheState shows it is decided each time that page is shown.
            QCOMPARE(fiscalPages->isTabVisible(
                         fiscalPages->indexOf(onRecordForm<QWidget>(u"TabSheet_Fundersul"_s))),
                     fundersul);
            pages->setCurrentWidget(onRecordForm<QWidget>(u"TabSheet_ContabeisFiscais"_s));
            accountingPages->setCurrentWidget(onRecordForm<QWidget>(u"tabFiscal"_s));
            fundepecShown = fiscalPages->isTabVisible(
                fiscalPages->indexOf(onRecordForm<QWidget>(u"TabSheet_Fundepec"_s)));
        });
        QCOMPARE(fundepecShown, fundepec);
    }

    // "Fundepec" follows the state each time "Fiscal" is shown, not only at opening.
    void fundepecFollowsTheState()
    {
        // Starting from MS, the first check expects the Fundepec page hidden.
        setStored(2, u"UF = 'MS'"_s);
        showListAt(2);
        auto *pages = onRecordForm<QTabWidget>(u"PageControl1"_s);
        auto *accountingPages = onRecordForm<QTabWidget>(u"PageControl_ContabeisFiscais"_s);
        auto *fiscalPages = onRecordForm<QTabWidget>(u"PageControl_Fiscal"_s);
        const auto fundepecShown = [&] {
            return fiscalPages->isTabVisible(
                fiscalPages->indexOf(onRecordForm<QWidget>(u"TabSheet_Fundepec"_s)));
        };
        QList<bool> seen;
        alterCompany([&](QWidget *) {
            pages->setCurrentWidget(onRecordForm<QWidget>(u"TabSheet_ContabeisFiscais"_s));
            accountingPages->setCurrentWidget(onRecordForm<QWidget>(u"tabFiscal"_s));
            seen << fundepecShown();
            // The state is changed while another page is in front, so only returning to the fiscal
            // page can update Fundepec's visibility.
            pages->setCurrentWidget(onRecordForm<QWidget>(u"TabSheet_Dados"_s));
            column(u"UF"_s).setValue(u"GO"_s);
            pages->setCurrentWidget(onRecordForm<QWidget>(u"TabSheet_ContabeisFiscais"_s));
            seen << fundepecShown();
            pages->setCurrentWidget(onRecordForm<QWidget>(u"TabSheet_Dados"_s));
            // Lower-case "go" hides the page again, so the state comparison is case-sensitive. The
            // sequence MS, GO, go gives false, true, false.
            column(u"UF"_s).setValue(u"go"_s);
            pages->setCurrentWidget(onRecordForm<QWidget>(u"TabSheet_ContabeisFiscais"_s));
            seen << fundepecShown();
        });
        QCOMPARE(seen, (QList<bool>{false, true, false}));
    }

    // At opening the method rates follow the method box: unchecked nulls them, checked
    // turns null rates into 0 and keeps the others; the automatic posting likewise.
    void methodsAtOpening_data()
    {
        QTest::addColumn<int>("methods");
        QTest::addColumn<int>("automatic");
        QTest::addColumn<QVariant>("rateA");
        QTest::addColumn<QVariant>("rateB");
        QTest::addColumn<QVariant>("creditType");
        QTest::addColumn<QVariant>("reason");
        // With methods off, both rates become null, including the stored 1.65. Credit type 101
        // becomes 0 and reason MI becomes null.
        QTest::newRow("methods off")
            << 0 << 0 << QVariant() << QVariant() << QVariant(0) << QVariant();
        // With methods on, PIS_A keeps 1.65 and the null PIS_B becomes 0. With automatic posting
        // on, 101 and MI are both kept.
        QTest::newRow("methods on, automatic on")
            << 1 << 1 << QVariant(1.65) << QVariant(0) << QVariant(101) << QVariant(u"MI"_s);
        // With automatic posting off, the credit type is reset to 0 and MI is nulled even though
        // methods are on.
        QTest::newRow("methods on, automatic off")
            << 1 << 0 << QVariant(1.65) << QVariant(0) << QVariant(0) << QVariant();
    }

    void methodsAtOpening()
    {
        QFETCH(int, methods);
        QFETCH(int, automatic);
        QFETCH(QVariant, rateA);
        QFETCH(QVariant, rateB);
        QFETCH(QVariant, creditType);
        QFETCH(QVariant, reason);
        // PIS_A has a value and PIS_B is NULL, so both halves of the rate rule are exercised.
        setStored(2,
                  u"UTILIZA_METODO_AJUS_PRESUMIDO = %1, METODO_AJUS_LANC_AUTOMATICO = %2,"
                  " METODO_AJUS_ALIQUOTA_PIS_A = 1.65, METODO_AJUS_ALIQUOTA_PIS_B = NULL,"
                  " METODO_AJUS_TIPO_CREDITO = 101, METODO_AJUS_MOTIVO_MI = 'MI'"_s.arg(methods)
                      .arg(automatic));
        showListAt(2);
        alterCompany([&](QWidget *) {
            QCOMPARE(column(u"METODO_AJUS_ALIQUOTA_PIS_A"_s).value(), rateA);
            QCOMPARE(column(u"METODO_AJUS_ALIQUOTA_PIS_B"_s).value(), rateB);
            // The values are compared through toInt, so a null credit type and 0 both read as 0
            // here.
            QCOMPARE(column(u"METODO_AJUS_TIPO_CREDITO"_s).value().toInt(), creditType.toInt());
            QCOMPARE(column(u"METODO_AJUS_MOTIVO_MI"_s).value(), reason);
            // The rate edit is read-only exactly when methods are off, and the MI reason edit
            // exactly when automatic posting is off.
            QCOMPARE(readOnly("E_METODO_AJUS_ALIQUOTA_PIS_A"), methods == 0);
            QCOMPARE(readOnly("E_METODO_AJUS_MOTIVO_MI"), automatic == 0);
            QCOMPARE(onRecordForm<QWidget>(u"cbxLancaAutomatico"_s)->isEnabled(), methods == 1);
        });
    }

    // Checking the method box enables the automatic posting without changing it;
    // unchecking it unchecks the automatic posting, whose own rule then resets its fields.
    void methodBoxCascade()
    {
        setStored(2, u"UTILIZA_METODO_AJUS_PRESUMIDO = 0, METODO_AJUS_LANC_AUTOMATICO = 0"_s);
        showListAt(2);
        alterCompany([&](QWidget *) {
            auto *methods = onRecordForm<tavro::widgets::DBCheckBox>(u"cbxUtilizarMetodos"_s);
            auto *automatic = onRecordForm<tavro::widgets::DBCheckBox>(u"cbxLancaAutomatico"_s);
            // After checking methods, automatic posting is enabled but left unchecked, and the
            // null rates have become 0.
            methods->click();
            QVERIFY(automatic->isEnabled());
            QVERIFY(!automatic->isChecked());
            QCOMPARE(column(u"METODO_AJUS_ALIQUOTA_COFINS_C"_s).value().toInt(), 0);
            QVERIFY(!column(u"METODO_AJUS_ALIQUOTA_COFINS_C"_s).isNull());
            // Automatic posting unlocks the EX reason edit. The credit type, EX reason and
            // automatic PIS rate are then filled so their reset can be observed.
            automatic->click();
            QVERIFY(!readOnly("E_METODO_AJUS_MOTIVO_EX"));
            column(u"METODO_AJUS_TIPO_CREDITO"_s).setValue(101);
            column(u"METODO_AJUS_MOTIVO_EX"_s).setValue(u"EX"_s);
            column(u"METODO_AJUST_ALIQ_PIS_AUT"_s).setValue(0.65);
            // Unchecking methods stores "0" in automatic posting, whose rule resets the credit
            // type to 0 and nulls the EX reason and automatic rate. The rates go back to null, and
            // both the posting box and the EX edit are locked.
            methods->click();
            QCOMPARE(column(u"METODO_AJUS_LANC_AUTOMATICO"_s).asString(), u"0"_s);
            QVERIFY(!automatic->isEnabled());
            QCOMPARE(column(u"METODO_AJUS_TIPO_CREDITO"_s).value().toInt(), 0);
            QVERIFY(column(u"METODO_AJUS_MOTIVO_EX"_s).isNull());
            QVERIFY(column(u"METODO_AJUST_ALIQ_PIS_AUT"_s).isNull());
            QVERIFY(column(u"METODO_AJUS_ALIQUOTA_COFINS_C"_s).isNull());
            QVERIFY(readOnly("E_METODO_AJUS_MOTIVO_EX"));
        });
    }

    // Moving the list to a company with other options while the record form is hidden
    // flips the boxes but writes nothing to any row.
    void browsingWritesNothing()
    {
        // Company 2 has every option on with dependent values filled, and company 3 has them off.
        // MOV_RECEBER_1601 = 0 with register 1601 on is a state the register rule would overwrite
        // if it ran.
        setStored(2,
                  u"UTILIZA_METODO_AJUS_PRESUMIDO = 1, METODO_AJUS_LANC_AUTOMATICO = 1,"
                  " METODO_AJUS_MOTIVO_MI = 'MI', GERA_AJUSTE_DIFAL_E110 = 1,"
                  " GERA_OUTROS_CRED_DIFAL_E110 = 1, GERAR_TITULO_PAGAR_FUNDERSUL = 1,"
                  " FORNECEDOR_FUNDERSUL = 1, GERAR_REGISTRO_1601 = 1,"
                  " MOV_RECEBER_1601 = 0, UTILIZA_PROXY = 1, PROXY = 'proxy.local'"_s);
        setStored(3,
                  u"UTILIZA_METODO_AJUS_PRESUMIDO = 0, METODO_AJUS_LANC_AUTOMATICO = 0,"
                  " GERA_AJUSTE_DIFAL_E110 = 0, GERAR_TITULO_PAGAR_FUNDERSUL = 0,"
                  " GERAR_REGISTRO_1601 = 0, UTILIZA_PROXY = 0"_s);
        showListAt(2);
        // The box shows company 2's value without the record form being opened for editing.
        QVERIFY(onRecordForm<tavro::widgets::DBCheckBox>(u"cbxUtilizarMetodos"_s)->isChecked());
        // Locating another company on the shared query is enough to flip the box to company 3's
        // value.
        QVERIFY(row().locate(u"CODIGO_EMPRESA"_s, {3}));
        QVERIFY(!onRecordForm<tavro::widgets::DBCheckBox>(u"cbxUtilizarMetodos"_s)->isChecked());
        QVERIFY(row().locate(u"CODIGO_EMPRESA"_s, {2}));
        QCOMPARE(row().state(), DataSetState::Browse);
        QCOMPARE(column(u"METODO_AJUS_MOTIVO_MI"_s).asString(), u"MI"_s);
        QCOMPARE(column(u"FORNECEDOR_FUNDERSUL"_s).asInteger(), 1);
        // MOV_RECEBER_1601 stays "0" although register 1601 is on, and the row is still in Browse,
        // so no box rule wrote on arrival.
        QCOMPARE(column(u"MOV_RECEBER_1601"_s).asString(), u"0"_s);
        QCOMPARE(column(u"PROXY"_s).asString(), u"proxy.local"_s);
    }

    // The automatic E110 adjustment proposes two sub-options on a company with none, keeps
    // a choice already made when turned on, and clears all three when turned off.
    void e110Adjustment_data()
    {
        // box is the stored main option before the click. before and after hold three digits for
        // credit, debit and extra apuração, in that order, with '-' meaning NULL.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("enabled");
        // Clicking over "000" checks the box and gives "101": credit and extra apuração are
        // proposed, and debit stays 0.
        QTest::newRow("checked over none") << 0 << u"000"_s << u"101"_s << true;
        QTest::newRow("checked over nulls") << 0 << u"---"_s << u"101"_s << true;
        // An existing choice such as "010" is kept as it is, not merged with the proposal.
        QTest::newRow("checked over a choice") << 0 << u"010"_s << u"010"_s << true;
        QTest::newRow("checked over two choices") << 0 << u"011"_s << u"011"_s << true;
        // Unchecking zeroes all three, so "101" becomes "000", and the sub-options are disabled.
        QTest::newRow("unchecked") << 1 << u"101"_s << u"000"_s << false;
        QTest::newRow("unchecked over none") << 1 << u"000"_s << u"000"_s << false;
    }

    void e110Adjustment()
    {
        QFETCH(int, box);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, enabled);
        const QStringList columns = {u"GERA_OUTROS_CRED_DIFAL_E110"_s,
                                     u"GERA_OUTROS_DEB_DIFAL_E110"_s,
                                     u"GERA_EXTRA_APURACAO_DIFAL_E110"_s};
        QStringList assignments = {u"GERA_AJUSTE_DIFAL_E110 = %1"_s.arg(box)};
        // Each character of before becomes one assignment, for example
        // "GERA_OUTROS_CRED_DIFAL_E110 = 0". The row "---" stores three NULLs instead.
        for (int i = 0; i < 3; ++i)
            assignments << u"%1 = %2"_s.arg(columns[i],
                                            before[i] == u'-' ? u"NULL"_s : QString(before[i]));
        setStored(2, assignments.join(u", "_s));
        showListAt(2);
        QString seen;
        // The value starts opposite to the expectation, so a callback that never runs fails the
        // comparison.
        bool subOptionEnabled = !enabled;
        alterCompany([&](QWidget *) {
            onRecordForm<tavro::widgets::DBCheckBox>(u"CkB_GeraAjusteDifalE110"_s)->click();
            for (const QString &name : columns)
                seen += QString::number(column(name).asInteger());
            subOptionEnabled = onRecordForm<QWidget>(u"Rdg_OUTROS_CREDITOS_DIFAL"_s)->isEnabled();
        });
        QCOMPARE(seen, after);
        QCOMPARE(subOptionEnabled, enabled);
    }

    // Generating register 1601 always permits receivables, which the user cannot change;
    // the movement boxes follow the register box.
    void register1601()
    {
        setStored(2, u"GERAR_REGISTRO_1601 = 0, MOV_RECEBER_1601 = 0"_s);
        showListAt(2);
        alterCompany([&](QWidget *) {
            auto *receivables = onRecordForm<tavro::widgets::DBCheckBox>(u"Chk_MOV_RECEBER_1601"_s);
            // With register 1601 off, the receivables box, the manual-movements box and the insert
            // button are all disabled.
            QVERIFY(!receivables->isEnabled());
            QVERIFY(!onRecordForm<QWidget>(u"Chk_MOV_MANUAIS_1601"_s)->isEnabled());
            QVERIFY(!onRecordForm<QWidget>(u"BtnInserirRegistro1601"_s)->isEnabled());
            onRecordForm<tavro::widgets::DBCheckBox>(u"chkRegistro1601"_s)->click();
            // Checking the register sets receivables to "1" while its box stays disabled, so the
            // user cannot clear it.
            QCOMPARE(column(u"MOV_RECEBER_1601"_s).asString(), u"1"_s);
            QVERIFY(!receivables->isEnabled());
            QVERIFY(onRecordForm<QWidget>(u"Chk_MOV_MANUAIS_1601"_s)->isEnabled());
            QVERIFY(onRecordForm<QWidget>(u"Chk_MOV_EXTRATO_1601"_s)->isEnabled());
            QVERIFY(onRecordForm<QWidget>(u"BtnInserirRegistro1601"_s)->isEnabled());
            // Unchecking the register leaves receivables at "1" and disables the contra-partida
            // box.
            onRecordForm<tavro::widgets::DBCheckBox>(u"chkRegistro1601"_s)->click();
            QCOMPARE(column(u"MOV_RECEBER_1601"_s).asString(), u"1"_s);
            QVERIFY(!onRecordForm<QWidget>(u"Chk_MOV_CONTRA_PARTIDA_1601"_s)->isEnabled());
        });
    }

    // The differential choices of C197 and D197, and the CAT 66/2018 codes, are enabled by
    // their boxes and keep their values while disabled.
    void choicesKeptWhenDisabled_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("valueColumn");
        QTest::addColumn<QString>("value");
        QTest::newRow("C197 differential")
            << u"chkRegistroC197"_s << u"Rdg_CONS_DIF_ALIQUOTA_C197"_s
            << u"CONS_DIF_ALIQUOTA_C197"_s << u"O"_s;
        QTest::newRow("D197 differential")
            << u"chkRegistroD197"_s << u"Rdg_CONS_DIF_ALIQUOTA_D197"_s
            << u"CONS_DIF_ALIQUOTA_D197"_s << u"I"_s;
        QTest::newRow("CAT 66 C197 code")
            << u"CkB_GeraRegistroC197PortariaCAT"_s << u"E_COD_AJUSTE_ISENTAS_OUT_PCAT66"_s
            << u"COD_AJUSTE_ISENTAS_OUT_PCAT66"_s << u"SP020720"_s;
        QTest::newRow("CAT 66 D197 code")
            << u"CkB_GeraRegistroD197PortariaCAT"_s << u"E_COD_AJUSTE_ICMS_ST_PCAT66"_s
            << u"COD_AJUSTE_ICMS_ST_PCAT66"_s << u"SP10090719"_s;
    }

    void choicesKeptWhenDisabled()
    {
        QFETCH(QString, box);
        QFETCH(QString, control);
        QFETCH(QString, valueColumn);
        QFETCH(QString, value);
        showListAt(2);
        alterCompany([&](QWidget *) {
            auto *check = onRecordForm<tavro::widgets::DBCheckBox>(box);
            // The box is checked only if it is not already, so each row starts with the control
            // enabled whatever value is stored.
            if (!check->isChecked())
                check->click();
            QVERIFY(onRecordForm<QWidget>(control)->isEnabled());
            column(valueColumn).setValue(value);
            // Unchecking disables the control, and the value set just before must survive.
            check->click();
            QVERIFY(!onRecordForm<QWidget>(control)->isEnabled());
            QCOMPARE(column(valueColumn).asString(), value);
        });
    }

    // "Regime Cumulativo" asks for the adjustment code; going back hides it and keeps it.
    void regimeSwitchKeepsTheAdjustmentCode()
    {
        // Regime 2 with code 3 is stored, so the panel is expected to be shown at opening.
        setStored(2, u"INCIDENCIA_TRIB_PIS_COFINS = 2, CODIGO_AJUSTE_PIS_COFINS = 3"_s);
        showListAt(2);
        alterCompany([&](QWidget *) {
            auto *panel = onRecordForm<QWidget>(u"Panel_AjustePisCofins"_s);
            auto *regime = onRecordForm<tavro::widgets::DBRadioGroup>(u"rdgIncidenciaTributaria"_s);
            QVERIFY(!panel->isHidden());
            regime->button(0)->click();
            QVERIFY(panel->isHidden());
            // Button 0 stores 1 and hides the panel, while the adjustment code 3 is kept in the
            // row.
            QCOMPARE(column(u"INCIDENCIA_TRIB_PIS_COFINS"_s).asInteger(), 1);
            QCOMPARE(column(u"CODIGO_AJUSTE_PIS_COFINS"_s).asInteger(), 3);
            regime->button(1)->click();
            QVERIFY(!panel->isHidden());
        });
    }

    // The fiscal-benefit buttons follow "Exige Código de Benefício Fiscal"; the list stays.
    void benefitButtons_data()
    {
        QTest::addColumn<int>("required");
        QTest::newRow("required") << 1;
        QTest::newRow("not required") << 0;
    }

    void benefitButtons()
    {
        QFETCH(int, required);
        setStored(2, u"EXIGE_BENEFICIO_FISCAL_ICMS = %1"_s.arg(required));
        showListAt(2);
        alterCompany([&](QWidget *) {
            for (const QString &button : {u"btnInserirBeneficioFiscal"_s,
                                          u"btnAlterarBeneficioFiscal"_s,
                                          u"btnExcluirBeneficioFiscal"_s,
                                          u"btnAtualizacaoBeneficio"_s})
                QCOMPARE(onRecordForm<QWidget>(button)->isEnabled(), required == 1);
            // The benefit grid stays enabled in both rows; only the buttons follow the option.
            QVERIFY(onRecordForm<QWidget>(u"grdEmpresaCSTDBTb"_s)->isEnabled());
        });
    }

    // Turning off the payable Fundersul title empties its twelve columns while a company is
    // edited, and locks the five title codes.
    void fundersulTitleOff()
    {
        // Fundersul is switched on in the configuration so its page and title fields are in use.
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET UTILIZA_FUNDERSUL = 1"_s);
        setStored(2,
                  u"GERAR_TITULO_PAGAR_FUNDERSUL = 1, FORNECEDOR_FUNDERSUL = 1,"
                  " EMPRESA_LOCAL_FUNDERSUL = 2, OBJETO_CUSTO_FUNDERSUL = 2,"
                  " ALIQUOTA_FUNDERSUL = 0.3"_s);
        showListAt(2);
        alterCompany([&](QWidget *) {
            // While the title option is on, its code edit and supplier button start out enabled.
            QVERIFY(onRecordForm<QWidget>(u"DBEdit87"_s)->isEnabled());
            QVERIFY(onRecordForm<QWidget>(u"b_fornecedor"_s)->isEnabled());
            onRecordForm<tavro::widgets::DBCheckBox>(u"Chk_GERAR_TITULO_PAGAR_FUNDERSUL"_s)->click();
            for (const QString &name : {u"EMPRESA_LOCAL_FUNDERSUL"_s,
                                        u"FORNECEDOR_FUNDERSUL"_s,
                                        u"OBJETO_CUSTO_FUNDERSUL"_s,
                                        u"CONTA_CONTABIL_FUNDERSUL"_s,
                                        u"ESPECIE_FUNDERSUL"_s,
                                        u"CODIGO_ESPECIE"_s})
                QVERIFY2(column(name).isNull(), qPrintable(name));
            // ALIQUOTA_FUNDERSUL keeps 0.3, so the rate is not among the columns cleared with the
            // title.
            QCOMPARE(column(u"ALIQUOTA_FUNDERSUL"_s).asFloat(), 0.3);
            // Five edits and the cost-object button become disabled, while DBEdit88 stays enabled.
            for (const QString &name : {u"DBEdit83"_s,
                                        u"DBEdit84"_s,
                                        u"DBEdit85"_s,
                                        u"DBEdit86"_s,
                                        u"DBEdit87"_s,
                                        u"B_Objeto_Custo"_s})
                QVERIFY2(!onRecordForm<QWidget>(name)->isEnabled(), qPrintable(name));
            QVERIFY(onRecordForm<QWidget>(u"DBEdit88"_s)->isEnabled());
        });
    }
};

// QTEST_MAIN builds the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestEmpresaFiscal)
#include "tst_empresa_fiscal.moc"
