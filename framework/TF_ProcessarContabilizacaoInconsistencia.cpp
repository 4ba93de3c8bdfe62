/*
 * Shows the rows of tavro_fis.inconsistencia_contabilizacao in a read-only grid and prints them as
 * a report. The constructor builds the query, its data source, the grid and the report before
 * opening the query. The report reads the same data set through a QueryRowSource. FormCreate works
 * out the company name and period, which RelatorioBeforePrint copies into two header labels, so
 * FormCreate must have run before printing for those labels to show anything.
 */
#include "framework/TF_ProcessarContabilizacaoInconsistencia.h"

#include "ui_TF_ProcessarContabilizacaoInconsistencia.h"

#include "framework/QueryRowSource.h"
#include "module/core/DataRoutines.h"
#include "platform/db/DataSource.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/report/preview/Printing.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/widgets/CxGrid.h"
#include "platform/widgets/CxGridDBTableView.h"

#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tavro;
using tavro::ui::guarded;

namespace {

// Arial at the given point size; every font of the report comes from here.
QFont reportFont(qreal points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Lines of the header and footer run across the whole page, past the right margin.
constexpr qreal lineWidth = 202.1;

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *owner)
    : TF_Single_Form5(owner)
    , m_ui(std::make_unique<Ui::TF_ProcessarContabilizacaoInconsistencia>())
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    m_ui->setupUi(this);

    // A divider first, so the print button stands apart from buttons already on the strip.
    addToolDivider();
    addToolButton(m_ui->B_Imprime);
    connect(m_ui->B_Imprime, &QToolButton::clicked, this, guarded([this] { B_ImprimeClick(); }));

    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // Ordered by date, then species. The grid shows only the first 250 characters of the error
    // text as descricao, while the report prints the full descricao_erro of the same row.
    Q_Inconsistencia->setSql({QStringLiteral("select i.*,"),
                              QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from tavro_fis.inconsistencia_contabilizacao i"),
                              QStringLiteral("order by i.data,"),
                              QStringLiteral("         i.especie")});
    DS_Inconsistencia = new db::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    setUpGrid();
    setUpRelatorio();
    // Opened last, once the grid and the report are attached to its data source and data set.
    Q_Inconsistencia->open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // The report must not read through a pipeline whose data set is gone.
    Relatorio.setRowSource(nullptr);
}

QToolButton *TF_ProcessarContabilizacaoInconsistencia::B_Imprime() const
{
    return m_ui->B_Imprime;
}

widgets::CxGridDBTableView *TF_ProcessarContabilizacaoInconsistencia::cxGrid1DBTableView1() const
{
    return m_ui->cxGrid1DBTableView1;
}

void TF_ProcessarContabilizacaoInconsistencia::setUpGrid()
{
    using widgets::GridColumn;
    // Each column's name is the view's name plus the field, such as cxGrid1DBTableView1DATA, with
    // a UTF-8 title centred over the column.
    const auto column = [](const char *field, const char *title, int width) {
        GridColumn c;
        c.name = QStringLiteral("cxGrid1DBTableView1") + QLatin1String(field);
        c.fieldName = QLatin1String(field);
        c.title = QString::fromUtf8(title);
        c.titleAlignment = Qt::AlignHCenter;
        c.width = width;
        return c;
    };
    widgets::CxGridDBTableView *view = m_ui->cxGrid1DBTableView1;
    GridColumn empresa = column("CODIGO_EMPRESA", "Empresa", 76);
    // The company column's footer counts the rows, shown after the Total: prefix.
    empresa.footerKind = widgets::SummaryKind::Count;
    empresa.footerFormat = QStringLiteral("Total:,0");
    view->setDataSource(DS_Inconsistencia);
    view->setColumns({empresa,
                      column("DATA", "Data", 74),
                      column("CHAVE", "Chave", 69),
                      column("ESPECIE", "Espécie", 126),
                      column("DOCUMENTO", "Documento", 146),
                      column("DESCRICAO", "Descrição", 100)});
    // The description takes whatever width the other columns leave.
    view->horizontalHeader()->setStretchLastSection(true);
    // A list of what went wrong: nothing here is edited.
    view->setReadOnly(true);
    view->setFooterVisible(true);
    m_ui->cxGrid1->setView(view);
    clientArea()->layout()->addWidget(m_ui->cxGrid1);
}

