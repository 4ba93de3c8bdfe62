/*
 * Exercises the company list and the company record form through Qt Test, as a user reaches them:
 * the list's status line, sort indicator, filter and CSV export, then each record-form page's Tab
 * order, scrolling and window size. Every test starts with `init`, which deletes the settings file
 * before `setUpCompanyTest` builds the fixture, and ends with `cleanup`. The list helpers (`grid`,
 * `column`, `statusText`) read from `m_fx->list`. The record-form tests run inside `alterCompany`
 * callbacks, where `showPages` brings pages forward and `focusedControl` names whatever holds the
 * focus. `listComesBackAsLeft` rebuilds the list itself to check what survives a close.
 */
#include "tests/common/CsvReader.h"
#include "tests/common/GridText.h"
#include "tests/company/EmpresaTestCase.h"

#include "framework/ListExport.h"
#include "framework/ListStatus.h"
#include "platform/core/Settings.h"
#include "platform/db/Query.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/GridModel.h"
#include "suite/SuiteDatabase.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

// The company windows as someone who uses them all day meets them: the list tells its
// order, count and filter and exports what it shows; the record form reads in order.
class TestEmpresaEveryday : public EmpresaTestCase
{
    Q_OBJECT

    tavro::widgets::DBGrid *grid() const { return m_fx->list->DBGrid1; }
    // Grid columns are named with the grid's name before the field, so `column(u"CIDADE"_s)` looks
    // up `DBGrid1CIDADE` and returns the header's logical index for it.
    int column(const QString &field) const { return grid()->columnIndex(u"DBGrid1"_s + field); }
    QString statusText() const
    {
        // The status line of the list's `ListStatus` child; the "N registros" and "Filtrada: N de
        // M registros" texts compared below are read from it.
        return m_fx->list->findChild<ListStatus *>()->statusLine()->text();
    }

    // The control that holds the focus, by the name the form gives it: a radio button, a
    // page control's tab bar or the edit inside a combo box stand for their control.
    static QString focusedControl()
    {
        // Starts from the application's focus widget, which may be an unnamed or internal child of
        // a compound control.
        QWidget *focused = QApplication::focusWidget();
        // Climbs past unnamed widgets and Qt's internal ones (names starting "qt_") to the first
        // ancestor with a name of its own, so every button of one radio group yields the group's
        // name.
        while (focused
               && (focused->objectName().isEmpty() || focused->objectName().startsWith(u"qt_")))
            focused = focused->parentWidget();
        // Empty when nothing has the focus or no ancestor on the way up has a usable name.
        return focused ? focused->objectName() : QString();
    }

    // Brings the pages forward, each in the page control around it, the outer one first.
    static void showPages(QWidget *window, const QStringList &pages)
    {
        // Each name must exist in the window; a failed QVERIFY2 returns from this helper only, but
        // the test is already marked failed.
        for (const QString &name : pages) {
            auto *page = window->findChild<QWidget *>(name);
            QVERIFY2(page, qPrintable(name));
            // A page lies in the page control's stack of pages.
            auto *pageControl = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
            QVERIFY2(pageControl, qPrintable(name));
            pageControl->setCurrentWidget(page);
        }
    }

private slots:
    void init()
    {
        // Each test starts with no window remembered.
        QFile::remove(tavro::Settings::filePath());
        setUpCompanyTest();
    }
    void cleanup() { tearDownCompanyTest(); }

