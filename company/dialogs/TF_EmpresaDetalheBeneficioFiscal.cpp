/*
 * Shows, for one company, the CSTs whose ICMS benefit code needs to be added or replaced, and
 * writes the user's chosen codes into the company's benefit table. On each opening,
 * AtualizaBeneficiosWS fetches the state's codes from the fiscal web service, rewrites the cache
 * table TAVRO_FIS.BENEFICIO_ICMS_WS when the answer differs, and rebuilds the work list
 * Q_BeneficioFiscal_Divergente from the cache. The user picks or types a suggested code per row
 * and marks rows; the before-post hook checks each code against the cache. AplicaCorrecao checks
 * every marked row first, then updates or inserts them all in one transaction. q_Empresa must be
 * open before anything that calls ufEmpresa, and cstAtual always reads the list's current row, so
 * callers move that row first.
 */
#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscal.h"

#include "ui_TF_EmpresaDetalheBeneficioFiscal.h"

#include "company/BeneficioFiscalDuplicado.h"
#include "company/dialogs/BeneficioFiscalJson.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "module/core/DataRoutines.h"
#include "module/core/Globals.h"
#include "module/core/InstallationSettings.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UpdateSql.h"
#include "platform/net/HttpGet.h"
#include "platform/ui/BusyWindow.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Refusal.h"
#include "platform/widgets/CxGrid.h"
#include "platform/widgets/CxGridDBBandedTableView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using tavro::db::Field;
using tavro::db::Query;
using tavro::ui::guarded;
using tavro::ui::MessageService;

namespace {

// The connection name that every query in this dialog is opened on.
const QString kDataBase = QStringLiteral("Data_Base");
// Work columns of the list: the blank placeholders that the select fills in, edited only in
// memory.
const QString kCodigoSugerido = QStringLiteral("CODIGO_BENEFICIO_SUGERIDO");
const QString kOperacaoSugerido = QStringLiteral("OPERACAO_BENEFICIO_SUGERIDO");
const QString kDescOperacaoSugerido = QStringLiteral("DESC_OPERACAO_BENEF_SUGERIDO");
const QString kAplicar = QStringLiteral("APLICAR");
const QString kSemCodigoSugerido = QStringLiteral(
    "Não é possível aplicar a correção se o Código Sugerido não for informado!");
const QString kErroCorrecoes = QStringLiteral(
    "Erro ao efetuar correções! Aguarde uns Minutos para Atualização dos Dados");

// The two validity conditions every reading of the cache shares: valid today.
const QStringList kVigenteHoje{
    QStringLiteral("AND (TRUNC(SYSDATE) >= TRUNC(NVL( WS.INICIO_VIGENCIA, SYSDATE))OR "
                   "(WS.INICIO_VIGENCIA IS NULL))"),
    QStringLiteral("AND (TRUNC(SYSDATE) <= TRUNC(NVL( WS.FIM_VIGENCIA, SYSDATE))  OR "
                   "( WS.FIM_VIGENCIA IS NULL))"),
};

// Mirrors the DECODE in the selects: "I" gives Interna, "F" gives Interestadual, and anything
// else, including "A" from OperacaoBeneficio or an empty string, gives Ambas.
QString descricaoOperacao(const QString &operacao)
{
    if (operacao == u"I")
        return QStringLiteral("Interna");
    if (operacao == u"F")
        return QStringLiteral("Interestadual");
    return QStringLiteral("Ambas");
}

// Doubles each single quote and wraps the result in quotes, so O'X becomes 'O''X'.
QString textoSql(const QString &valor)
{
    return u'\'' + QString(valor).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The caller owns the query. It comes back unopened, with only the connection and the SQL set.
std::unique_ptr<Query> consulta(const QStringList &sql)
{
    auto query = std::make_unique<Query>();
    query->setDatabaseName(kDataBase);
    query->setSql(sql);
    return query;
}

// The checks of a suggested code: the rows of the cache for the state, the CST and the
// code; only the expired ones when expirados.
std::unique_ptr<Query> codigoNoCache(bool expirados,
                                     const QString &uf,
                                     const QString &cst,
                                     const QString &codigo)
{
    QStringList sql{QStringLiteral(" SELECT S.CODIGO_SITUACAO_TRIBUTARIA,            "),
                    QStringLiteral("        S.DESCRICAO DESC_SITUACAO_TRIBUTARIA,    "),
                    QStringLiteral("        WS.CODIGO_BENEFICIO,                     "),
                    QStringLiteral("        WS.INICIO_VIGENCIA,                      "),
                    QStringLiteral("        WS.FIM_VIGENCIA                          "),
                    QStringLiteral("   FROM TAVRO_FIS.BENEFICIO_ICMS_WS      WS,     "),
                    QStringLiteral("        TAVRO_FIS.SITUACAO_TRIBUTARIA    S       "),
                    QStringLiteral("  WHERE S.CODIGO_SITUACAO_TRIBUTARIA = WS.CST    ")};
    // Expired means an end date is set and is not after now. SYSDATE is compared untruncated here,
    // so the time of day counts.
    if (expirados) {
        sql << QStringLiteral("    AND WS.FIM_VIGENCIA <= SYSDATE               ")
            << QStringLiteral("    AND WS.FIM_VIGENCIA IS NOT NULL              ");
    }
    sql << QStringLiteral("    AND WS.UF  = :UF                             ")
        << QStringLiteral("    AND WS.CST = :CST                            ")
        << QStringLiteral("    AND WS.CODIGO_BENEFICIO = :CODIGO_BENEFICIO  ");
    auto query = consulta(sql);
    query->paramByName(QStringLiteral("UF")).setAsString(uf);
    query->paramByName(QStringLiteral("CST")).setAsString(cst);
    query->paramByName(QStringLiteral("CODIGO_BENEFICIO")).setAsString(codigo);
    // Returned open; the callers only ask whether it is empty.
    query->open();
    return query;
}

// Paints the work columns light yellow and expired rows red, and gives the
// suggested-code cell its lookup button.
class DivergenciaDelegate : public QStyledItemDelegate
{
public:
    // editaveis are the view columns painted light yellow. colunaCodigo is the one column whose
    // text editor gets the lookup button.
    DivergenciaDelegate(TF_EmpresaDetalheBeneficioFiscal *dialog,
                        QList<int> editaveis,
                        int colunaCodigo)
        : QStyledItemDelegate(dialog)
        , m_dialog(dialog)
        , m_editaveis(std::move(editaveis))
        , m_colunaCodigo(colunaCodigo)
    {}

    QWidget *createEditor(QWidget *parent,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // For a text cell the base editor is a QLineEdit. Other editors, and text editors of other
        // columns, are returned untouched.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (edit && index.column() == m_colunaCodigo) {
            QAction *botao = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
            botao->setObjectName(QStringLiteral("btnCodigoSugerido"));
            botao->setText(QStringLiteral("..."));
            botao->setToolTip(QStringLiteral("Pesquisar Código Benefício"));
            auto *dialog = m_dialog;
            // Connected with the dialog as context, so the connection ends when the dialog is
            // destroyed, even if the editor survives it.
            QObject::connect(
                botao, &QAction::triggered, dialog, guarded([dialog] {
                    dialog
                        ->grdBeneficioFiscalDivergenteDBBandedTBCodigoSugeridoPropertiesButtonClick();
                }));
            // The button must show even without an icon theme.
            for (QToolButton *button : edit->findChildren<QToolButton *>()) {
                button->setText(QStringLiteral("..."));
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
        }
        return editor;
    }

protected:
    // Selected cells keep the selection colours. All others get their background from the column
    // and their text colour from the dialog, per row.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            return;
        if (m_editaveis.contains(index.column()))
            option->backgroundBrush = QColor(255, 255, 202);
        // The row index alone decides the colour, which is red for expired rows. The list's
        // current row is not moved while painting.
        option->palette.setColor(QPalette::Text,
                                 m_dialog->grdBeneficioFiscalDivergenteDBBandedTBCustomDrawCell(
                                     index.row()));
    }

private:
    // The parent dialog, which also owns the delegate through QStyledItemDelegate(dialog).
    TF_EmpresaDetalheBeneficioFiscal *m_dialog;
    QList<int> m_editaveis;
    int m_colunaCodigo;
};

} // namespace

