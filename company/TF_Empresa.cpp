/*
 * The list form of companies. It builds a cached-update query over TAVRO_FIS.EMPRESA, written back
 * through statements from EmpresaUpdateSql, and shows it in a read-only grid. Editing happens in a
 * TF_EmpresaDetalhe record form, which is made once, after the grid's first paint, or sooner if a
 * button asks for it. The query's events carry the work: after open sets display formats, after
 * insert fills defaults, after edit decrypts the two mailbox passwords into the edit buffer, and
 * before post runs EmpresaSaveRules. Configuration flags read on each show are passed on to the
 * record form whenever it exists.
 */
#include "company/TF_Empresa.h"

#include "company/EmpresaListSql.h"
#include "company/EmpresaSaveRules.h"
#include "company/EmpresaUpdateSql.h"
#include "company/MailPasswordCipher.h"
#include "company/TF_EmpresaDetalhe.h"
#include "module/core/DataRoutines.h"

#include "platform/core/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/FieldLink.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QToolButton>

namespace {

// The database name every query of this form connects through.
const QString kDataBase = QStringLiteral("Data_Base");

// A configuration flag as the forms read it: a missing value is off.
int configurationFlag(const QString &column)
{
    const QVariant value = GetConfiguracao(column);
    return value.isNull() ? 0 : value.toInt();
}

QList<tavro::widgets::GridColumn> gridColumns()
{
    struct ColumnLayout
    {
        const char *field;
        const char *title;
        int width;
    };
    // FAX keeps the default width.
    const ColumnLayout layouts[] = {{"CODIGO_EMPRESA", "Código", 46},
                                    {"RAZAO_SOCIAL", "Razão Social", 190},
                                    {"ENDERECO", "Endereço", 152},
                                    {"NUMERO", "Número", 80},
                                    {"BAIRRO", "Bairro", 95},
                                    {"CIDADE", "Cidade", 103},
                                    {"UF", "Uf", 23},
                                    {"CEP", "Cep", 58},
                                    {"FONE", "Fone", 85},
                                    {"FAX", "Fax", 64}};
    QList<tavro::widgets::GridColumn> columns;
    for (const ColumnLayout &layout : layouts) {
        tavro::widgets::GridColumn column;
        column.fieldName = QString::fromLatin1(layout.field);
        // Each column is named after the grid plus its field, e.g. DBGrid1CODIGO_EMPRESA.
        column.name = QStringLiteral("DBGrid1") + column.fieldName;
        // Titles are read as UTF-8 because several carry accented letters.
        column.title = QString::fromUtf8(layout.title);
        column.titleAlignment = Qt::AlignHCenter;
        column.width = layout.width;
        columns << column;
    }
    return columns;
}

// The plain password of a stored one, into the edit buffer. A value that does not
// decrypt with this installation's key cannot be shown: it stays in the buffer as stored,
// and is stored again unchanged unless the user types a new password.
void decryptInto(tavro::db::Field &field, const QString &caption)
{
    const tavro::company::MailPasswordResult plain = tavro::company::decryptMailPassword(
        field.asString());
    // The field is left as stored and no error is raised, so the row stays in edit and the user
    // can still type a new password.
    if (plain.code == tavro::company::kMailPasswordNotAuthentic) {
        tavro::ui::MessageService::warning(
            QStringLiteral("A senha do %1 não pôde ser lida com a chave desta instalação. A "
                           "senha gravada será mantida; para trocá-la, digite uma nova.\n%2")
                .arg(caption, plain.message));
        return;
    }
    // Any other failure throws; Q_EmpresaAfterEdit catches it and cancels the edit.
    if (plain.code != 0)
        throw tavro::Error(plain.message);
    // A value the cipher handed back unchanged is not written again: that happens, with code 0, to
    // a stored text that is not single-byte or is longer than 255 characters.
    if (plain.text != field.asString())
        field.setAsString(plain.text);
}

} // namespace