    void listTellsItsOrderCountAndFilter()
    {
        // Company 1 is current, with the 7 fixture companies listed and no title clicked yet, so
        // no sort indicator shows.
        showListAt(1);
        QTRY_COMPARE(statusText(), u"7 registros"_s);
        QHeaderView *header = grid()->horizontalHeader();
        QVERIFY(!header->isSortIndicatorShown());

        const int city = column(u"CIDADE"_s);
        // The first click on a title sorts ascending by it and shows the indicator on that
        // section; the second click on the same title turns it descending.
        emit grid()->titleClicked(city);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), city);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // The city of the current record after the ascending sort; after the descending sort, the
        // first row's city must not compare below it by QString ordering.
        const QString firstCity = m_fx->empresa().fieldByName(u"CIDADE"_s).asString();
        emit grid()->titleClicked(city);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        m_fx->empresa().first();
        QVERIFY(m_fx->empresa().fieldByName(u"CIDADE"_s).asString() >= firstCity);

        // A filter leaves some but not all of the 7 rows; the status line then names both the
        // filtered count and the total.
        m_fx->list->AplicaFiltro(u"UF = 'MS'"_s);
        const int shown = m_fx->empresa().recordCount();
        QVERIFY(shown > 0 && shown < 7);
        QTRY_COMPARE(statusText(), u"Filtrada: %1 de 7 registros"_s.arg(shown));
        // The filter's statement has its own order: no title claims it.
        QVERIFY(!header->isSortIndicatorShown());
    }

    // Each re-open counts again: rows written since the last count are in the next one.
    void countTakenAgainAtATitleClick()
    {
        // `addSyntheticCompanies` needs the embedded engine's handle, so the test is skipped on
        // any other backend.
        if (!m_fx->db.suite.sqlite)
            QSKIP("the companies are made by the embedded engine's generator");
        showListAt(1);
        QTRY_COMPARE(statusText(), u"7 registros"_s);
        // Three rows are written directly to the database, behind the list. The status keeps "7
        // registros" until the title click reopens the query, and then reads 7 + 3 = 10.
        tavro::suite::addSyntheticCompanies(*m_fx->db.suite.sqlite, 3);
        emit grid()->titleClicked(column(u"CIDADE"_s));
        QTRY_COMPARE(statusText(), u"10 registros"_s);
    }

    void exportsWhatTheListShows()
    {
        // A name with what a CSV cell must carry: accents, quotes, ';' and a line break.
        const QString awkward = u"Frigorífico \"Boi; Bom\"\nFilial"_s;
        {
            // A separate query on the "Data_Base" connection, with the name bound as a parameter,
            // so the quotes, semicolon and line break reach the column unchanged. The block ends
            // the query before the list opens.
            tavro::db::Query rename;
            rename.setDatabaseName(u"Data_Base"_s);
            rename.setSqlText(u"UPDATE TAVRO_FIS.EMPRESA SET RAZAO_SOCIAL = :NOME"
                              " WHERE CODIGO_EMPRESA = 1"_s);
            rename.paramByName(u"NOME"_s).setAsString(awkward);
            rename.execSql();
        }
        showListAt(1);
        // The export is reached through the `Exportar1` action, which must carry the text, the
        // Ctrl+E shortcut and a place in the list's popup menu.
        QAction *action = m_fx->list->findChild<QAction *>(u"Exportar1"_s);
        QVERIFY(action);
        QCOMPARE(action->text(), u"Exportar..."_s);
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QVERIFY(m_fx->list->PopupMenu1()->actions().contains(action));

        // Filtered, ordered by name descending, the state dragged to second place.
        tavro::db::Query &empresa = m_fx->empresa();
        m_fx->list->AplicaFiltro(u"UF IN ('MS', 'GO')"_s);
        // Two clicks on the name's title sort the list by name descending.
        emit grid()->titleClicked(column(u"RAZAO_SOCIAL"_s));
        emit grid()->titleClicked(column(u"RAZAO_SOCIAL"_s));
        // Moves the state column to visual position 1 while its logical index stays put; the
        // header check below proves that the export follows the order shown, not the column order.
        grid()->horizontalHeader()->moveSection(column(u"UF"_s), 1);

        QTemporaryDir dir;
        const QString file = dir.filePath(u"empresas.csv"_s);
        QVERIFY(m_fx->list->findChild<ListExport *>()->exportTo(file));
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Three leading bytes are skipped before UTF-8 decoding, the length of a UTF-8 byte order
        // mark; the rest is parsed as semicolon-separated CSV.
        const QList<QStringList> rows = readSemicolonCsv(QString::fromUtf8(csv.readAll().mid(3)));
        // The whole parsed table, header row included, must equal the grid's shown text, so
        // `rows.size() - 1` counts the data rows.
        QCOMPARE(rows, shownGridTable(*grid()));
        QCOMPARE(rows.first().at(1), u"Uf"_s);
        QCOMPARE(rows.size() - 1, empresa.recordCount());
        // Fewer than the 7 stored companies shows that the export took the filtered rows, not the
        // table.
        QVERIFY(rows.size() - 1 < 7);
        // An exact match on the awkward name shows that the quoting kept the quotes, the ';' and
        // the line break inside one cell.
        const auto named = std::find_if(rows.begin(), rows.end(), [&](const QStringList &row) {
            return row.contains(awkward);
        });
        QVERIFY2(named != rows.end(), "the company with the awkward name was not exported");
    }

    void exportFailureIsTold()
    {
        // A file in a directory that does not exist: `exportTo` returns false and shows one
        // message that starts with the path it tried.
        showListAt(1);
        QVERIFY(!m_fx->list->findChild<ListExport *>()->exportTo(u"/nao/existe/empresas.csv"_s));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().startsWith(u"Não foi possível exportar para /nao/existe"_s));
    }

    // Every page of the record form, Tab after Tab from its first control: the controls in
    // the order the page reads, none of them hidden or disabled. The company chosen shows
    // which controls its settings hide or disable (no mailbox passwords without an
    // authenticated server, no proxy fields without a proxy, ...).
    void tabsInReadingOrder_data()
    {
        // The columns are: the company opened, the pages brought forward outer first, the page
        // that Tab must stay within, and the control names expected in Tab order.
        QTest::addColumn<int>("company");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("within");
        QTest::addColumn<QStringList>("reading");

        QTest::newRow("Dados") << 1 << QStringList{u"TabSheet_Dados"_s} << u"TabSheet_Dados"_s
                               << QStringList{u"E_ENDERECO"_s,
                                              u"E_NUMERO"_s,
                                              u"E_BAIRRO"_s,
                                              u"E_CIDADE"_s,
                                              u"E_UF"_s,
                                              u"E_CEP"_s,
                                              u"E_CODIGO_PAIS"_s,
                                              u"E_FONE"_s,
                                              u"E_FAX"_s,
                                              u"E_E_MAIL"_s,
                                              u"E_HOME_PAGE"_s,
                                              u"DBRadioGroup1"_s,
                                              u"DBEdit12"_s,
                                              u"DBEdit13"_s,
                                              u"E_INSCRICAO_MUNICIPAL"_s,
                                              u"E_CODIGO_EAN"_s,
                                              u"E_NOME_FANTASIA"_s,
                                              u"E_SIGLA"_s,
                                              u"E_ESTABELECIMENTO_ORIGEM"_s,
                                              u"E_RAMO_ATIVIDADE"_s,
                                              u"E_DIRETOR"_s,
                                              u"E_DATA_REGISTRO"_s,
                                              u"E_NUMERO_REGISTRO"_s,
                                              u"E_ATIVIDADE_ECONOMICA"_s,
                                              u"E_NATUREZA_ESTABELECIMENTO"_s,
                                              u"E_QUANTIDADE_PROPRIETARIOS"_s,
                                              u"E_QUANTIDADE_FAMILIARES"_s,
                                              u"E_REGIME_TRIBUTARIO"_s};

        // Two levels of pages; Tab stays within the inner account page.
        QTest::newRow("Conta Contábil")
            << 1 << QStringList{u"TabSheet_Financeiros"_s, u"TabSheet_ContaContabil"_s}
            << u"TabSheet_ContaContabil"_s
            << QStringList{u"E_NUMERO_CONTA_MULTA"_s,
                           u"E_NUMERO_CONTA_MORA"_s,
                           u"E_NUMERO_CONTA_DESCONTO"_s,
                           u"E_NUMERO_CONTA_ABATIMENTO"_s,
                           u"E_NUMERO_CONTA_DESPESA"_s,
                           u"E_TAXA"_s,
                           u"E_CODIGO_HISTORICO"_s,
                           u"E_CODIGO_HISTORICO_RECEBIMENTO"_s,
                           u"E_CODIGO_INDICE"_s,
                           u"E_PERCENTUAL_ISS"_s,
                           u"E_CODIGO_BANCO"_s,
                           u"E_AGENCIA"_s,
                           u"E_CONTA_CORRENTE"_s,
                           u"E_CODIGO_CONTA_CONTABIL_DAF"_s,
                           u"E_INDICE_PRECO_PRAZO"_s,
                           u"DBCheckUtilizaRepresentante"_s,
                           u"b_pgto_receb"_s};

        // The page control's tabs, then the page in front.
        QTest::newRow("Crédito e Cobrança") << 1
                                            << QStringList{u"TabSheet_Financeiros"_s,
                                                           u"TabSheet_CreditoCobranca"_s,
                                                           u"TabSheet_CISP"_s}
                                            << u"TabSheet_CreditoCobranca"_s
                                            << QStringList{u"DBCheckParticipaCreditoCobranca"_s,
                                                           u"PageControl_CreditoCobranca"_s,
                                                           u"E_NUMERO_ASSOCIADO_CISP"_s};

        // Three levels of pages, each made current in turn by `showPages`.
        QTest::newRow("SERASA") << 1
                                << QStringList{u"TabSheet_Financeiros"_s,
                                               u"TabSheet_CreditoCobranca"_s,
                                               u"TabSheet_SERASA"_s}
                                << u"TabSheet_SERASA"_s
                                << QStringList{u"DBRadioPeriodicidadeSerasa"_s,
                                               u"E_PUBLICACAO_CONCILIA_SERASA"_s,
                                               u"E_DIAS_CONCILIA_SERASA"_s,
                                               u"E_NATUREZA_OPERACAO_PEFIN"_s};

        QTest::newRow("Parâmetros Agrícolas")
            << 1 << QStringList{u"TabSheet_Agricolas"_s} << u"TabSheet_Agricolas"_s
            << QStringList{u"E_PARAMETROS_CARGA"_s,
                           u"E_CAE"_s,
                           u"E_PORTARIA_CAT"_s,
                           u"E_ANO_PORTARIA_CAT"_s,
                           u"E_SIF"_s};

        QTest::newRow("Parâmetros Vendas")
            << 1 << QStringList{u"TabSheet_Vendas"_s} << u"TabSheet_Vendas"_s
            << QStringList{u"E_CODIGO_NATUREZA_FATURA"_s,
                           u"E_CODIGO_TIPO_BAIXA_DEVOLUCAO"_s,
                           u"E_EMPENHO_FATURA"_s,
                           u"E_NATUREZA_DENTRO_ESTADO"_s,
                           u"E_NATUREZA_FORA_ESTADO"_s,
                           u"E_NATUREZA_EXPORTACAO"_s};

        QTest::newRow("Parâmetros Materiais")
            << 1 << QStringList{u"TabSheet_Materiais"_s} << u"TabSheet_Materiais"_s
            << QStringList{u"E_LIMITE_COMPRA_SIMPLES"_s,
                           u"E_INDICE_PRECO_PRAZO_Materiais"_s,
                           u"DBCheckPermitirDiretaEstoque"_s};

        QTest::newRow("Contabilidade")
            << 1 << QStringList{u"TabSheet_ContabeisFiscais"_s, u"TabSheet_Contabilidade"_s}
            << u"TabSheet_Contabilidade"_s
            << QStringList{u"E_CONTA_INSS"_s,
                           u"E_CONTA_PIS"_s,
                           u"E_CONTA_IRRF"_s,
                           u"E_CONTA_CONFINS"_s,
                           u"E_CONTA_ICMS"_s,
                           u"E_CONTA_FUNRURAL"_s,
                           u"E_CODIGO_FGTS"_s,
                           u"E_CNAE"_s};

        // A list is one stop, not a walk through its cells.
        QTest::newRow("Fiscal, Nova Gia")
            << 1
            << QStringList{u"TabSheet_ContabeisFiscais"_s, u"tabFiscal"_s, u"TabSheet_NovaGia"_s}
            << u"tabFiscal"_s
            << QStringList{u"Chk_INCIDE_IPI"_s,
                           u"Chk_INCIDE_ISS"_s,
                           u"Chk_DEDUZ_ICMS_PIS"_s,
                           u"Chk_DEDUZ_ICMS_COFINS"_s,
                           u"Chk_INCLUIR_FRETE_CIF_REG_SAIDA"_s,
                           u"Chk_EMPRESA_GRANDE_PORTE"_s,
                           u"Chk_DEDUZ_FECP_BASE_PIS"_s,
                           u"Chk_DEDUZ_FECP_BASE_COFINS"_s,
                           u"PageControl_Fiscal"_s,
                           u"E_VERSAO_FRONT_END"_s,
                           u"E_VERSAO_PREF"_s,
                           u"Rdg_ESCRITA_CONTABIL_REGULAR"_s,
                           u"Rdg_TIPO_CONTRIBUINTE"_s,
                           u"E_DATA_SEFAZ"_s,
                           u"E_DATA_JUCEMAT"_s,
                           u"grdCFOPSubstituido"_s,
                           u"Btn_InserirCFOPSubstituido"_s,
                           u"Btn_ExcluirCFOPSubstituido"_s};

        QTest::newRow("Prosoft") << 1
                                 << QStringList{u"TabSheet_ContabeisFiscais"_s,
                                                u"tabFiscal"_s,
                                                u"TabSheet_Prosoft"_s}
                                 << u"TabSheet_Prosoft"_s
                                 << QStringList{u"E_COD_CONTABIL_CLASSIF_ENTRADA"_s,
                                                u"E_COD_CONTABIL_CLASSIF_SAIDA"_s,
                                                u"Chk_VISUALIZA_DADOS_PROSOFT"_s};

        QTest::newRow("Registro Prestação Serviço")
            << 1
            << QStringList{u"TabSheet_ContabeisFiscais"_s,
                           u"tabFiscal"_s,
                           u"TabSheet_PrestacaoServico"_s}
            << u"TabSheet_PrestacaoServico"_s
            << QStringList{u"E_CODIGO_TIPO_IMPOSTO_ISS"_s, u"E_CODIGO_TIPO_IMPOSTO_ISS_RETIDO"_s};

        QTest::newRow("Fundersul")
            << 1
            << QStringList{u"TabSheet_ContabeisFiscais"_s, u"tabFiscal"_s, u"TabSheet_Fundersul"_s}
            << u"TabSheet_Fundersul"_s
            << QStringList{u"E_ALIQUOTA_FUNDERSUL"_s,
                           u"Chk_GERAR_TITULO_PAGAR_FUNDERSUL"_s,
                           u"DBEdit83"_s,
                           u"DBEdit84"_s,
                           u"DBEdit85"_s,
                           u"DBEdit86"_s,
                           u"DBEdit87"_s,
                           u"DBEdit88"_s};

        // The adjustment code shows under the cumulative regime only.
        QTest::newRow("PIS/COFINS")
            << 1
            << QStringList{u"TabSheet_ContabeisFiscais"_s, u"tabFiscal"_s, u"TabSheet_PisCofins"_s}
            << u"TabSheet_PisCofins"_s
            << QStringList{u"rdgIncidenciaTributaria"_s,
                           u"cbxUtilizarMetodos"_s,
                           u"E_METODO_AJUS_ALIQUOTA_PIS_A"_s,
                           u"E_METODO_AJUS_ALIQUOTA_COFINS_A"_s,
                           u"E_METODO_AJUS_ALIQUOTA_PIS_B"_s,
                           u"E_METODO_AJUS_ALIQUOTA_COFINS_B"_s,
                           u"E_METODO_AJUS_ALIQUOTA_PIS_C"_s,
                           u"E_METODO_AJUS_ALIQUOTA_COFINS_C"_s,
                           u"cbxLancaAutomatico"_s,
                           u"E_METODO_AJUS_TIPO_CREDITO"_s,
                           u"E_METODO_AJUS_CODIGO_AJUSTE"_s,
                           u"E_METODO_AJUS_MOTIVO_MI"_s,
                           u"E_METODO_AJUS_MOTIVO_EX"_s,
                           u"E_METODO_AJUST_ALIQ_PIS_AUT"_s,
                           u"E_METODO_AJUST_ALIQ_COFINS_AUT"_s};

        // "Contas a Receber" is never the user's to change.
        QTest::newRow("EFD, Registro 1601") << 1
                                            << QStringList{u"TabSheet_ContabeisFiscais"_s,
                                                           u"tabFiscal"_s,
                                                           u"TabSheet_EFD"_s,
                                                           u"TabSheet_Registro1601"_s}
                                            << u"TabSheet_EFD"_s
                                            << QStringList{u"E_PERFIL_EFD"_s,
                                                           u"E_FORMA_ESCRITURACAO_SPED"_s,
                                                           u"Chk_GERA_BLOCO_1010_EFD_FISCAL"_s,
                                                           u"Chk_GERA_BLOCO_1400"_s,
                                                           u"E_DATA_VIGENCIA_BLOCO_K"_s,
                                                           u"PageControl_EFD"_s,
                                                           u"chkRegistro1601"_s,
                                                           u"Chk_MOV_MANUAIS_1601"_s,
                                                           u"Chk_MOV_CONTRA_PARTIDA_1601"_s,
                                                           u"Chk_MOV_EXTRATO_1601"_s,
                                                           u"grdHistoricoBancarioEFD"_s,
                                                           u"BtnInserirRegistro1601"_s,
                                                           u"BtnExcluirRegistro1601"_s};

        // Without register D197 its choice is disabled.
        QTest::newRow("Diferencial de Alíquota")
            << 1
            << QStringList{u"TabSheet_ContabeisFiscais"_s,
                           u"tabFiscal"_s,
                           u"TabSheet_EFD"_s,
                           u"TabSheet_DiferencialAliquota"_s}
            << u"TabSheet_DiferencialAliquota"_s
            << QStringList{u"chkRegistroC197"_s,
                           u"Rdg_CONS_DIF_ALIQUOTA_C197"_s,
                           u"chkRegistroD197"_s,
                           u"CkB_GeraAjusteDifalE110"_s,
                           u"Chk_GERA_OUTROS_CRED_DIFAL_E110"_s,
                           u"Rdg_OUTROS_CREDITOS_DIFAL"_s,
                           u"Chk_GERA_OUTROS_DEB_DIFAL_E110"_s,
                           u"Chk_GERA_EXTRA_APURACAO_DIFAL_E110"_s,
                           u"Chk_GERA_REGISTRO_E116_DIFAL"_s};

        // Neither register generated: the two codes are disabled.
        QTest::newRow("Portaria CAT 66/2018") << 1
                                              << QStringList{u"TabSheet_ContabeisFiscais"_s,
                                                             u"tabFiscal"_s,
                                                             u"TabSheet_EFD"_s,
                                                             u"TabSheet_PortariaCAT66"_s}
                                              << u"TabSheet_PortariaCAT66"_s
                                              << QStringList{u"CkB_GeraRegistroC197PortariaCAT"_s,
                                                             u"CkB_GeraRegistroD197PortariaCAT"_s};

        // A company of Goiás.
        QTest::newRow("Fundepec") << 10
                                  << QStringList{u"TabSheet_ContabeisFiscais"_s,
                                                 u"tabFiscal"_s,
                                                 u"TabSheet_Fundepec"_s}
                                  << u"TabSheet_Fundepec"_s
                                  << QStringList{u"E_NUMERO_INSCRICAO_FUNDEPEC"_s};

        // The grid appears once among the buttons of its list, because one Tab stop is counted per
        // control name.
        QTest::newRow("Benefício Fiscal ICMS") << 1
                                               << QStringList{u"TabSheet_ContabeisFiscais"_s,
                                                              u"tabFiscal"_s,
                                                              u"TabSheet_BeneficioFiscal"_s}
                                               << u"TabSheet_BeneficioFiscal"_s
                                               << QStringList{u"ckb_beneficioFiscal"_s,
                                                              u"btnAtualizacaoBeneficio"_s,
                                                              u"grdEmpresaCSTDBTb"_s,
                                                              u"btnInserirBeneficioFiscal"_s,
                                                              u"btnAlterarBeneficioFiscal"_s,
                                                              u"btnExcluirBeneficioFiscal"_s};

        // Company 1's full Internet page. The company 30 row below lists the same page without the
        // buyer's, finance and point-of-sale password controls, the point-of-sale mail, the proxy
        // and the Sintegra fields.
        QTest::newRow("Parâmetros Internet")
            << 1 << QStringList{u"TabSheet_Internet"_s} << u"TabSheet_Internet"_s
            << QStringList{u"E_SMTP"_s,
                           u"E_PORTA"_s,
                           u"E_POP3"_s,
                           u"dbCheckServidorAutenticado"_s,
                           u"E_E_MAIL_COMPRADOR"_s,
                           u"DBCheckGravarSenhaCompras"_s,
                           u"E_SENHA_AUTENTICACAO"_s,
                           u"E_EMAIL_FINANCEIRO"_s,
                           u"DBCheckGravarSenhaFinanceiro"_s,
                           u"E_SENHA_FINANC"_s,
                           u"E_MAIL_FATURAMENTO_SAIDA"_s,
                           u"DBCheckGravarSenhaFaturamento"_s,
                           u"E_SENHA_FATURAMENTO"_s,
                           u"E_EMAIL_PDV"_s,
                           u"DBCheckGravarSenhaPDV"_s,
                           u"E_SENHA_PDV"_s,
                           u"DBCheckBoxSSL"_s,
                           u"DBCheckBoxTLS"_s,
                           u"DBCheckBox2"_s,
                           u"E_PROXY"_s,
                           u"E_USUARIO_SINTEGRA"_s,
                           u"E_SENHA_SINTEGRA"_s,
                           u"E_HOST"_s,
                           u"E_PORTA_INTERNET"_s};

        // No authenticated server, no point of sale, no proxy: their controls are hidden or
        // disabled.
        QTest::newRow("Parâmetros Internet, no mailbox of its own")
            << 30 << QStringList{u"TabSheet_Internet"_s} << u"TabSheet_Internet"_s
            << QStringList{u"E_SMTP"_s,
                           u"E_PORTA"_s,
                           u"E_POP3"_s,
                           u"dbCheckServidorAutenticado"_s,
                           u"E_E_MAIL_COMPRADOR"_s,
                           u"E_EMAIL_FINANCEIRO"_s,
                           u"E_MAIL_FATURAMENTO_SAIDA"_s,
                           u"DBCheckGravarSenhaFaturamento"_s,
                           u"E_SENHA_FATURAMENTO"_s,
                           u"DBCheckBoxSSL"_s,
                           u"DBCheckBoxTLS"_s,
                           u"DBCheckBox2"_s,
                           u"E_HOST"_s,
                           u"E_PORTA_INTERNET"_s};

        // A grid and its three buttons make the whole Tab order of this page.
        QTest::newRow("Substituto Tributário")
            << 1 << QStringList{u"TabSheet_Substituto"_s} << u"TabSheet_Substituto"_s
            << QStringList{u"grdSubstituto"_s, u"b_adiciona"_s, u"b_modifica"_s, u"b_exclui"_s};
    }

    void tabsInReadingOrder()
    {
        QFETCH(int, company);
        QFETCH(QStringList, pages);
        QFETCH(QString, within);
        QFETCH(QStringList, reading);
        showListAt(company);
        // `alterCompany` runs the callback on the record form opened for the current company; it
        // must become the active window before its pages are changed.
        alterCompany([&](QWidget *window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            showPages(window, pages);
            QWidget *page = window->findChild<QWidget *>(within);
            QVERIFY(page && page->isVisible());
            // Where Tab enters the page: its first control in the window's Tab order.
            QWidget *first = window->nextInFocusChain();
            // A candidate lies inside the page, accepts Tab focus, and is visible and enabled, the
            // same tests that every later stop must pass.
            while (first != window
                   && !(page->isAncestorOf(first) && (first->focusPolicy() & Qt::TabFocus)
                        && first->isVisible() && first->isEnabled()))
                first = first->nextInFocusChain();
            QVERIFY(first != window);
            first->setFocus();
            QStringList visited{focusedControl()};
            // The cap of 100 Tabs ends the walk even if the focus cycles within the page forever.
            for (int i = 0; i < 100; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *now = QApplication::focusWidget();
                // The walk ends when the focus leaves the page or no widget has it; only the stops
                // inside the page are compared.
                if (!now || !page->isAncestorOf(now))
                    break;
                // Any stop that is hidden or disabled fails, named by `focusedControl`.
                QVERIFY2(now->isVisible() && now->isEnabled(), qPrintable(focusedControl()));
                // Consecutive stops with the same name are counted once. For example, the buttons
                // of one radio group all report the group's name.
                if (focusedControl() != visited.last()) // not the next button of one group
                    visited << focusedControl();
            }
            // Order matters: the same names in another order fail.
            QCOMPARE(visited, reading);
        });
    }

    void focusedControlIsScrolledIntoSight_data()
    {
        // The columns are: the pages to bring forward, the scroll area that holds them, and the
        // last control of the page, which lies furthest down.
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("scroll");
        QTest::addColumn<QString>("control");
        QTest::newRow("Dados") << QStringList{u"TabSheet_Dados"_s} << u"Scroll_Dados"_s
                               << u"E_QUANTIDADE_FAMILIARES"_s;
        // A page of a page control inside a scrolled page.
        QTest::newRow("PIS/COFINS")
            << QStringList{u"TabSheet_ContabeisFiscais"_s, u"tabFiscal"_s, u"TabSheet_PisCofins"_s}
            << u"Scroll_Fiscal"_s << u"E_METODO_AJUST_ALIQ_COFINS_AUT"_s;
        // The Internet page's last control lies at the bottom of its scroll area.
        QTest::newRow("Parâmetros Internet")
            << QStringList{u"TabSheet_Internet"_s} << u"Scroll_Internet"_s << u"E_PORTA_INTERNET"_s;
    }

    void focusedControlIsScrolledIntoSight()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, scroll);
        QFETCH(QString, control);
        showListAt(1);
        alterCompany([&](QWidget *window) {
            // Resizing happens before the window is active, so the scroll areas lay out for the
            // small size.
            window->resize(700, 330); // far smaller than the page
            QVERIFY(QTest::qWaitForWindowActive(window));
            showPages(window, pages);
            auto *area = window->findChild<QScrollArea *>(scroll);
            auto *last = window->findChild<QWidget *>(control);
            QVERIFY(area && last);
            // Waits until layout has made the content taller than the viewport; otherwise the
            // control would be in sight without any scrolling.
            QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
            last->setFocus();
            QVERIFY(last->hasFocus());
            // The control's rectangle in viewport coordinates must lie entirely inside the
            // viewport once it has the focus, e.g. a control left at y 900 fails.
            const QRect seen(last->mapTo(area->viewport(), QPoint()), last->size());
            QVERIFY2(area->viewport()->rect().contains(seen),
                     qPrintable(u"at %1,%2"_s.arg(seen.x()).arg(seen.y())));
        });
    }

    void recordFormOpensAtAUsefulSize()
    {
        showListAt(1);
        alterCompany([&](QWidget *window) {
            auto *scroll = window->findChild<QScrollArea *>(u"Scroll_Dados"_s);
            QVERIFY(scroll);
            const QRect available = window->screen()->availableGeometry();
            // "Dados" shows whole, or the window already takes the whole screen.
            QVERIFY2(scroll->verticalScrollBar()->maximum() == 0
                         || window->height() >= available.height() - 1,
                     qPrintable(u"%1 x %2"_s.arg(window->width()).arg(window->height())));
            // At least 1000 pixels wide, unless the screen is narrower, when the full available
            // width, less one pixel, suffices.
            QVERIFY(window->width() >= 1000 || window->width() >= available.width() - 1);

            // The code of a stored company cannot change, and looks so.
            auto *code = window->findChild<QLineEdit *>(u"E_CODIGO_EMPRESA"_s);
            QVERIFY(code->isReadOnly());
            // The read-only code edit paints its base in the window color, so it reads as not
            // editable. The name edit, which can be edited, keeps a base that differs from the
            // window color.
            QCOMPARE(code->palette().color(QPalette::Base), code->palette().color(QPalette::Window));
            auto *name = window->findChild<QLineEdit *>(u"DBEdit2"_s);
            QVERIFY(name->palette().color(QPalette::Base)
                    != name->palette().color(QPalette::Window));
        });
    }

    void listComesBackAsLeft()
    {
        showListAt(1);
        const int city = column(u"CIDADE"_s);
        // The city column is set to 171 pixels, then two clicks leave the list sorted by city
        // descending; all three must come back.
        grid()->horizontalHeader()->resizeSection(city, 171);
        emit grid()->titleClicked(city);
        emit grid()->titleClicked(city);
        const QRect screen = m_fx->list->screen()->availableGeometry();
        // A rectangle offset 30,40 from the top left of the available screen, 640 by 420, so the
        // restored geometry can be compared exactly.
        const QRect placed(screen.topLeft() + QPoint(30, 40), QSize(640, 420));
        m_fx->list->setGeometry(placed);
        m_fx->list->close();

        // The next list opened, in this session or the next, is as the user left it.
        m_fx->list.reset();
        m_fx->list = std::make_unique<TF_Empresa>(nullptr);
        // `FormCreate` is called explicitly after construction, before the list is shown on
        // company 1.
        m_fx->list->FormCreate();
        showListAt(1);
        QCOMPARE(m_fx->list->geometry(), placed);
        QHeaderView *header = grid()->horizontalHeader();
        QCOMPARE(header->sectionSize(city), 171);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), city);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        m_fx->empresa().first();
        const QString top = m_fx->empresa().fieldByName(u"CIDADE"_s).asString();
        m_fx->empresa().last();
        // Under the restored descending order, the first row's city compares at least equal to the
        // last row's.
        QVERIFY(top >= m_fx->empresa().fieldByName(u"CIDADE"_s).asString());
    }
};

QTEST_MAIN(TestEmpresaEveryday)
#include "tst_empresa_everyday.moc"