void TF_ProcessarContabilizacaoInconsistencia::setUpRelatorio()
{
    using namespace tavro::report;
    // Wraps the same query the grid shows, so the report prints the rows the grid has. Q_Relatorio
    // owns the row source, and the report holds only a pointer to it.
    Q_Relatorio = std::make_unique<framework::QueryRowSource>(DS_Inconsistencia->dataSet());
    Relatorio.setRowSource(Q_Relatorio.get());
    Relatorio.setPageSize(QPageSize(QPageSize::A4));
    Relatorio.setOrientation(QPageLayout::Portrait);
    Relatorio.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Relatorio.setFont(reportFont(10));
    Relatorio.setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    // Runs RelatorioBeforePrint before printing, filling the company and period labels.
    Relatorio.setBeforePrint([this](Report &) { RelatorioBeforePrint(); });

    Band &header = Relatorio.addBand(BandType::PageHeader, 38.1);
    const auto caption =
        [&header](const QString &text, qreal left, qreal top, const QFont &font) -> Label & {
        Label &label = header.addLabel(text, left, top);
        label.setFont(font);
        label.setAutoSize(true);
        return label;
    };
    Label &title = caption(QStringLiteral("Relação Inconsistências Contabilização"),
                           96.85,
                           11.4,
                           reportFont(14, true));
    title.setWidth(100.0); // its right edge stays at 196.85 whatever the text's width
    title.setAlignment(Qt::AlignRight);
    header.addShape(ShapeKind::HorizontalLine, 0, 18.3, lineWidth, 0);

    const QFont italic = reportFont(9, false, true);
    caption(QStringLiteral("Empresa:"), 0.8, 20.6, italic);
    // The company and period labels get fixed widths and no text yet; their pointers are kept for
    // RelatorioBeforePrint.
    pplbEmpresa = &header.addLabel(QString(), 15.6, 20.6, 113.2);
    pplbEmpresa->setName(QStringLiteral("pplbEmpresa"));
    pplbEmpresa->setFont(italic);
    caption(QStringLiteral("Período:"), 2.1, 25.4, italic);
    pplbPeriodo = &header.addLabel(QString(), 15.6, 25.4, 67.7);
    pplbPeriodo->setName(QStringLiteral("pplbPeriodo"));
    pplbPeriodo->setFont(italic);

    header.addShape(ShapeKind::HorizontalLine, 0, 32.8, lineWidth, 0);
    header.addShape(ShapeKind::HorizontalLine, 0, 37.3, lineWidth, 0);
    const QFont small = reportFont(8);
    // Headings share one top between the lines at 32.8 and 37.3. Most start at their detail
    // field's left, for example Descrição and DESCRICAO_ERRO both at 108.0.
    const qreal headingTop = 33.4;
    caption(QStringLiteral("Empresa"), 0.8, headingTop, small);
    caption(QStringLiteral("Data"), 13.2, headingTop, small);
    caption(QStringLiteral("Chave"), 40.2, headingTop, small);
    caption(QStringLiteral("Espécie"), 49.5, headingTop, small);
    caption(QStringLiteral("Documento"), 86.5, headingTop, small);
    caption(QStringLiteral("Descrição"), 108.0, headingTop, small);

    Band &detail = Relatorio.addBand(BandType::Detail, 3.7);
    detail.setFont(small);
    const auto field = [&detail](const char *name,
                                 qreal left,
                                 qreal width,
                                 Qt::Alignment alignment) -> DataField & {
        DataField &f = detail.addDataField(QLatin1String(name), left, 0, width);
        f.setName(QLatin1String(name));
        f.setAlignment(alignment);
        return f;
    };
    // The company code and the key are right-aligned within their widths; the other fields are
    // left-aligned.
    field("CODIGO_EMPRESA", 0.5, 11.1, Qt::AlignRight);
    field("DATA", 13.2, 16.9, Qt::AlignLeft);
    field("CHAVE", 31.0, 17.5, Qt::AlignRight);
    field("ESPECIE", 49.2, 36.0, Qt::AlignLeft);
    field("DOCUMENTO", 86.5, 20.6, Qt::AlignLeft);
    // The whole text, not the grid's first 250 characters.
    field("DESCRICAO_ERRO", 108.0, 85.5, Qt::AlignLeft).setStretch(true);

    Band &footer = Relatorio.addBand(BandType::PageFooter, 5.0);
    footer.setFont(reportFont(9));
    footer.setFrame(FrameEdge::Top);
    const qreal footerTop = 0.8;
    footer.addLabel(QStringLiteral("Tavro - Sistemas Corporativos - RB"), 0, footerTop)
        .setAutoSize(true);
    footer.addLabel(QStringLiteral("Emissão:"), 138.4, footerTop).setAutoSize(true);
    // The system date at print time, printed as day/month/year.
    SystemData &issued = footer.addSystemData(SystemDataKind::Date, 153.7, footerTop);
    issued.setName(QStringLiteral("ppSystemVariableData"));
    issued.setFormat(QStringLiteral("dd/MM/yyyy"));
    issued.setAutoSize(true);
    footer.addLabel(QStringLiteral("Pag.:"), 178.9, footerTop).setAutoSize(true);
    // Right-aligned up to the right margin, so more digits grow to the left.
    SystemData &page = footer.addSystemData(SystemDataKind::PageNumber,
                                            195.0,
                                            footerTop,
                                            Relatorio.bandWidth() - 195.0);
    page.setName(QStringLiteral("ppSystemVariablePagina"));
    page.setAlignment(Qt::AlignRight);
    page.setAutoSize(true);
}

// Runs the base handler first. It then stores the current company's name and a period that starts
// and ends on the server's date, both in the short date format.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = GetNomeEmpresa(GetEmpresaAtual());
    const QString format = db::formatSettings().shortDateFormat;
    // The period of the failed operation is today.
    sPeriodoContabil = db::formatDateTime(format, GetDataServidor()) + QStringLiteral(" a ")
                       + db::formatDateTime(format, GetDataServidor());
}

// Prints the report through printWithDialog, with this form as the dialog's parent.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    report::printWithDialog(Relatorio, this);
}

// Copies the strings worked out in FormCreate into the header labels kept by setUpRelatorio.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    pplbEmpresa->setText(sEmpresaContabil);
    pplbPeriodo->setText(sPeriodoContabil);
}