// Only the name and title are set here; every control and query is made in FormCreate.
TF_Empresa::TF_Empresa(QWidget *owner)
    : TF_EntryGrid2(owner)
{
    setObjectName(QStringLiteral("F_Empresa"));
    setWindowTitle(QStringLiteral("Empresa"));
}

TF_Empresa::~TF_Empresa()
{
    // Called qualified, so this class's version runs; it deletes the record form and nulls the
    // pointer, so a later FormDestroy call deletes nothing twice.
    TF_Empresa::FormDestroy();
}

void TF_Empresa::FormCreate()
{
    TF_EntryGrid2::FormCreate();

    // Made before the query, which takes it as its update object below.
    Upd_Empresa = new tavro::db::UpdateSql(this);
    Upd_Empresa->setObjectName(QStringLiteral("Upd_Empresa"));
    Upd_Empresa->setInsertSql(tavro::company::empresaInsertSql());
    Upd_Empresa->setModifySql(tavro::company::empresaModifySql());
    Upd_Empresa->setDeleteSql(tavro::company::empresaDeleteSql());
    // Several users may edit one company: a save never overwrites another's change.
    Upd_Empresa->setConcurrencyCheck(QStringLiteral("TAVRO_FIS.EMPRESA"),
                                     {QStringLiteral("CODIGO_EMPRESA")});

    Q_Empresa = new tavro::db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(kDataBase);
    Q_Empresa->setSql(tavro::company::empresaListSql());
    // Changes stay in the query until they are written through Upd_Empresa's insert, modify and
    // delete statements.
    Q_Empresa->setCachedUpdates(true);
    Q_Empresa->setUpdateObject(Upd_Empresa);
    Q_Empresa->events.afterOpen = [this](tavro::db::Query &) { Q_EmpresaAfterOpen(); };
    Q_Empresa->events.afterInsert = [this](tavro::db::Query &) { Q_EmpresaAfterInsert(); };
    Q_Empresa->events.afterEdit = [this](tavro::db::Query &) { Q_EmpresaAfterEdit(); };
    // A rule that fails throws out of this handler, which stops the post and leaves the row in
    // edit.
    Q_Empresa->events.beforePost = [this](tavro::db::Query &) { Q_EmpresaBeforePost(); };

    DS_Empresa = new tavro::db::DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);

    Q_ValidaConta = new tavro::db::Query(this);
    Q_ValidaConta->setObjectName(QStringLiteral("Q_ValidaConta"));
    Q_ValidaConta->setDatabaseName(kDataBase);
    // Finds an account by its number among the current company's and its head offices' charts;
    // accountOrder puts the row the checks accept first, and possui_filhos tells whether it is of
    // the last level.
    Q_ValidaConta->setSql(
        QStringList{
            QStringLiteral("SELECT  /* PRG # 3611 */"),
            QStringLiteral("c.codigo_conta_contabil,"),
            QStringLiteral("tavro_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil)"
                           " possui_filhos"),
            QStringLiteral("FROM tavro_fis.conta_contabil c"),
            QStringLiteral("WHERE c.conta              = :numero_conta"),
            QStringLiteral("AND (    (codigo_empresa = :codigo_empresa)"),
            QStringLiteral("OR (codigo_empresa IN (SELECT e.codigo_empresa"),
            QStringLiteral("FROM tavro_fis.filial e"),
            QStringLiteral("WHERE e.codigo_empresa_filial = :codigo_empresa))"),
            QStringLiteral(")"),
        }
        + tavro::company::accountOrder());

    DBGrid1 = new tavro::widgets::DBGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Empresa);
    DBGrid1->setColumns(gridColumns());
    // The grid only shows rows; every change goes through the record form.
    DBGrid1->setReadOnly(true);
    clientArea()->layout()->addWidget(DBGrid1);
    bindListGrid(DBGrid1);

    // The buttons below hand this query to the record form.
    MainTable = Q_Empresa;
    // The list never holds a company twice: its code picks the rows a filter keeps.
    CHAVE_Filtro = QStringLiteral("CODIGO_EMPRESA");
    B_Print()->setEnabled(true);
    N3()->setVisible(false);
    Permisses1()->setVisible(false);

    // The record form is made after the list's first paint, so the list shows at once.
    DBGrid1->viewport()->installEventFilter(this);
}