// Builds the form, then the queries, then the grid. setUpGrid binds the view to
// ds_BeneficioFiscal_Divergente, which only exists once setUpQueries has run.
TF_EmpresaDetalheBeneficioFiscal::TF_EmpresaDetalheBeneficioFiscal(QWidget *owner)
    : TFilter5(owner)
    , m_ui(std::make_unique<Ui::TF_EmpresaDetalheBeneficioFiscal>())
{
    setObjectName(QStringLiteral("F_EmpresaDetalheBeneficioFiscal"));
    m_ui->setupUi(this);
    // The OK button has no use here; the cancel button leaves.
    SpeedButton2()->setText(QString());
    SpeedButton2()->hide();
    // SpeedButton1 is the one that closes; its click goes to SpeedButton1Click and so to reject.
    SpeedButton1()->setText(QStringLiteral("&Sair"));
    addToolDivider();
    addToolButton(m_ui->btnAtualizar);
    clientArea()->layout()->addWidget(m_ui->pnlConteudo);
    m_ui->pnlAguarde->hide();

    connect(m_ui->btnAtualizar, &QToolButton::clicked, this, guarded([this] {
                btnAtualizarClick();
            }));
    connect(m_ui->b_SelecionarTodosEtqOV, &QToolButton::clicked, this, guarded([this] {
                MarcaDivergencias(u'M');
            }));
    connect(m_ui->b_DesmarcarTodosEtqOv, &QToolButton::clicked, this, guarded([this] {
                MarcaDivergencias(u'D');
            }));
    connect(m_ui->b_InverterSelecaoEtqOV, &QToolButton::clicked, this, guarded([this] {
                MarcaDivergencias(u'I');
            }));

    setUpQueries();
    setUpGrid();
    resize(1010, 520);
}

TF_EmpresaDetalheBeneficioFiscal::~TF_EmpresaDetalheBeneficioFiscal() = default;

// Zero tells AtualizaBeneficiosWS to take the current company on the first refresh; that company
// is then kept for later ones.
void TF_EmpresaDetalheBeneficioFiscal::FormCreate()
{
    TFilter5::FormCreate();
    codigo_empresa = 0;
}

QToolButton *TF_EmpresaDetalheBeneficioFiscal::btnAtualizar() const
{
    return m_ui->btnAtualizar;
}

tavro::widgets::CxGridDBBandedTableView *
TF_EmpresaDetalheBeneficioFiscal::grdBeneficioFiscalDivergenteDBBandedTB() const
{
    return m_ui->grdBeneficioFiscalDivergenteDBBandedTB;
}

QProgressBar *TF_EmpresaDetalheBeneficioFiscal::ProgressBar1() const
{
    return m_ui->ProgressBar1;
}

