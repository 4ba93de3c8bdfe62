// The Fundersul page of the company record form: its account resolution, the checks on
// leaving its codes, and its lookups.

#include "tests/company/EmpresaTestCase.h"
#include "tests/framework/ModalAnswers.h"

#include "company/TF_EmpresaDetalhe.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DBEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Every test works the same way: it writes settings or rows straight into the database, shows a
// company on the list through showCompany, runs its checks inside alterCompany, and afterwards
// compares m_messages, the messages shown during the test, with the one message each row expects,
// or with none.
class TestEmpresaFundersul : public EmpresaTestCase
{
    Q_OBJECT

private:
    // row() is the fixture's company query; column() finds a field of its current record by name,
    // so both read whatever record alterCompany has open.
    tavro::db::Query &row() { return m_fx->empresa(); }
    tavro::db::Field &column(const QString &name) { return row().fieldByName(name); }

    // Company 2 (a branch of company 1) on the list, with the given chart setting and its
    // payable Fundersul title switched on or off.
    void showCompany(int unified, int company = 2, bool title = true)
    {
        // The UPDATE has no WHERE, so the chart setting and Fundersul use apply to every row of
        // CONFIG_TAVRO; both are written before showListAt, so the list opens with them already
        // stored.
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET PLANO_CONTAS_UNIFICADO = %1,"
                      " UTILIZA_FUNDERSUL = 1"_s.arg(unified));
        // Only the given company's title flag changes; for example, showCompany(0, 2, false)
        // stores 0 for company 2 and leaves every other company as it was.
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET GERAR_TITULO_PAGAR_FUNDERSUL = %1"
                      " WHERE CODIGO_EMPRESA = %2"_s.arg(title ? 1 : 0)
                          .arg(company));
        showListAt(company);
    }