TF_EmpresaDetalhe *TF_Empresa::F_EmpresaDetalhe()
{
    // Made once. If FormCreate or setCompanySource throws, the half-built form is deleted and the
    // error goes on, leaving m_detalhe null, so the next call tries again.
    if (!m_detalhe) {
        auto *form = new TF_EmpresaDetalhe(this);
        try {
            form->FormCreate();
            form->setCompanySource(DS_Empresa);
        } catch (...) {
            delete form;
            throw;
        }
        // The flags are the ones read at the last show; FormShow updates them again on each later
        // show.
        form->setConfigurationFlags(plano_contas_unificado, utiliza_fundersul);
        m_detalhe = form;
    }
    // Hidden behind the list, the form's controls wait for it to be shown to follow the
    // list's moves; whoever reaches it reads the current row in them.
    tavro::widgets::FieldLink::loadStale(m_detalhe);
    return m_detalhe;
}

bool TF_Empresa::eventFilter(QObject *watched, QEvent *event)
{
    // The flag makes this fire on the first paint only; the zero-delay timer makes the form after
    // the paint event has returned, and runGuarded runs the creation from the timer.
    if (event->type() == QEvent::Paint && !m_detalheScheduled && DBGrid1
        && watched == DBGrid1->viewport()) {
        m_detalheScheduled = true;
        QTimer::singleShot(0, this, [this] {
            tavro::ui::runGuarded([this] { F_EmpresaDetalhe(); });
        });
    }
    // The paint always goes on to the base filter; it is never swallowed here.
    return TF_EntryGrid2::eventFilter(watched, event);
}

void TF_Empresa::FormShow()
{
    TF_EntryGrid2::FormShow();
    // Read on every show, so a configuration change counts the next time the form is shown.
    plano_contas_unificado = configurationFlag(QStringLiteral("plano_contas_unificado"));
    utiliza_fundersul = configurationFlag(QStringLiteral("utiliza_fundersul"));
    if (m_detalhe)
        m_detalhe->setConfigurationFlags(plano_contas_unificado, utiliza_fundersul);
}

void TF_Empresa::FormDestroy()
{
    TF_EntryGrid2::FormDestroy();
    // Deleting a null pointer does nothing, so a second call is harmless.
    delete m_detalhe;
    m_detalhe = nullptr;
}

void TF_Empresa::B_NovoClick()
{
    // A new row goes straight to the record form; for alter and delete the base handlers run
    // first.
    F_EmpresaDetalhe()->NovoRegistro(MainTable);
}

void TF_Empresa::B_AlteraClick()
{
    TF_EntryGrid2::B_AlteraClick();
    F_EmpresaDetalhe()->AlteraRegistro(MainTable);
}

void TF_Empresa::B_ExcluiClick()
{
    TF_EntryGrid2::B_ExcluiClick();
    F_EmpresaDetalhe()->ExcluiRegistro(MainTable);
}

void TF_Empresa::B_PrintClick()
{
    // The base print handler prints whatever Grid points to.
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick();
}