// Three data sets: the company header, the work list, and the cache table opened only to append
// rows.
void TF_EmpresaDetalheBeneficioFiscal::setUpQueries()
{
    q_Empresa = new Query(this);
    q_Empresa->setObjectName(QStringLiteral("q_Empresa"));
    q_Empresa->setDatabaseName(kDataBase);
    q_Empresa->setSql({QStringLiteral("select e.codigo_empresa ||' '|| e.razao_social "
                                      "descricao_empresa"),
                       QStringLiteral("      ,upper(e.uf) uf"),
                       QStringLiteral("      ,e.codigo_empresa"),
                       QStringLiteral("  from tavro_fis.empresa e"),
                       QStringLiteral(" where e.codigo_empresa = :codigo_empresa")});
    // Typed as a float to match setAsFloat in AtualizaBeneficiosWS, where codigo_empresa is bound.
    q_Empresa->paramByName(QStringLiteral("codigo_empresa")).dataType = tavro::db::FieldType::Float;
    ds_Empresa = new tavro::db::DataSource(this);
    ds_Empresa->setObjectName(QStringLiteral("ds_Empresa"));
    ds_Empresa->setDataSet(q_Empresa);
    m_ui->txtDescricaoEmpresa->setDataSource(ds_Empresa);
    m_ui->txtUF->setDataSource(ds_Empresa);

    // Both selects read only the company's state: the cache may still hold another
    // state's codes from another user's refresh.
    const QString blanks30(30, u' ');
    const QString blanks20(20, u' ');
    // Union of two row kinds. "Incluir" rows are CSTs that have codes valid today for the state
    // but no row of the company; GROUP BY collapses a CST with several codes to one row.
    // "Atualizar" rows are company rows whose code is expired in the cache for the state. The
    // blank placeholders are 30 and 20 wide, the longest code the JSON reader accepts and the
    // longest operation description; code reads trim them away.
    QStringList sql{QStringLiteral(
                        "SELECT X.*, DECODE(NVL(X.EXPIRADO,0),0,'Não','Sim') DESC_EXPIRADO"),
                    QStringLiteral("  FROM ("),
                    QStringLiteral("--INCLUSÃO OS QUE AINDA NÃO ESTÃO"),
                    QStringLiteral("SELECT S.CODIGO_SITUACAO_TRIBUTARIA CST,"),
                    QStringLiteral("       S.DESCRICAO DESC_CST,"),
                    QStringLiteral("       NULL CODIGO_BENEFICIO_ATUAL,"),
                    QStringLiteral("       NULL OPERACAO_BENEFICIO_ATUAL,"),
                    QStringLiteral("       NULL DESC_OPERACAO_BENEFICIO_ATUAL,"),
                    QStringLiteral("       NULL INICIO_VIGENCIA,"),
                    QStringLiteral("       NULL FIM_VIGENCIA,"),
                    QStringLiteral("       0 EXPIRADO,"),
                    QStringLiteral("       'Incluir' OPERACAO,"),
                    QStringLiteral("       '%1' CODIGO_BENEFICIO_SUGERIDO,").arg(blanks30),
                    QStringLiteral("       ' ' OPERACAO_BENEFICIO_SUGERIDO,"),
                    QStringLiteral("       '%1' DESC_OPERACAO_BENEF_SUGERIDO,").arg(blanks20),
                    QStringLiteral("       0 APLICAR"),
                    QStringLiteral("  FROM TAVRO_FIS.SITUACAO_TRIBUTARIA S,"),
                    QStringLiteral("       TAVRO_FIS.Beneficio_ICMS_WS   WS"),
                    QStringLiteral(" WHERE S.CODIGO_SITUACAO_TRIBUTARIA = WS.CST"),
                    QStringLiteral("   AND WS.UF = :UF")};
    // EXPIRADO is 0 for Incluir and 1 for Atualizar, so DESC_EXPIRADO reads "Sim" only on
    // Atualizar rows, which are the ones painted red.
    sql << kVigenteHoje << QStringLiteral("   AND NOT EXISTS (SELECT 1")
        << QStringLiteral("                     FROM TAVRO_FIS.EMPRESA_BENEFICIO_ICMS E")
        << QStringLiteral("                    WHERE E.CODIGO_SITUACAO_TRIBUTARIA = WS.CST")
        << QStringLiteral("                      AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA)")
        << QStringLiteral(" GROUP BY S.CODIGO_SITUACAO_TRIBUTARIA, S.DESCRICAO")
        << QStringLiteral("UNION") << QStringLiteral("--ALTERACAO")
        << QStringLiteral("SELECT WS.CST,") << QStringLiteral("       S.DESCRICAO,")
        << QStringLiteral("       E.CODIGO_BENEFICIO,") << QStringLiteral("       WS.OPERACAO,")
        << QStringLiteral("       DECODE(NVL(WS.OPERACAO,'A'),'I','Interna','F','Interestadual',"
                          "'Ambas'),")
        << QStringLiteral("       WS.INICIO_VIGENCIA,") << QStringLiteral("       WS.FIM_VIGENCIA,")
        << QStringLiteral("       1,") << QStringLiteral("       'Atualizar',")
        << QStringLiteral("       '%1',").arg(blanks30) << QStringLiteral("       ' ',")
        << QStringLiteral("       '%1',").arg(blanks20) << QStringLiteral("       0")
        << QStringLiteral("  FROM TAVRO_FIS.Beneficio_ICMS_WS      WS,")
        << QStringLiteral("       TAVRO_FIS.SITUACAO_TRIBUTARIA    S,")
        << QStringLiteral("       TAVRO_FIS.EMPRESA_BENEFICIO_ICMS E")
        << QStringLiteral(" WHERE S.CODIGO_SITUACAO_TRIBUTARIA = WS.CST")
        << QStringLiteral("   AND E.CODIGO_SITUACAO_TRIBUTARIA = WS.CST")
        << QStringLiteral("   AND E.CODIGO_BENEFICIO = WS.CODIGO_BENEFICIO")
        << QStringLiteral("   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA")
        << QStringLiteral("   AND WS.UF = :UF")
        << QStringLiteral("   AND WS.FIM_VIGENCIA <= SYSDATE")
        << QStringLiteral("   AND WS.FIM_VIGENCIA IS NOT NULL") << QStringLiteral("           ) X")
        << QStringLiteral(" ORDER BY X.CST");
    Q_BeneficioFiscal_Divergente = new Query(this);
    Q_BeneficioFiscal_Divergente->setObjectName(QStringLiteral("Q_BeneficioFiscal_Divergente"));
    Q_BeneficioFiscal_Divergente->setDatabaseName(kDataBase);
    Q_BeneficioFiscal_Divergente->setSql(sql);
    // A work list: its edits stay in the data set and are never written back.
    Q_BeneficioFiscal_Divergente->setCachedUpdates(true);
    // Every post on the list passes through this hook, including those from the lookup button and
    // from the mark toggles.
    Q_BeneficioFiscal_Divergente->events.beforePost = [this](Query &) {
        Q_BeneficioFiscal_DivergenteBeforePost();
    };
    ds_BeneficioFiscal_Divergente = new tavro::db::DataSource(this);
    ds_BeneficioFiscal_Divergente->setObjectName(QStringLiteral("ds_BeneficioFiscal_Divergente"));
    ds_BeneficioFiscal_Divergente->setDataSet(Q_BeneficioFiscal_Divergente);

    // Opened on the whole cache only to append to it. Its update object has insert SQL alone;
    // deletes go through LimpaBeneficiosWS.
    Q_BeneficioFiscal_WS = new Query(this);
    Q_BeneficioFiscal_WS->setObjectName(QStringLiteral("Q_BeneficioFiscal_WS"));
    Q_BeneficioFiscal_WS->setDatabaseName(kDataBase);
    Q_BeneficioFiscal_WS->setSql({QStringLiteral("select * from tavro_fis.Beneficio_ICMS_ws")});
    Q_BeneficioFiscal_WS->setCachedUpdates(true);
    usq_BeneficioFiscal_WS = new tavro::db::UpdateSql(this);
    usq_BeneficioFiscal_WS->setObjectName(QStringLiteral("usq_BeneficioFiscal_WS"));
    usq_BeneficioFiscal_WS->setInsertSql(
        {QStringLiteral("insert into tavro_fis.beneficio_icms_ws"),
         QStringLiteral("  (codigo_beneficio, uf, cst, inicio_vigencia, fim_vigencia,"),
         QStringLiteral("   data_ultima_atualizacao, operacao)"),
         QStringLiteral("values"),
         QStringLiteral("  (:codigo_beneficio, :uf, :cst, :inicio_vigencia, :fim_vigencia,"),
         QStringLiteral("   :data_ultima_atualizacao, :operacao)")});
    Q_BeneficioFiscal_WS->setUpdateObject(usq_BeneficioFiscal_WS);
}