private slots:
    // Runs before every test function and data row; the lookup dialog is created here without a
    // parent, so cleanup must delete it.
    void init()
    {
        setUpCompanyTest();
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
    }

    void cleanup()
    {
        // The dialog is deleted and the global nulled before the company test is torn down, which
        // undoes init in reverse order.
        delete F_PesquisaGlobal2;
        F_PesquisaGlobal2 = nullptr;
        tearDownCompanyTest();
    }

    // The account decides the cost object: one linked to a cost-centre account is filled
    // and locked; several leave it to the user; none (or no cost centre, or no account)
    // empty and lock it. An account number found nowhere leaves no key at all.
    void accountResolution_data()
    {
        // company is the one shown, conta the account number passed to verifica_conta_contabil,
        // key the CONTA_CONTABIL_FUNDERSUL expected afterwards, and locked whether the cost-object
        // edit and its button end up disabled.
        QTest::addColumn<int>("company");
        QTest::addColumn<double>("conta");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QVariant>("costObject");
        QTest::addColumn<QString>("costObjectName");
        QTest::addColumn<bool>("locked");
        // Account number 2102010 of company 2 resolves to key 28 with the single linked cost
        // object 5, which is filled in and locked.
        QTest::newRow("one linked cost object")
            << 2 << 2102010.0 << QVariant(28) << QVariant(5) << u"Expedição e Logística"_s << true;
        // The expected cost object 3 and "Desossa" are the values seeded before the call, so these
        // rows pass only if the seeded cost object is kept and left open to the user.
        QTest::newRow("several linked cost objects")
            << 2 << 2102007.0 << QVariant(26) << QVariant(3) << u"Desossa"_s << false;
        QTest::newRow("cost centre, nothing linked")
            << 2 << 4101001.0 << QVariant(44) << QVariant(3) << u"Desossa"_s << false;
        QTest::newRow("no cost centre")
            << 2 << 2102001.0 << QVariant(20) << QVariant() << QString() << true;
        // The same number as the "several" row, but company 11 finds no account, so the key and
        // the cost object both end up null.
        QTest::newRow("number of another group")
            << 11 << 2102007.0 << QVariant() << QVariant() << QString() << true;
        QTest::newRow("number found nowhere")
            << 2 << 9999999.0 << QVariant() << QVariant() << QString() << true;
    }

    void accountResolution()
    {
        QFETCH(int, company);
        QFETCH(double, conta);
        QFETCH(QVariant, key);
        QFETCH(QVariant, costObject);
        QFETCH(QString, costObjectName);
        QFETCH(bool, locked);
        // The unified chart is switched on for every row, so the account is looked up through the
        // chart of the company's group.
        showCompany(1, company);
        alterCompany([&] {
            // Key 77 and cost object 3 "Desossa" are seeded first, so each row shows whether the
            // call replaced, kept or cleared them.
            column(u"CONTA_CONTABIL_FUNDERSUL"_s).setValue(77);
            column(u"OBJETO_CUSTO_FUNDERSUL"_s).setValue(3);
            column(u"DESC_OBJETO_FUNDERSUL"_s).setValue(u"Desossa"_s);
            m_fx->recordForm()->verifica_conta_contabil(conta);
            QCOMPARE(column(u"CONTA_CONTABIL_FUNDERSUL"_s).value().toInt(), key.toInt());
            // isNull is checked as well because a null QVariant gives 0 from toInt, so comparing
            // the integers alone cannot tell key 0 from no key.
            QCOMPARE(column(u"CONTA_CONTABIL_FUNDERSUL"_s).isNull(), key.isNull());
            QCOMPARE(column(u"OBJETO_CUSTO_FUNDERSUL"_s).value().toInt(), costObject.toInt());
            QCOMPARE(column(u"OBJETO_CUSTO_FUNDERSUL"_s).isNull(), costObject.isNull());
            QCOMPARE(column(u"DESC_OBJETO_FUNDERSUL"_s).asString(), costObjectName);
            QCOMPARE(onRecordForm<QWidget>(u"DBEdit86"_s)->isEnabled(), !locked);
            QCOMPARE(onRecordForm<QWidget>(u"B_Objeto_Custo"_s)->isEnabled(), !locked);
            // Q_ContaContabil should hold a record exactly when a key was found.
            QCOMPARE(m_fx->recordForm()->Q_ContaContabil->isEmpty(), key.isNull());
        });
    }

    // Altering a company under the unified chart resolves its stored account at opening;
    // without the unified chart the cost object is never locked by the account.
    void resolvedAtOpening_data()
    {
        QTest::addColumn<int>("unified");
        QTest::addColumn<bool>("locked");
        QTest::newRow("unified chart") << 1 << true;
        QTest::newRow("own chart") << 0 << false;
    }

    void resolvedAtOpening()
    {
        QFETCH(int, unified);
        QFETCH(bool, locked);
        // Key 28 is stored with no cost object before the list is shown, so any cost object that
        // appears must be filled in when the form opens.
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET CONTA_CONTABIL_FUNDERSUL = 28,"
                      " OBJETO_CUSTO_FUNDERSUL = NULL WHERE CODIGO_EMPRESA = 2"_s);
        showCompany(unified);
        alterCompany([&] {
            // Both rows show the account number that key 28 stands for, 2102010, whatever the
            // chart setting.
            QCOMPARE(column(u"CONTA_FUNDERSUL"_s).asFloat(), 2102010.0);
            QCOMPARE(onRecordForm<QWidget>(u"DBEdit86"_s)->isEnabled(), !locked);
            // When unlocked, the cost object is still null, and toInt gives 0; when locked, it is
            // 5, the one linked to key 28.
            QCOMPARE(column(u"OBJETO_CUSTO_FUNDERSUL"_s).value().toInt(), locked ? 5 : 0);
        });
    }

    // Leaving the account: its description follows, and it must be an active account of
    // the company or its head office, open to finance.
    void leavingTheAccount_data()
    {
        // typed is the account number entered in DBEdit83; message is the one message expected on
        // leaving it, empty when leaving is allowed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("description");
        QTest::newRow("active, open to finance")
            << u"2102007"_s << QString() << u"Fundersul a Recolher"_s;
        QTest::newRow("inactive") << u"2102008"_s << u"Conta Desativada!!"_s << u"ISS a Recolher"_s;
        QTest::newRow("closed to finance")
            << u"2102012"_s << u"Conta não permitida para Financeiro!!"_s
            << u"Contribuições Sindicais a Recolher"_s;
        QTest::newRow("only another group's")
            << u"2102009"_s << u"Conta Desativada!!"_s << u"Fundepec a Recolher"_s;
        // A number found nowhere gets the same message as an inactive account and leaves the
        // description empty.
        QTest::newRow("not found") << u"7777777"_s << u"Conta Desativada!!"_s << QString();
    }

    void leavingTheAccount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, description);
        showCompany(0);
        bool refused = false;
        alterCompany([&] {
            // The field keeps the typed text even when leaving is refused, as the check on
            // CONTA_FUNDERSUL below expects.
            column(u"CONTA_FUNDERSUL"_s).setAsString(typed);
            refused = refusedOnLeaving(onRecordForm<tavro::widgets::DBEdit>(u"DBEdit83"_s));
            QCOMPARE(column(u"DESC_CONTA_CONTABIL_FUNDERSUL"_s).asString(), description);
            QCOMPARE(column(u"CONTA_FUNDERSUL"_s).asString(), typed);
        });
        // Checked after alterCompany has returned, so m_messages holds every message shown during
        // the alteration.
        QCOMPARE(refused, !message.isEmpty());
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Two charts hold account 2109901: company 2's own, active but closed to finance, and
    // its head office's. The account found, the check on leaving it and the check at save
    // follow one rule (active, open to finance, the company's own before its head
    // office's), so the key stored is one the checks accept: the head office's when it is
    // open to finance, none (the save refused) when it is not.
    void fundersulKeyFollowsTheChecks_data()
    {
        QTest::addColumn<int>("unified");
        QTest::addColumn<int>("headOfficeOpen");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("exitMessage");
        QTest::newRow("unified chart") << 1 << 1 << QVariant(902) << QString();
        QTest::newRow("own chart") << 0 << 1 << QVariant(902) << QString();
        QTest::newRow("unified chart, head office's closed too")
            << 1 << 0 << QVariant() << u"Conta não permitida para Financeiro!!"_s;
        QTest::newRow("own chart, head office's closed too")
            << 0 << 0 << QVariant() << u"Conta não permitida para Financeiro!!"_s;
    }

    void fundersulKeyFollowsTheChecks()
    {
        QFETCH(int, unified);
        QFETCH(int, headOfficeOpen);
        QFETCH(QVariant, key);
        QFETCH(QString, exitMessage);
        // Inserts two accounts that share the number 2109901: key 901 in company 2 with
        // VISIVEL_FINANCEIRO 0, and key 902 in company 1, whose VISIVEL_FINANCEIRO is
        // headOfficeOpen.
        m_fx->db.exec(u"INSERT INTO TAVRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL,"
                      " CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, NIVEL, ATIVA,"
                      " VISIVEL_FINANCEIRO, POSSUI_CENTRO_CUSTO) VALUES"
                      " (901, 2, 2109901, '2.1.099.01', 'Fundersul da filial', 4, 1, 0, 0),"
                      " (902, 1, 2109901, '2.1.099.01', 'Fundersul da matriz', 4, 1, %1, 0)"_s.arg(
                          headOfficeOpen));
        showCompany(unified);
        // Compared character for character with what the save shows, including the trailing space.
        const QString saveRefusal
            = u"Conta Contábil Fundersul inválida, não pertencente á empresa ou não visível no "
              "Módulo Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "_s;
        bool refusedOnExit = false;
        alterCompany([&] {
            // The title's other fields are filled first; with them set, the rows expect the save
            // to complain about the account only, and only when leaving it was refused.
            column(u"EMPRESA_LOCAL_FUNDERSUL"_s).setValue(1);
            column(u"CODIGO_ESPECIE"_s).setValue(u"FUN"_s);
            column(u"FORNECEDOR_FUNDERSUL"_s).setValue(1);
            column(u"ALIQUOTA_FUNDERSUL"_s).setValue(0.5);
            column(u"CONTA_FUNDERSUL"_s).setAsString(u"2109901"_s);
            refusedOnExit = refusedOnLeaving(onRecordForm<tavro::widgets::DBEdit>(u"DBEdit83"_s));
            // The resolved key is read from the form only under the unified chart; under its own
            // chart the row rests on the messages and on the value stored after saving.
            if (unified == 1) {
                QCOMPARE(column(u"CONTA_CONTABIL_FUNDERSUL"_s).value().toInt(), key.toInt());
                QCOMPARE(column(u"CONTA_CONTABIL_FUNDERSUL"_s).isNull(), key.isNull());
            }
            // The save is clicked while the alteration is still open; when leaving was refused,
            // the expected messages are the exit message and then the save refusal, in that order.
            m_fx->recordForm()->B_Grava()->click();
        });
        QCOMPARE(refusedOnExit, !exitMessage.isEmpty());
        const QStringList expected = exitMessage.isEmpty() ? QStringList()
                                                           : QStringList{exitMessage, saveRefusal};
        QCOMPARE(m_messages, expected);
        const QVariant stored = m_fx->db.scalar(
            u"SELECT CONTA_CONTABIL_FUNDERSUL FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"_s);
        // With headOfficeOpen 0, neither 901 nor 902 is acceptable, so the save must not have
        // stored 901; the column may keep what it held before.
        if (key.isNull())
            QVERIFY(stored.toInt() != 901);
        else
            QCOMPARE(stored.toInt(), key.toInt());
    }

    // Leaving the other codes fills their descriptions; an inactive cost object is refused.
    void leavingTheCodes_data()
    {
        // edit names the DBEdit that is left, code the field it edits, and descriptionColumn the
        // field whose text is expected afterwards; a description of "*" accepts any non-empty text
        // other than the preset.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("descriptionColumn");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::newRow("species") << u"DBEdit84"_s << u"CODIGO_ESPECIE"_s << u"DP"_s
                                 << u"DESC_ESPECIE_FUNDERSUL"_s << u"DP - Duplicata"_s << QString();
        QTest::newRow("local company")
            << u"DBEdit85"_s << u"EMPRESA_LOCAL_FUNDERSUL"_s << u"1"_s
            << u"RAZAO_EMPRESA_LOCAL_FUNDERSUL"_s << u"Frigorífico Pantanal S.A."_s << QString();
        // Leaving an empty local company does not touch the name, so the preset "mantida"
        // survives.
        QTest::newRow("empty local company keeps its name")
            << u"DBEdit85"_s << u"EMPRESA_LOCAL_FUNDERSUL"_s << QString()
            << u"RAZAO_EMPRESA_LOCAL_FUNDERSUL"_s << u"mantida"_s << QString();
        QTest::newRow("active cost object")
            << u"DBEdit86"_s << u"OBJETO_CUSTO_FUNDERSUL"_s << u"2"_s << u"DESC_OBJETO_FUNDERSUL"_s
            << u"Abate Bovino"_s << QString();
        QTest::newRow("inactive cost object")
            << u"DBEdit86"_s << u"OBJETO_CUSTO_FUNDERSUL"_s << u"6"_s << u"DESC_OBJETO_FUNDERSUL"_s
            << u"Frota Própria"_s << u"Objeto de Custo não está Ativo!!"_s;
        QTest::newRow("unknown cost object")
            << u"DBEdit86"_s << u"OBJETO_CUSTO_FUNDERSUL"_s << u"99"_s << u"DESC_OBJETO_FUNDERSUL"_s
            << QString() << u"Objeto de Custo não está Ativo!!"_s;
        QTest::newRow("supplier") << u"DBEdit87"_s << u"FORNECEDOR_FUNDERSUL"_s << u"1"_s
                                  << u"RAZAO_FORNECEDOR_FUNDERSUL"_s << u"*"_s << QString();
        // An empty supplier, unlike an empty local company, clears its name.
        QTest::newRow("empty supplier empties its name")
            << u"DBEdit87"_s << u"FORNECEDOR_FUNDERSUL"_s << QString()
            << u"RAZAO_FORNECEDOR_FUNDERSUL"_s << QString() << QString();
        QTest::newRow("ICMS history") << u"DBEdit88"_s << u"ID_HISTORICO_ICMS"_s << u"1"_s
                                      << u"DESC_HICMS"_s << u"*"_s << QString();
    }

    void leavingTheCodes()
    {
        QFETCH(QString, edit);
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, descriptionColumn);
        QFETCH(QString, description);
        QFETCH(QString, message);
        showCompany(0);
        bool refused = false;
        QString shown;
        alterCompany([&] {
            // The description is preset to "mantida" so that a row can tell a kept description
            // from a filled or cleared one.
            column(descriptionColumn).setValue(u"mantida"_s);
            // An empty typed value clears the field instead of setting it to an empty string.
            typed.isEmpty() ? column(code).clear() : column(code).setAsString(typed);
            refused = refusedOnLeaving(onRecordForm<tavro::widgets::DBEdit>(edit));
            shown = column(descriptionColumn).asString();
        });
        if (description == u"*")
            QVERIFY(!shown.isEmpty() && shown != u"mantida");
        else
            QCOMPARE(shown, description);
        QCOMPARE(refused, !message.isEmpty());
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The cost-object lookup offers every active cost object, or only those linked to the
    // account when a unified-chart account has several.
    void costObjectLookup_data()
    {
        // offered lists the values in column 1 of the lookup grid; both lists are sorted before
        // the comparison, so their order does not matter.
        QTest::addColumn<int>("unified");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("unified, several linked")
            << 1 << u"2102007"_s << QStringList{u"2"_s, u"3"_s, u"4"_s};
        QTest::newRow("own chart")
            << 0 << u"2102007"_s
            << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"10"_s, u"11"_s, u"12"_s};
        QTest::newRow("unified, cost centre without links")
            << 1 << u"4101001"_s
            << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"10"_s, u"11"_s, u"12"_s};
    }

    void costObjectLookup()
    {
        QFETCH(int, unified);
        QFETCH(QString, conta);
        QFETCH(QStringList, offered);
        showCompany(unified);
        QStringList seen;
        ModalAnswers answers;
        // The answers run in a nested order: clicking B_Altera opens the record form, whose answer
        // presses F3, and while that key click is still running, the lookup's answer reads the
        // grid and dismisses it with Escape.
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            column(u"CONTA_FUNDERSUL"_s).setAsString(conta);
            QTest::keyClick(onRecordForm<QWidget>(u"DBEdit86"_s), Qt::Key_F3);
            // Once the lookup has closed, the alteration is cancelled and the form closed, which
            // lets the click on B_Altera return.
            row().cancel();
            window->close();
        });
        answers.add(u"F_PesquisaGlobal2"_s, [&](QWidget *dialog) {
            auto *grid = dialog->findChild<QTableView *>(u"DBGrid1"_s);
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                seen << grid->model()->index(r, 1).data().toString();
            QTest::keyClick(grid, Qt::Key_Escape);
        });
        m_fx->list->B_Altera()->click();
        // Fails when the record form or the lookup never appeared, for example if F3 opened
        // nothing.
        QVERIFY(answers.allAnswered());
        seen.sort();
        offered.sort();
        QCOMPARE(seen, offered);
    }

    // With no payable title the title codes take no F3; the ICMS history still does.
    void f3OnlyWhereEnabled_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("opens");
        QTest::newRow("supplier") << u"DBEdit87"_s << false;
        QTest::newRow("account") << u"DBEdit83"_s << false;
        QTest::newRow("ICMS history") << u"DBEdit88"_s << true;
    }

    void f3OnlyWhereEnabled()
    {
        QFETCH(QString, edit);
        QFETCH(bool, opens);
        // Switches company 2's payable title off, which should leave F3 working only in the ICMS
        // history edit.
        showCompany(0, 2, false);
        bool opened = false;
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            // Whatever F3 opens is closed again, so that a lookup opened by mistake is seen
            // rather than left waiting.
            QTimer::singleShot(100, [&] {
                // Fires 100 ms after being scheduled; if F3 opened the lookup, it runs inside the
                // lookup's modal loop and finds the lookup as the active modal widget.
                QWidget *modal = QApplication::activeModalWidget();
                opened = modal && modal->objectName() == u"F_PesquisaGlobal2";
                if (opened)
                    modal->close();
            });
            // The form is passed as the context, so this timer is dropped if the form is destroyed
            // first; at 300 ms it cancels the record and closes the form, whether or not F3 opened
            // anything.
            QTimer::singleShot(300, window, [&, window] {
                row().cancel();
                window->close();
            });
            // The key click comes last because a lookup it opens blocks here until the first timer
            // closes it.
            QTest::keyClick(onRecordForm<QWidget>(edit), Qt::Key_F3);
        });
        m_fx->list->B_Altera()->click();
        // opened is set only by the first timer, which has run by the time B_Altera's click
        // returns.
        QCOMPARE(opened, opens);
    }
};

// QTEST_MAIN supplies main() and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEmpresaFundersul)
#include "tst_empresa_fundersul.moc"