void TF_Empresa::Q_EmpresaAfterOpen()
{
    auto format = [this](const QStringList &columns, const QString &displayFormat) {
        for (const QString &column : columns)
            Q_Empresa->fieldByName(column).setDisplayFormat(displayFormat);
    };
    // With this format a value of 12.5 shows as 12.500.
    format({QStringLiteral("CODIGO_NATUREZA_FATURA")}, QStringLiteral("###0.000"));
    format({QStringLiteral("LIMITE_COMPRA_SIMPLES")}, QStringLiteral("###,###,##0.00"));
    format({QStringLiteral("TAXA"),
            QStringLiteral("PERCENTUAL_ISS"),
            QStringLiteral("INDICE_PRECO_PRAZO")},
           QStringLiteral("##0.00"));
    format({QStringLiteral("METODO_AJUS_ALIQUOTA_PIS_A"),
            QStringLiteral("METODO_AJUS_ALIQUOTA_PIS_B"),
            QStringLiteral("METODO_AJUS_ALIQUOTA_PIS_C"),
            QStringLiteral("METODO_AJUS_ALIQUOTA_COFINS_A"),
            QStringLiteral("METODO_AJUS_ALIQUOTA_COFINS_B"),
            QStringLiteral("METODO_AJUS_ALIQUOTA_COFINS_C"),
            QStringLiteral("METODO_AJUST_ALIQ_PIS_AUT"),
            QStringLiteral("METODO_AJUST_ALIQ_COFINS_AUT")},
           QStringLiteral("#,0.0000"));
    // Eight digits with a literal dash; the 1 keeps the dash in the stored value and blanks show
    // as underscores.
    Q_Empresa->fieldByName(QStringLiteral("CEP")).setEditMask(QStringLiteral("00000\\-000;1;_"));
}

void TF_Empresa::Q_EmpresaAfterInsert()
{
    struct Default
    {
        const char *column;
        QVariant value;
    };
    const Default defaults[] = {
        {"TIPO_PESSOA", QStringLiteral("F")},
        {"TAXA", 0},
        {"UTILIZA_REPRESENTANTE", 0},
        {"PERCENTUAL_ISS", 0},
        {"INDICE_PRECO_PRAZO", 0},
        {"PARTICIPA_CREDITO_COBRANCA", 1},
        {"PERIODICIDADE_REMESSA_SERASA", QStringLiteral("M")},
        {"PUBLICACAO_CONCILIA_SERASA", 2},
        {"DIAS_CONCILIA_SERASA", 10},
        {"NATUREZA_OPERACAO_PEFIN", QStringLiteral("NF")},
        {"LIMITE_COMPRA_SIMPLES", 0},
        {"PERMITIR_DIRETA_ESTOQUE", 0},
        {"INSS", 0},
        {"PIS", 0},
        {"IRRF", 0},
        {"INCIDE_IPI", 0},
        {"INCIDE_ISS", 0},
        {"DEDUZ_ICMS_PIS", 0},
        {"DEDUZ_ICMS_COFINS", 0},
        {"DEDUZ_FECP_BASE_PIS", 0},
        {"DEDUZ_FECP_BASE_COFINS", 0},
        {"INCLUIR_FRETE_CIF_REG_SAIDA", 0},
        {"EMPRESA_GRANDE_PORTE", 0},
        {"VISUALIZA_DADOS_PROSOFT", 0},
        {"ALIQUOTA_FUNDERSUL", 0},
        {"GERAR_TITULO_PAGAR_FUNDERSUL", 0},
        {"INCIDENCIA_TRIB_PIS_COFINS", 1},
        {"UTILIZA_METODO_AJUS_PRESUMIDO", 0},
        {"METODO_AJUS_LANC_AUTOMATICO", 0},
        {"GERA_BLOCO_1010_EFD_FISCAL", 1},
        {"GERA_BLOCO_1400", 0},
        {"GERAR_REGISTRO_1601", 0},
        {"MOV_MANUAIS_1601", 0},
        {"MOV_RECEBER_1601", 0},
        {"MOV_CONTRA_PARTIDA_1601", 0},
        {"MOV_EXTRATO_1601", 0},
        {"GERAR_REGISTRO_C197", 0},
        {"GERAR_REGISTRO_D197", 0},
        {"GERA_AJUSTE_DIFAL_E110", 0},
        {"GERA_OUTROS_CRED_DIFAL_E110", 0},
        {"OUTROS_CREDITOS_DIFAL", QStringLiteral("D")},
        {"GERA_OUTROS_DEB_DIFAL_E110", 0},
        {"GERA_EXTRA_APURACAO_DIFAL_E110", 0},
        {"GERA_REGISTRO_E116_DIFAL", 1},
        {"GERA_REGISTRO_C197_PCAT66", 0},
        {"GERA_REGISTRO_D197_PCAT66", 0},
        {"EXIGE_BENEFICIO_FISCAL_ICMS", 0},
        {"UTILIZA_AUTENTICACAO_SERVIDOR", 0},
        {"POSSUI_CONEXAO_SEGURA_SSL", 0},
        {"POSSUI_CONEXAO_SEGURA_TLS", 0},
        {"GRAVAR_SENHA_AUTENTICACAO", 1},
        {"GRAVAR_SENHA_FINANC", 1},
        {"GRAVAR_SENHA_FATURAMENTO", 1},
        {"GRAVAR_SENHA_PDV", 0},
        {"UTILIZA_PROXY", 1},
    };
    // Every listed column is set on each new row, before the user types anything.
    for (const Default &entry : defaults)
        Q_Empresa->fieldByName(QString::fromLatin1(entry.column)).setValue(entry.value);
    // Without a configured date the company's stays empty, to be typed on the form.
    const QVariant blockK = GetConfiguracao(QStringLiteral("DATA_VIGENCIA_BLOCO_K"));
    if (!blockK.isNull())
        Q_Empresa->fieldByName(QStringLiteral("DATA_VIGENCIA_BLOCO_K")).setValue(blockK);
}