void TF_EmpresaDetalheBeneficioFiscal::setUpGrid()
{
    using tavro::widgets::GridBand;
    using tavro::widgets::GridColumn;
    // Every column starts read-only; only the suggested code and the Aplicar check box are made
    // editable below.
    const auto column =
        [](const char *name, const char *field, const char *title, int band, int width) {
            GridColumn c;
            c.name = QStringLiteral("grdBeneficioFiscalDivergenteDBBandedTB") + QLatin1String(name);
            c.fieldName = QLatin1String(field);
            c.title = QString::fromUtf8(title);
            c.titleAlignment = Qt::AlignHCenter;
            c.band = band;
            c.width = width;
            c.readOnly = true;
            return c;
        };
    // Hidden and bound to no field.
    GridColumn operacao = column("Operacao", "", "Operacao", 0, 64);
    operacao.visible = false;
    GridColumn codigoSugerido = column("CodigoSugerido",
                                       "CODIGO_BENEFICIO_SUGERIDO",
                                       "Código",
                                       2,
                                       150);
    codigoSugerido.readOnly = false;
    GridColumn aplicar = column("Aplicar", "APLICAR", " Aplicar ", 2, 52);
    aplicar.readOnly = false;
    aplicar.checkBox = true;
    const QList<GridColumn> columns{
        column("CST", "CST", "CST", 0, 40),
        column("DescCST", "DESC_CST", "Descrição", 0, 260),
        operacao,
        column("CodigoAtual", "CODIGO_BENEFICIO_ATUAL", "Código", 1, 110),
        column("FimVigencia", "FIM_VIGENCIA", "Data Fim Vigência", 1, 110),
        column("Expirado", "DESC_EXPIRADO", "Expirado", 1, 60),
        column("OperacaoAtual", "DESC_OPERACAO_BENEFICIO_ATUAL", "Operação", 1, 90),
        codigoSugerido,
        column("OperacaoSugerido", "DESC_OPERACAO_BENEF_SUGERIDO", "Operação", 2, 90),
        aplicar,
    };
    auto *view = m_ui->grdBeneficioFiscalDivergenteDBBandedTB;
    view->setDataSource(ds_BeneficioFiscal_Divergente);
    view->setColumns(columns);
    // Band 0 has no title. Bands 1 and 2 group the current and the suggested code columns through
    // each column's band number.
    view->setBands({GridBand{},
                    GridBand{QStringLiteral("Código Benefício Atual")},
                    GridBand{QStringLiteral("Código Benefício Sugerido")}});
    view->setColumnAutoWidth(true);
    // 7 and 9 are the positions of codigoSugerido and aplicar in columns; reordering columns means
    // changing these numbers.
    view->setItemDelegate(new DivergenciaDelegate(this, {7, 9}, 7));
    m_ui->grdBeneficioFiscalDivergente->setView(view);
}

QString TF_EmpresaDetalheBeneficioFiscal::ufEmpresa() const
{
    // Needs q_Empresa open on a row. The select already upper-cases the state.
    return q_Empresa->fieldByName(QStringLiteral("UF")).asString();
}

QString TF_EmpresaDetalheBeneficioFiscal::cstAtual() const
{
    // The CST of the list's current row, so callers position the row before asking.
    return Q_BeneficioFiscal_Divergente->fieldByName(QStringLiteral("CST")).asString();
}

// --- activation and closing

void TF_EmpresaDetalheBeneficioFiscal::showEvent(QShowEvent *event)
{
    TFilter5::showEvent(event);
    // A show that comes from the window system, such as a restore, does not trigger a new refresh.
    if (event->spontaneous())
        return;
    m_atualizarAoAtivar = true;
    // A window shown again while it still counts as the active one gets no activation.
    QTimer::singleShot(0, this, guarded([this] {
                           // Covers a window that was already active when shown and so gets no
                           // activation event. Whichever path runs first clears the flag, so
                           // FormActivate runs once per opening.
                           if (m_atualizarAoAtivar && isActiveWindow()) {
                               m_atualizarAoAtivar = false;
                               FormActivate();
                           }
                       }));
}

bool TF_EmpresaDetalheBeneficioFiscal::event(QEvent *event)
{
    // Runs only while a show has armed the flag, so later activations such as returning from a
    // message box do not refresh again.
    if (event->type() == QEvent::WindowActivate && m_atualizarAoAtivar) {
        // Once per opening; the refresh runs after the activation has been delivered,
        // as the pending window messages run first.
        m_atualizarAoAtivar = false;
        QTimer::singleShot(0, this, guarded([this] { FormActivate(); }));
    }
    return TFilter5::event(event);
}

void TF_EmpresaDetalheBeneficioFiscal::FormActivate()
{
    // A window closed before the queued call ran is not refreshed.
    if (!isVisible())
        return;
    AtualizaBeneficiosWS();
}

bool TF_EmpresaDetalheBeneficioFiscal::FormClose()
{
    // A closed or empty list leaves without asking.
    if (!Q_BeneficioFiscal_Divergente->isActive() || Q_BeneficioFiscal_Divergente->isEmpty())
        return true;
    return MessageService::confirm(QStringLiteral("Ainda existem registros pra serem corrigidos! "
                                                  "Deseja sair mesmo assim?"))
           == tavro::ui::MessageAnswer::Yes;
}

void TF_EmpresaDetalheBeneficioFiscal::closeEvent(QCloseEvent *event)
{
    // m_fechando is set while a close is already agreed, so the base class re-entering through
    // reject or closeEvent does not ask the question a second time.
    if (!m_fechando && !FormClose()) {
        event->ignore();
        return;
    }
    m_fechando = true;
    TFilter5::closeEvent(event);
    m_fechando = false;
}

void TF_EmpresaDetalheBeneficioFiscal::reject()
{
    // Same guard as closeEvent, for the Escape key and the Sair button.
    if (m_fechando || FormClose()) {
        m_fechando = true;
        TFilter5::reject();
        m_fechando = false;
    }
}

void TF_EmpresaDetalheBeneficioFiscal::SpeedButton1Click()
{
    clearActiveControl();
    reject();
}

// --- refresh

