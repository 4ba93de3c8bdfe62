/*
 * Lets the user pick one row, or tick several, from a statement the caller sets in
 * parametrosPesquisa. Open fits the grid to the statement's fields, runs the modal loop and, on
 * accept, returns the result column of the current row or of every row whose SEL field is 1.
 * Showing the dialog starts a search through a zero timer, and a search that finds one row
 * confirms it. Ticks are set on the query's cached rows by the three selection buttons or a double
 * click, and ReportRowDelegate asks linhaInativa how to colour each row. parametrosPesquisa is
 * reset after each accept, cancel or failure, so the caller sets it before every Open.
 */
#include "lookup/TF_PesquisaGlobal5Report.h"

#include "ui_TF_PesquisaGlobal5Report.h"

#include "lookup/LookupControls.h"
#include "lookup/ReportRowDelegate.h"
#include "module/core/DesignFonts.h"
#include "platform/core/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"
#include "platform/widgets/GridColumn.h"

#include <QHeaderView>
#include <QStyle>
#include <QTimer>

using tavro::ui::guarded;
using tavro::widgets::GridColumn;

namespace {

// The tick column, nine data columns and the hidden active column.
constexpr int tickColumn = 0;
// The designed grid has 11 columns: index 0 is the tick, 1 to 9 hold data and 10 is the hidden
// active column.
constexpr int dataColumns = 9;
constexpr int activeColumn = 10;

// A fresh list on each call, so ajustaColunas starts every Open from the designed state.
QList<GridColumn> designedColumns()
{
    QList<GridColumn> columns;
    GridColumn tick;
    tick.name = QStringLiteral("grdColunSelecionado");
    tick.checkBox = true;
    tick.width = 41;
    columns << tick;
    for (int i = 1; i <= dataColumns; ++i) {
        GridColumn data;
        data.name = QStringLiteral("cxGrid1DBTableView1Column%1").arg(i);
        data.titleAlignment = Qt::AlignHCenter;
        data.readOnly = true;
        columns << data;
    }
    GridColumn active;
    active.name = QStringLiteral("grdAtivo");
    active.visible = false;
    active.readOnly = true;
    columns << active;
    return columns;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *owner)
    : QDialog(owner, Qt::Dialog)
    , m_ui(std::make_unique<Ui::TF_PesquisaGlobal5Report>())
    , m_query(new tavro::db::Query(this))
    , m_updateSql(new tavro::db::UpdateSql(this))
    , m_dataSource(new tavro::db::DataSource(this))
    , m_delegate(nullptr)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setFont(FonteJanelas());
    m_ui->setupUi(this);
    m_ui->cxGrid1->setView(m_ui->cxGrid1DBTableView1);
    m_query->setObjectName(QStringLiteral("Query"));
    m_query->setDatabaseName(QStringLiteral("Data_Base"));
    // Ticks stay in the cached rows; the update object has nothing to write them with.
    m_query->setCachedUpdates(true);
    m_query->setUpdateObject(m_updateSql);
    m_dataSource->setObjectName(QStringLiteral("DataSource1"));
    m_dataSource->setDataSet(m_query);

    tavro::widgets::CxGridDBTableView *view = m_ui->cxGrid1DBTableView1;
    view->setDataSource(m_dataSource);
    view->setRowSelect(true);
    view->setColumns(designedColumns());
    view->setPopupMenu(m_ui->PopupMenu1);
    // The delegate is a child of the view, and for each row it calls linhaInativa through the
    // lambda.
    m_delegate = new ReportRowDelegate([this](int row) { return linhaInativa(row); }, view);
    view->setItemDelegate(m_delegate);