void TF_Empresa::Q_EmpresaAfterEdit()
{
    // A row whose passwords cannot be read (no key set up) does not stay in edit: saving
    // it would store the encrypted text encrypted again.
    try {
        // Purchasing first, then finance; if the first throws, the second is not tried and the
        // cancel below drops any change already made.
        decryptInto(Q_Empresa->fieldByName(QStringLiteral("SENHA_AUTENTICACAO")),
                    QStringLiteral("E-Mail Setor Compras"));
        decryptInto(Q_Empresa->fieldByName(QStringLiteral("SENHA_FINANC")),
                    QStringLiteral("E-Mail Setor Financeiro"));
    } catch (...) {
        // Cancelled before rethrowing, so the row leaves edit instead of waiting to be saved with
        // an unreadable password.
        Q_Empresa->cancel();
        throw;
    }
}

void TF_Empresa::Q_EmpresaBeforePost()
{
    // F_EmpresaDetalhe makes the record form if needed, because the rules bring its pages to the
    // front when they refuse a row; run throws on the first rule that fails.
    EmpresaSaveRules(*this, *F_EmpresaDetalhe()).run();
}

bool TF_Empresa::ContaContabilAtiva(double conta)
{
    // A local query, made for this one check and freed at the end of the call.
    tavro::db::Query query;
    query.setDatabaseName(kDataBase);
    query.setSqlText(QStringLiteral(
        "SELECT Ativa FROM TAVRO_FIS.Conta_Contabil WHERE (    (codigo_empresa = :empresa)"
        " OR (codigo_empresa IN (SELECT e.codigo_empresa FROM tavro_fis.filial e"
        " WHERE e.codigo_empresa_filial = :empresa))) AND Ativa = 1 AND conta = :conta"
        " AND tavro_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0"));
    // The account is matched by its number, in the accounts of the current company or of any of
    // its head offices.
    query.paramByName(QStringLiteral("conta")).setAsFloat(conta);
    // The company code as a whole number, never in a floating-point form that can round.
    const double empresa = Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    query.paramByName(QStringLiteral("empresa")).setAsInteger(qRound64(empresa));
    query.open();
    // The WHERE already asks for Ativa = 1, so any row found gives true; with no row, the account
    // is missing, inactive or not of the last level.
    return !query.isEmpty() && query.fieldByName(QStringLiteral("Ativa")).asInteger() == 1;
}