void TF_EmpresaDetalheBeneficioFiscal::AtualizaBeneficiosWS()
{
    // Set to the current company once; later refreshes keep the same one.
    if (codigo_empresa == 0)
        codigo_empresa = GetEmpresaAtual();
    // Reopened so the header, and with it ufEmpresa, reflects codigo_empresa before the service is
    // asked.
    q_Empresa->close();
    q_Empresa->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigo_empresa);
    q_Empresa->open();
    // Reopened so appends start from the table as it stands now.
    Q_BeneficioFiscal_WS->close();
    Q_BeneficioFiscal_WS->open();

    QByteArray resposta;
    QString situacao;
    BuscaBeneficiosWS(resposta, situacao);
    // Any other situation has already shown its message. The list is still rebuilt, over the cache
    // as it was.
    if (situacao == u"OK") {
        try {
            CarregaBeneficiosJson(resposta);
        } catch (...) {
            // The cache is as it was: the list is built over it before the error shows.
            AbreDivergencias();
            throw;
        }
    }
    // Reached also when the service failed, so the list always reflects the current cache.
    AbreDivergencias();
}

void TF_EmpresaDetalheBeneficioFiscal::BuscaBeneficiosWS(QByteArray &Resposta, QString &SituacaoWS)
{
    // Starts as "OK"; it becomes the warning text when no URL is set, or "Falha" on any failed
    // request. Resposta stays empty unless the request succeeds.
    SituacaoWS = QStringLiteral("OK");
    Resposta.clear();
    const auto config = consulta({QStringLiteral(" select c.url_base_webservice_fiscal "),
                                  QStringLiteral("   from tavro.config_tavro c         ")});
    config->open();
    QString base;
    // A missing config row and an empty URL both end in the same warning.
    if (!config->isEmpty())
        base = config->fieldByName(QStringLiteral("URL_BASE_WEBSERVICE_FISCAL")).asString();
    config->close();
    if (base.isEmpty()) {
        SituacaoWS = QStringLiteral("É necessário parametrizar a URL Base no Config.");
        MessageService::warning(SituacaoWS);
        return;
    }

    tavro::net::HttpGetRequest request;
    // The base, the installation's path and the upper-case state are joined as they stand, with no
    // separator added.
    request.url = QUrl(base + InstallationSettings::fiscalWsPath() + ufEmpresa().toUpper());
    request.user = InstallationSettings::fiscalWsUser();
    request.password = InstallationSettings::fiscalWsPassword();
    request.contentType = "application/json";
    request.timeout = m_tempoLimite;

    tavro::net::HttpGet get;
    tavro::ui::BusyWindow busy(QStringLiteral("Consultando o serviço fiscal..."), this);
    // finished closes the busy window, and its cancel stops the request; the result is read only
    // after run() returns.
    connect(&get, &tavro::net::HttpGet::finished, &busy, &tavro::ui::BusyWindow::finish);
    connect(&busy, &tavro::ui::BusyWindow::cancelRequested, &get, &tavro::net::HttpGet::cancel);
    get.start(request);
    busy.run();

    using Outcome = tavro::net::HttpResult::Outcome;
    const tavro::net::HttpResult &result = get.result();
    if (result.outcome == Outcome::Ok) {
        Resposta = result.body;
        return;
    }
    SituacaoWS = QStringLiteral("Falha");
    // A cancel by the user ends as a failure with no message.
    if (result.outcome == Outcome::Cancelled)
        return;
    QString mensagem;
    // At most 1000 characters of the body are shown.
    const QString corpo = QString::fromUtf8(result.body).left(1000);
    // Message precedence: the transport error, then a non-blank body, then a fixed text for 403,
    // then the status and reason.
    if (result.outcome == Outcome::Transport) {
        mensagem = result.transportError;
    } else if (!corpo.trimmed().isEmpty()) {
        mensagem = corpo;
    } else if (result.status == 403) {
        mensagem = QStringLiteral("403 : Permissão negada");
    } else {
        mensagem = QString::number(result.status) + QStringLiteral(" : ") + result.reason;
    }
    // Covers a transport error or a reason that came back empty.
    if (mensagem.trimmed().isEmpty())
        mensagem = QStringLiteral("Falha ao consultar o serviço fiscal.");
    MessageService::warning(mensagem);
}

void TF_EmpresaDetalheBeneficioFiscal::CarregaBeneficiosJson(const QByteArray &Resposta)
{
    BeneficiosFiscaisWS lidos;
    try {
        // A parse fault shows one generic warning and propagates; AtualizaBeneficiosWS then
        // rebuilds the list before the error goes further.
        lidos = lerBeneficiosJson(Resposta, ufEmpresa());
    } catch (const BeneficioJsonError &) {
        MessageService::warning(QStringLiteral("Erro ao ler o arquivo json."));
        throw;
    }
    const Atualizacao cache = UltimaAtualizacaoWS();
    // The cache query counts only the rows with the newest date. For example, a cache of 12 rows
    // sharing that date, and 12 codes whose first carries that date, skip the write. An empty
    // answer over an empty cache (0 and 0) also skips it.
    const bool jaGuardados = cache.quantidade == lidos.codigos.size()
                             && (lidos.codigos.isEmpty()
                                 || cache.data == lidos.codigos.first().data_ultima_atualizacao);
    if (!jaGuardados)
        gravaBeneficiosWS(lidos);
    // Set when an element of "result" was not an array; whatever codes came before it have been
    // kept.
    if (lidos.interrompida) {
        MessageService::information(
            QStringLiteral("Não encontramos Código de Benfício Fiscal divergente para a UF ")
            + ufEmpresa() + u'!');
    }
}