    QStyle *look = style();
    m_ui->B_Localiza->setIcon(look->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->btnSelecionarTodos->setIcon(look->standardIcon(QStyle::SP_DialogApplyButton));
    m_ui->btnDesmarcarTodos->setIcon(look->standardIcon(QStyle::SP_DialogDiscardButton));
    m_ui->btnInverterSelecao->setIcon(look->standardIcon(QStyle::SP_BrowserReload));

    // Localizar1 and Cancela1 work anywhere in the window, OK1 only while the grid or a child has
    // focus, and Localizar2 only in the search box.
    lookup::attachShortcut(m_ui->Localizar1, this, Qt::WindowShortcut);
    lookup::attachShortcut(m_ui->Cancela1, this, Qt::WindowShortcut);
    lookup::attachShortcut(m_ui->OK1, view, Qt::WidgetWithChildrenShortcut);
    lookup::attachShortcut(m_ui->Localizar2, m_ui->Word_Search, Qt::WidgetShortcut);

    connect(m_ui->B_OK, &QToolButton::clicked, this, guarded([this] { B_OKClick(); }));
    connect(m_ui->B_Cancela, &QToolButton::clicked, this, guarded([this] { B_CancelaClick(); }));
    connect(m_ui->B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(m_ui->Localizar1, &QAction::triggered, this, guarded([this] { B_LocalizaClick(); }));
    connect(m_ui->Localizar2, &QAction::triggered, this, guarded([this] { B_LocalizaClick(); }));
    connect(m_ui->OK1, &QAction::triggered, this, guarded([this] { B_OKClick(); }));
    connect(m_ui->Cancela1, &QAction::triggered, this, guarded([this] { B_CancelaClick(); }));
    // Ticking or unticking either situation box runs the search again.
    connect(m_ui->chkAtivos, &QCheckBox::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(m_ui->chkInativos, &QCheckBox::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(m_ui->Word_Search, &QLineEdit::textChanged, this, guarded([this] {
                Word_SearchChange();
            }));
    connect(m_ui->Word_Search,
            &QWidget::customContextMenuRequested,
            this,
            guarded([this](const QPoint &position) {
                m_ui->PopupMenu2->popup(m_ui->Word_Search->mapToGlobal(position));
            }));
    connect(view, &tavro::widgets::DataGrid::gridDoubleClicked, this, guarded([this] {
                GridDblClick();
            }));
    connect(m_ui->btnSelecionarTodos, &QToolButton::clicked, this, guarded([this] {
                // Select all sets 1 and deselect sets 0; invert turns 1 into 0 and any other
                // value, such as 0 or 2, into 1.
                marcaTodos([](qint64) { return 1; });
            }));
    connect(m_ui->btnDesmarcarTodos, &QToolButton::clicked, this, guarded([this] {
                marcaTodos([](qint64) { return 0; });
            }));
    connect(m_ui->btnInverterSelecao, &QToolButton::clicked, this, guarded([this] {
                marcaTodos([](qint64 current) { return current == 1 ? 0 : 1; });
            }));

    InicializaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::InicializaParametros()
{
    // Puts back the defaults; nothing the previous caller set survives.
    parametrosPesquisa = TParametrosPesquisa{QString(), 1, 2, 3, QString(), pgWordSearch, false};
}

QStringList TF_PesquisaGlobal5Report::statementLines() const
{
    // The caller's SQL is one line inside the derived table T, followed by the filter marker and
    // order marker lines.
    return {QStringLiteral("SELECT T.*  FROM ("),
            parametrosPesquisa.Sql,
            QStringLiteral(") T "),
            QString::fromLatin1(lookup::whereMarker),
            QString::fromLatin1(lookup::orderMarker)};
}

void TF_PesquisaGlobal5Report::MontaConsulta()
{
    // The plain statement is opened so ajustaColunas can read its field names.
    m_query->close();
    m_query->setSql(statementLines());
    m_query->open();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    try {
        TParametrosPesquisa &p = parametrosPesquisa;
        const bool multiplas = p.utilizaMultiplasSelecao;
        m_ui->pnlMultiplasSelecao->setVisible(multiplas);
        // The test is on the upper-cased text, so a statement mentioning "ativo" anywhere turns on
        // the active filter with the field ATIVO.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        m_ui->pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());

        MontaConsulta();
        m_ui->Panel1->setVisible(true);
        m_ui->B_Localiza->setVisible(true);
        m_ui->Localizar1->setEnabled(true);
        ajustaColunas(multiplas);
        // Applied after ajustaColunas has refilled ComboBox1 and taken out the active field and
        // SEL, so the positions count in that shorter list.
        lookup::selectItem(m_ui->ComboBox1, p.DefaultField.toInt());
        lookup::selectItem(m_ui->ComboBox2, p.DefaultOperator.toInt());

        if (exec() == QDialog::Accepted) {
            // Collected row by row, so a failure half-way still returns the rows before it.
            result = QStringList();
            resultado(*result);
            InicializaParametros();
        }
        m_query->close();
    } catch (...) {
        // Any exception is reported and the parameters are reset before the close, which is also
        // run guarded.
        tavro::ui::reportException(std::current_exception());
        InicializaParametros();
        tavro::ui::runGuarded([this] { m_query->close(); });
    }
    return result;
}

void TF_PesquisaGlobal5Report::ajustaColunas(bool multiplas)
{
    const QString ativo = parametrosPesquisa.nomeCampoAtivo.toUpper();
    QList<GridColumn> columns = designedColumns();
    // The hidden active column is bound to the active field.
    columns[activeColumn].fieldName = parametrosPesquisa.nomeCampoAtivo;
    m_ui->ComboBox1->clear();
    QString entradaAtivo;
    QString entradaSel;
    const QStringList names = m_query->fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        m_ui->ComboBox1->addItem(name);
        // The first name matching the active field keeps its own case, so findText below can find
        // it.
        if (!ativo.isEmpty() && name.toUpper() == ativo && entradaAtivo.isEmpty())
            entradaAtivo = name;
        if (multiplas && name.compare(QLatin1String("SEL"), Qt::CaseInsensitive) == 0)
            entradaSel = name;
        // The grid has room for nine data columns; the fields after them are not shown.
        const int column = multiplas ? i : i + 1;
        if (column <= dataColumns) {
            columns[column].fieldName = name;
            columns[column].title = name;
        }
    }
    if (!entradaAtivo.isEmpty())
        m_ui->ComboBox1->removeItem(m_ui->ComboBox1->findText(entradaAtivo));
    // n counts the list after the active field is gone. For CODIGO, NOME, ATIVO without ticks, n
    // is 2 and columns 3 to 9 are hidden, which includes ATIVO in column 3.
    const int n = m_ui->ComboBox1->count();
    for (int c = multiplas ? n : n + 1; c <= dataColumns; ++c)
        columns[c].visible = c == tickColumn ? multiplas : false;
    columns[tickColumn].visible = multiplas;
    columns[tickColumn].title = QString();

    tavro::widgets::CxGridDBTableView *view = m_ui->cxGrid1DBTableView1;
    // More than three entries, counted while SEL is still listed, sizes the columns to their
    // contents; otherwise they share the width.
    const bool fitToContent = m_ui->ComboBox1->count() > 3;
    view->setColumns(columns);
    view->setColumnAutoWidth(!fitToContent);
    if (fitToContent)
        view->resizeColumnsToContents();
    // SEL is removed last, so it counts in n and in the width choice but cannot be searched on.
    if (!entradaSel.isEmpty())
        m_ui->ComboBox1->removeItem(m_ui->ComboBox1->findText(entradaSel));
}

void TF_PesquisaGlobal5Report::done(int result)
{
    // Not reset on accept, because resultado reads ResultField after exec returns; Open resets it
    // then.
    if (result != QDialog::Accepted)
        InicializaParametros();
    QDialog::done(result);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ui->Word_Search->setFocus();
    m_ui->Word_Search->selectAll();
    // setChecked does not emit clicked, so this reset does not start a search of its own.
    m_ui->chkInativos->setChecked(false);
    m_ui->chkAtivos->setChecked(true);
    // After the modal loop has started, so a search that confirms at once can close it.
    QTimer::singleShot(0, this, guarded([this] {
                           // Skipped when the dialog has already closed before the timer fires.
                           if (isVisible())
                               B_LocalizaClick();
                       }));
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    const bool filtroAtivo = m_ui->pnlAtivo->isVisibleTo(this);
    const bool ativos = m_ui->chkAtivos->isChecked();
    const bool inativos = m_ui->chkInativos->isChecked();
    // With the situation panel shown, at least one box must be ticked; both ticked adds no
    // condition, so both kinds of rows come back.
    if (filtroAtivo && !ativos && !inativos) {
        tavro::ui::MessageService::information(
            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    {
        tavro::ui::WaitCursor hourglass;
        // Each search starts from the caller's statement, so no earlier filter or order carries
        // over.
        QStringList sql = statementLines();
        QString line = lookup::whereLine(m_ui->ComboBox1->currentText(),
                                         lookup::caseMode(m_ui->RadioMaiuscula,
                                                          m_ui->RadioMinuscula),
                                         m_ui->ComboBox2->currentText(),
                                         m_ui->Word_Search->text());
        lookup::setWhereLine(sql, line);
        if (filtroAtivo) {
            const QString &campo = parametrosPesquisa.nomeCampoAtivo;
            QString situacao;
            // Only active gives an AND line with the field equal to 1, only inactive one with it
            // equal to 0, appended after the other lines.
            if (ativos && !inativos)
                situacao = QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 ");
            else if (inativos && !ativos)
                situacao = QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 ");
            sql << situacao;
        }
        m_query->close();
        m_query->setSql(sql);
        m_query->open();
    }
    // One row found is taken at once; more are left to choose from. Two rows tell.
    const int found = lookup::rowsFoundUpToTwo(*m_query);
    if (found == 1)
        m_ui->B_OK->click();
    else if (found > 1)
        m_query->first();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    m_ui->B_Localiza->setEnabled(!m_ui->Word_Search->text().isEmpty());
}

tavro::db::Field *TF_PesquisaGlobal5Report::campoSelecao() const
{
    // Null while the query is closed or has no SEL field, which makes every tick action do
    // nothing.
    return m_query->isActive() ? m_query->findField(QStringLiteral("SEL")) : nullptr;
}

bool TF_PesquisaGlobal5Report::linhaInativa(int row) const
{
    // A row is never inactive while the panel is hidden, the query is closed or the field is
    // missing.
    if (!m_ui->pnlAtivo->isVisibleTo(this) || !m_query->isActive())
        return false;
    const tavro::db::Field *ativo = m_query->findField(parametrosPesquisa.nomeCampoAtivo);
    if (!ativo)
        return false;
    // Any value whose text is not "1" counts as inactive, for example 0, 2 or a Null, whose text
    // is empty.
    return m_query->valueAt(row, ativo->index()).toString() != QLatin1String("1");
}

void TF_PesquisaGlobal5Report::marcaTodos(int (*mark)(qint64 current))
{
    tavro::db::Field *sel = campoSelecao();
    if (!sel || m_query->isEmpty())
        return;
    m_query->checkBrowseMode();
    // The current row is saved and restored, so the walk to the end does not move the grid's
    // position.
    const int current = m_query->currentRow();
    m_query->first();
    while (!m_query->eof()) {
        m_query->edit();
        sel->setValue(mark(sel->asInteger()));
        m_query->post();
        m_query->next();
    }
    m_query->setCurrentRow(current);
}

void TF_PesquisaGlobal5Report::GridDblClick()
{
    if (!m_query->isActive() || m_query->isEmpty())
        return;
    // With multiple selection the double-clicked row is ticked before confirming, so it is among
    // the rows returned.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        if (tavro::db::Field *sel = campoSelecao()) {
            m_query->edit();
            sel->setValue(1);
            m_query->post();
        }
    }
    B_OKClick();
}

tavro::db::Field *TF_PesquisaGlobal5Report::campoResultado(int index) const
{
    // index counts from 0, while the message shows ResultField as the caller gave it.
    if (index < 0 || index >= m_query->fieldCount()) {
        const QString text = QStringLiteral("Pesquisa: a coluna de resultado %1 não existe.");
        throw tavro::Error(text.arg(parametrosPesquisa.ResultField.toString()));
    }
    return m_query->field(index);
}

void TF_PesquisaGlobal5Report::resultado(QStringList &chosen) const
{
    if (!m_query->isActive() || m_query->isEmpty())
        return;
    const int resultField = parametrosPesquisa.ResultField.toInt();
    m_query->checkBrowseMode();
    // Without multiple selection ResultField counts from 1 and reads the current row; ResultField
    // 1 reads field 0.
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        chosen << campoResultado(resultField - 1)->asString();
        return;
    }
    m_query->first();
    // With multiple selection ResultField is used unshifted, so 1 reads field 1. A single row is
    // returned even if it is not ticked.
    if (lookup::rowsFoundUpToTwo(*m_query) == 1) {
        chosen << campoResultado(resultField)->asString();
        return;
    }
    const tavro::db::Field *sel = campoSelecao();
    // With several rows only those whose SEL is 1 are taken, in query order, and the cursor is
    // left at the end.
    while (!m_query->eof()) {
        if (sel && sel->asInteger() == 1)
            chosen << campoResultado(resultField)->asString();
        m_query->next();
    }
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    // Goes through done with Accepted, so the parameters stay for resultado.
    accept();
}

void TF_PesquisaGlobal5Report::B_CancelaClick()
{
    // Goes through done, which resets the parameters.
    reject();
}