void TF_EmpresaDetalheBeneficioFiscal::gravaBeneficiosWS(const BeneficiosFiscaisWS &lidos)
{
    // The cache changes whole or not at all: a failure keeps the codes it had.
    tavro::db::TransactionGuard transaction(tavro::db::Database::find(kDataBase)->connection(),
                                            tavro::db::TransactionGuard::Mode::Own);
    // LimpaBeneficiosWS deletes every row of the table, not only this state's, within the same
    // transaction.
    try {
        LimpaBeneficiosWS();
        for (const BeneficioFiscalWS &codigo : lidos.codigos) {
            // One cached insert per code; nothing reaches the database until applyUpdates.
            Q_BeneficioFiscal_WS->append();
            const auto set = [this](const char *name, const QVariant &value) {
                Q_BeneficioFiscal_WS->fieldByName(QLatin1String(name)).setValue(value);
            };
            set("CODIGO_BENEFICIO", codigo.codigo_beneficio);
            set("UF", codigo.uf);
            set("CST", codigo.cst);
            set("INICIO_VIGENCIA", codigo.inicio_vigencia);
            set("FIM_VIGENCIA",
                codigo.fim_vigencia.isValid() ? QVariant(codigo.fim_vigencia) : QVariant());
            set("DATA_ULTIMA_ATUALIZACAO", codigo.data_ultima_atualizacao);
            set("OPERACAO", codigo.operacao.isEmpty() ? QVariant() : QVariant(codigo.operacao));
            Q_BeneficioFiscal_WS->post();
        }
        // Runs the insert SQL for each appended row, then commits the deletion and the inserts
        // together.
        Q_BeneficioFiscal_WS->applyUpdates();
        transaction.commit();
    } catch (...) {
        // Drops the appended rows from the data set, so a later attempt starts from nothing
        // pending.
        Q_BeneficioFiscal_WS->cancelUpdates();
        throw;
    }
    // Only after the commit is the change log cleared, and the table reopened to show what was
    // stored.
    Q_BeneficioFiscal_WS->commitUpdates();
    Q_BeneficioFiscal_WS->close();
    Q_BeneficioFiscal_WS->open();
}

// Returns the newest update date among the state's rows and the number of rows with that date. An
// empty result gives the zero date and 0.
TF_EmpresaDetalheBeneficioFiscal::Atualizacao TF_EmpresaDetalheBeneficioFiscal::UltimaAtualizacaoWS()
{
    // Only the company's state: another state's codes say nothing of this one.
    const auto query = consulta(
        {QStringLiteral("  select count(1) qtd, c.data_ultima_atualizacao        "),
         QStringLiteral("    from tavro_fis.Beneficio_icms_ws c                  "),
         QStringLiteral("   where upper(c.uf) = :uf                              "),
         QStringLiteral("   group by c.data_ultima_atualizacao                   "),
         QStringLiteral("   order by c.data_ultima_atualizacao desc              ")});
    // Both sides are upper-cased, so the stored case of the state does not matter.
    query->paramByName(QStringLiteral("uf")).setAsString(ufEmpresa().toUpper());
    query->open();
    Atualizacao result{dataZeroJson(), 0};
    if (!query->isEmpty()) {
        result.data = query->fieldByName(QStringLiteral("DATA_ULTIMA_ATUALIZACAO")).asDateTime();
        result.quantidade = int(query->fieldByName(QStringLiteral("QTD")).asInteger());
    }
    return result;
}

void TF_EmpresaDetalheBeneficioFiscal::LimpaBeneficiosWS()
{
    // Inside the caller's transaction: the old codes go only with the new ones in.
    const auto query = consulta({QStringLiteral("delete from tavro_fis.beneficio_icms_ws cc")});
    // Has no filter: every state's codes go.
    query->execSql();
}

void TF_EmpresaDetalheBeneficioFiscal::AbreDivergencias()
{
    // Reopening rebuilds the rows from the database, so suggested codes and marks that were not
    // applied are lost.
    Q_BeneficioFiscal_Divergente->close();
    Q_BeneficioFiscal_Divergente->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setAsFloat(q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    Q_BeneficioFiscal_Divergente->paramByName(QStringLiteral("UF")).setAsString(ufEmpresa());
    Q_BeneficioFiscal_Divergente->open();
}

// --- the list's rows

QColor TF_EmpresaDetalheBeneficioFiscal::grdBeneficioFiscalDivergenteDBBandedTBCustomDrawCell(int row)
{
    // Red marks rows whose DESC_EXPIRADO is "Sim". A closed list, or one without that field,
    // paints black.
    Query *list = Q_BeneficioFiscal_Divergente;
    const Field *expirado = list->isActive() ? list->findField(QStringLiteral("DESC_EXPIRADO"))
                                             : nullptr;
    if (expirado && list->valueAt(row, expirado->index()).toString() == u"Sim")
        return Qt::red;
    return Qt::black;
}

void TF_EmpresaDetalheBeneficioFiscal::
    grdBeneficioFiscalDivergenteDBBandedTBCodigoSugeridoPropertiesButtonClick()
{
    Query *list = Q_BeneficioFiscal_Divergente;
    // Does nothing on a closed list or when no row is current.
    if (!list->isActive() || list->currentRow() < 0)
        return;
    const int linha = list->currentRow();
    // An empty result means the lookup was closed without a choice; the row is left as it was.
    const QString codigo = PesquisaCodigoSugerido().trimmed();
    if (codigo.isEmpty())
        return;
    // The lookup may have moved nothing, but the row written is the one it was opened on.
    if (list->currentRow() != linha)
        list->setCurrentRow(linha);
    // The row may already be in edit when the button was pressed inside the cell editor.
    if (!list->isEditing())
        list->edit();
    list->fieldByName(kCodigoSugerido).setAsString(codigo);
    // Choosing a code also marks the row for applying.
    list->fieldByName(kAplicar).setAsString(QStringLiteral("1"));
    const QString operacao = OperacaoBeneficio(codigo);
    list->fieldByName(kOperacaoSugerido).setAsString(operacao);
    list->fieldByName(kDescOperacaoSugerido).setAsString(descricaoOperacao(operacao));
    // The post runs the before-post checks, which refuse an expired or unknown code and recompute
    // the operation.
    list->post();
}

QString TF_EmpresaDetalheBeneficioFiscal::PesquisaCodigoSugerido()
{
    // Values are joined into the text through textoSql, not bound as parameters, because the whole
    // statement is handed to the lookup as text.
    QStringList sql{QStringLiteral("SELECT WS.CODIGO_BENEFICIO \"Código Benefício\","),
                    QStringLiteral(
                        "       DECODE(NVL(WS.OPERACAO,'A'),'I','Interna','F','Interestadual',"
                        "'Ambas') \"Operação\","),
                    QStringLiteral("       WS.INICIO_VIGENCIA \"Início Vigência\","),
                    QStringLiteral("       WS.FIM_VIGENCIA \"Fim Vigência\""),
                    QStringLiteral("  FROM TAVRO_FIS.Beneficio_ICMS_WS WS,"),
                    QStringLiteral("       TAVRO_FIS.SITUACAO_TRIBUTARIA S"),
                    QStringLiteral(" WHERE S.CODIGO_SITUACAO_TRIBUTARIA = WS.CST")};
    // "AND WS.UF" and "= " become separate lines once joined, and the quoted state follows the "=
    // ".
    sql << kVigenteHoje << QStringLiteral("AND WS.UF") << QStringLiteral("= ");
    const QString statement = sql.join(u'\n') + textoSql(ufEmpresa())
                              + QStringLiteral("    AND WS.CST = ") + textoSql(cstAtual())
                              + QStringLiteral("  ");
    const QVariant result = F_PesquisaGlobal5->Open(statement, 1, 2, 3, pgWordSearch, {});
    // A null result, a closed lookup, gives an empty string.
    return result.isNull() ? QString() : result.toString();
}

QString TF_EmpresaDetalheBeneficioFiscal::OperacaoBeneficio(const QString &codigo)
{
    // A null operation reads as "A". Only codes valid today for this state and CST count.
    QStringList sql{QStringLiteral("SELECT NVL(WS.OPERACAO,'A')OPERACAO              "),
                    QStringLiteral(" FROM TAVRO_FIS.BENEFICIO_ICMS_WS WS             "),
                    QStringLiteral(" WHERE WS.CODIGO_BENEFICIO = :CODIGO_BENEFICIO   "),
                    QStringLiteral("   AND WS.UF               = :UF                 "),
                    QStringLiteral("   AND WS.CST              = :CST                ")};
    sql << kVigenteHoje;
    const auto query = consulta(sql);
    query->paramByName(QStringLiteral("CODIGO_BENEFICIO")).setAsString(codigo);
    query->paramByName(QStringLiteral("UF")).setAsString(ufEmpresa());
    query->paramByName(QStringLiteral("CST")).setAsString(cstAtual());
    query->open();
    // A code with no valid row also gives "A", shown as Ambas.
    return query->isEmpty() ? QStringLiteral("A")
                            : query->fieldByName(QStringLiteral("OPERACAO")).asString();
}

void TF_EmpresaDetalheBeneficioFiscal::Q_BeneficioFiscal_DivergenteBeforePost()
{
    Query *list = Q_BeneficioFiscal_Divergente;
    // A row with a blank code, such as a new row only being marked or unmarked, posts without any
    // check.
    const QString codigo = list->fieldByName(kCodigoSugerido).asString().trimmed();
    if (codigo.isEmpty())
        return;
    // The expired check runs first, so an expired code gets this message rather than the "does not
    // exist" one.
    if (!codigoNoCache(true, ufEmpresa(), cstAtual(), codigo)->isEmpty()) {
        tavro::ui::refuse(QStringLiteral("Não é possível gravar porque o Código Benefício Fiscal "
                                         "escolhido esta com vigência "
                                         "expirada! Por favor, efetue a correção para prosseguir."),
                          tavro::ui::MessageIcon::Warning);
    }
    // With expirados false there is no date filter, so any row for the state, CST and code passes.
    if (codigoNoCache(false, ufEmpresa(), cstAtual(), codigo)->isEmpty()) {
        tavro::ui::refuse(
            QStringLiteral(
                "Não é possível gravar porque o Código Benefício Fiscal informado não existe na "
                "tabela de Benefício ICMS! Por favor, efetue a correção para prosseguir."),
            tavro::ui::MessageIcon::Warning);
    }
    // A typed code carries its operation as a chosen one does.
    list->fieldByName(kCodigoSugerido).setAsString(codigo);
    const QString operacao = OperacaoBeneficio(codigo);
    list->fieldByName(kOperacaoSugerido).setAsString(operacao);
    list->fieldByName(kDescOperacaoSugerido).setAsString(descricaoOperacao(operacao));
}

// Mode M marks every row, D clears every row, and anything else inverts each row's mark.
void TF_EmpresaDetalheBeneficioFiscal::MarcaDivergencias(QChar modo)
{
    Query *list = Q_BeneficioFiscal_Divergente;
    if (!list->isActive())
        return;
    // A row still in edit is posted first, checks included.
    list->checkBrowseMode();
    auto *view = m_ui->grdBeneficioFiscalDivergenteDBBandedTB;
    m_ui->pnlAguarde->show();
    const int linhas = list->recordCount();
    // The maximum keeps the range non-empty for an empty list, so the bar does not turn into a
    // busy indicator.
    m_ui->ProgressBar1->setRange(0, std::max(linhas, 1));
    m_ui->ProgressBar1->setValue(0);
    view->setUpdatesEnabled(false);
    // Restores the view and hides the panel even when a post inside the loop is refused.
    const auto fim = qScopeGuard([this, view] {
        view->setUpdatesEnabled(true);
        m_ui->ProgressBar1->setValue(0);
        m_ui->pnlAguarde->hide();
    });
    // Row by row in the list's order: two rows of one CST are each toggled.
    for (int linha = 0; linha < linhas; ++linha) {
        list->setCurrentRow(linha);
        const bool marcada = list->fieldByName(kAplicar).asInteger() == 1;
        const bool querida = modo == u'M' ? true : modo == u'D' ? false : !marcada;
        if (querida != marcada) {
            list->edit();
            list->fieldByName(kAplicar).setAsString(querida ? QStringLiteral("1")
                                                            : QStringLiteral("0"));
            list->post();
        }
        m_ui->ProgressBar1->setValue(linha + 1);
        // Lets the progress bar repaint while the view's updates are off.
        QCoreApplication::processEvents();
    }
    // Leaves the first row current once the loop has moved through the list.
    list->first();
}

// --- applying

void TF_EmpresaDetalheBeneficioFiscal::btnAtualizarClick()
{
    AplicaCorrecao();
}

void TF_EmpresaDetalheBeneficioFiscal::AplicaCorrecao()
{
    Query *list = Q_BeneficioFiscal_Divergente;
    if (!list->isActive())
        return;
    // A row still in edit is posted first, its code checks included.
    list->checkBrowseMode();
    // Whatever way this ends, the progress bar goes back to 0.
    const auto fim = qScopeGuard([this] { m_ui->ProgressBar1->setValue(0); });
    if (!list->isEmpty()
        && MessageService::confirm(QStringLiteral(
               "Deseja aplicar a correção do Benefício Fiscal no Cadastro de Empresa para todos "
               "os Códigos selecionados?"))
               == tavro::ui::MessageAnswer::Yes) {
        // Nothing is written unless every marked row can be; the list keeps the user's
        // codes and marks so the faulty row can be mended.
        if (!verificaMarcadas())
            return;
        try {
            // All writes share one transaction, so a failure leaves the company's table as it was.
            gravaMarcadas();
        } catch (...) {
            MessageService::warning(kErroCorrecoes);
            // After a failure the list is rebuilt from the database, then the error goes on.
            AbreDivergencias();
            throw;
        }
        MessageService::information(
            QStringLiteral("Processo de atualização concluído com sucesso!"));
    }
    // Rebuilt also after success or a "no", so applied rows leave the list; rows of a confirmed
    // run that was stopped by verificaMarcadas return without this rebuild.
    AbreDivergencias();
}

bool TF_EmpresaDetalheBeneficioFiscal::verificaMarcadas()
{
    Query *list = Q_BeneficioFiscal_Divergente;
    const int linhas = list->recordCount();
    for (int linha = 0; linha < linhas; ++linha) {
        list->setCurrentRow(linha);
        // Rows without the mark are skipped, whatever their code.
        if (list->fieldByName(kAplicar).asInteger() != 1)
            continue;
        if (list->fieldByName(kCodigoSugerido).asString().trimmed().isEmpty()) {
            // Both warnings show, the specific one first.
            MessageService::warning(kSemCodigoSugerido);
            MessageService::warning(kErroCorrecoes);
            return false;
        }
        // Only "Atualizar" rows are checked for duplicates; "Incluir" rows pass once they have a
        // code.
        if (list->fieldByName(QStringLiteral("OPERACAO")).asString().startsWith(u'A')
            && !atualizacaoPermitida())
            return false;
    }
    return true;
}

bool TF_EmpresaDetalheBeneficioFiscal::atualizacaoPermitida()
{
    // Each of the company's rows the update rewrites takes the new operation, beside the
    // rows of that CST it leaves alone.
    const double empresa = q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    // The company's rows for the current CST that still carry the current code, which are exactly
    // those the update statement of gravaMarcadas rewrites.
    const auto rows = consulta({QStringLiteral("select e.id_empresa_beneficio_icms"),
                                QStringLiteral("  from tavro_fis.empresa_beneficio_icms e"),
                                QStringLiteral(" where e.codigo_empresa = :codigo_empresa"),
                                QStringLiteral("   and e.codigo_situacao_tributaria = :cst"),
                                QStringLiteral("   and e.codigo_beneficio = :codigo_beneficio")});
    rows->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    rows->paramByName(QStringLiteral("cst")).setAsString(cstAtual());
    rows->paramByName(QStringLiteral("codigo_beneficio"))
        .setAsString(
            Q_BeneficioFiscal_Divergente->fieldByName(QStringLiteral("CODIGO_BENEFICIO_ATUAL"))
                .asString());
    rows->open();
    // The suggested operation of the list's current row, the one verificaMarcadas is on.
    const QString operacao = Q_BeneficioFiscal_Divergente->fieldByName(kOperacaoSugerido).asString();
    for (rows->first(); !rows->eof(); rows->next()) {
        const QVariant id = rows->fieldByName(QStringLiteral("ID_EMPRESA_BENEFICIO_ICMS")).value();
        // The first row that mensagemBeneficioFiscalDuplicado objects to shows its message and
        // stops the check. No matching rows means the update is allowed.
        if (const auto refusal = mensagemBeneficioFiscalDuplicado(cstAtual(),
                                                                  operacao,
                                                                  id,
                                                                  empresa)) {
            MessageService::warning(*refusal);
            return false;
        }
    }
    return true;
}

void TF_EmpresaDetalheBeneficioFiscal::gravaMarcadas()
{
    Query *list = Q_BeneficioFiscal_Divergente;
    const double empresa = q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    const int linhas = list->recordCount();
    m_ui->ProgressBar1->setRange(0, std::max(linhas, 1));

    // The update finds the company's row by CST and the current code, and replaces both the code
    // and the operation.
    const auto atualiza = consulta(
        {QStringLiteral("update tavro_fis.empresa_beneficio_icms"),
         QStringLiteral("   set codigo_beneficio = :codigo_beneficio"),
         QStringLiteral("   ,   operacao         = :operacao"),
         QStringLiteral(" where codigo_empresa   = :codigo_empresa"),
         QStringLiteral("   and codigo_situacao_tributaria = :codigo_situacao_tributaria"),
         QStringLiteral("   and codigo_beneficio = :codigo_beneficio_atual")});
    // The insert takes its id from the sequence, one value per row.
    const auto inclui = consulta({QStringLiteral("insert into tavro_fis.empresa_beneficio_icms"),
                                  QStringLiteral("  (id_empresa_beneficio_icms, codigo_empresa, "
                                                 "codigo_situacao_tributaria,"),
                                  QStringLiteral("   codigo_beneficio, operacao)"),
                                  QStringLiteral("values"),
                                  QStringLiteral("  (:id_empresa_beneficio_icms, :codigo_empresa, "
                                                 ":codigo_situacao_tributaria,"),
                                  QStringLiteral("   :codigo_beneficio, :operacao)")});

    // Every marked row, or none.
    tavro::db::TransactionGuard transaction(tavro::db::Database::find(kDataBase)->connection(),
                                            tavro::db::TransactionGuard::Mode::Own);
    for (int linha = 0; linha < linhas; ++linha) {
        list->setCurrentRow(linha);
        // Unmarked rows only move the progress bar.
        if (list->fieldByName(kAplicar).asInteger() == 1) {
            const bool atualizar
                = list->fieldByName(QStringLiteral("OPERACAO")).asString().startsWith(u'A');
            // The statement follows the row kind: "Atualizar" rows update, and every other row,
            // "Incluir", inserts.
            Query &statement = atualizar ? *atualiza : *inclui;
            statement.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
            statement.paramByName(QStringLiteral("codigo_situacao_tributaria"))
                .setAsString(cstAtual());
            statement.paramByName(QStringLiteral("codigo_beneficio"))
                .setAsString(list->fieldByName(kCodigoSugerido).asString().trimmed());
            statement.paramByName(QStringLiteral("operacao"))
                .setAsString(list->fieldByName(kOperacaoSugerido).asString());
            if (atualizar) {
                statement.paramByName(QStringLiteral("codigo_beneficio_atual"))
                    .setAsString(
                        list->fieldByName(QStringLiteral("CODIGO_BENEFICIO_ATUAL")).asString());
            } else {
                statement.paramByName(QStringLiteral("id_empresa_beneficio_icms"))
                    .setAsFloat(GetProximoSequencial(
                        QStringLiteral("TAVRO_FIS.SQ_EMPRESA_BENEFICIO_ICMS")));
            }
            // Runs once per marked row, each with its own parameter values.
            statement.execSql();
        }
        m_ui->ProgressBar1->setValue(linha + 1);
    }
    // Reached only when every statement has run; an exception before it skips the commit.
    transaction.commit();
}
