/*
 * Builds the browse window and runs its list: the toolbar and PopupMenu1 are wired to virtual
 * handlers, and each menu item only clicks its button, so one override serves both. On each
 * program-requested show, FormShow reads the user's rights, snapshots the filter query's statement
 * and opens MainTable. The saved sort is then restored and the window is fitted once to the grid
 * bound with bindListGrid. Filtering drives a TF_FiltroGlobal dialog over MainTableFiltro and
 * remembers its last criterion and order. A title click rewrites a query's statement behind a
 * marked ORDER BY clause, and AtualizaValueFields reloads one row into MainTable's cache.
 */
#include "framework/TF_EntryGrid2.h"

#include "ui_TF_EntryGrid2.h"

#include "framework/GridListing.h"
#include "framework/ListExport.h"
#include "framework/ListStatus.h"
#include "framework/TF_FiltroGlobal.h"
#include "framework/UserRestrictions.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/ReadOnlyQuery.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/EnterAdvance.h"
#include "platform/ui/Events.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/WaitCursor.h"
#include "platform/widgets/CxGridDBBandedTableView.h"
#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/DBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

using tavro::ui::guarded;

namespace {

// The marker splits the caller's statement from the appended sort: the text before it is reused,
// so repeated clicks replace the ORDER BY instead of stacking them. The direction suffixes carry
// their own comment text, so a plain search of the statement tells which direction is current.
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");
const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");

// Doubles each embedded quote and wraps the result in quotes: a"b becomes "a""b".
QString quotedName(QString name)
{
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The statement a query holds, without the line break that ends its last line.
QString statementOf(const QString &text)
{
    QString statement = text;
    // Strips every trailing \n and \r: "SELECT 1\r\n" becomes "SELECT 1", and a text of breaks
    // alone becomes empty.
    while (statement.endsWith(u'\n') || statement.endsWith(u'\r'))
        statement.chop(1);
    return statement;
}

} // namespace

TF_EntryGrid2::TF_EntryGrid2(QWidget *owner)
    : TF_Global_Form5(owner)
    , m_ui(std::make_unique<Ui::TF_EntryGrid2>())
{
    setObjectName(QStringLiteral("F_EntryGrid2"));
    // setupUi sizes the window, which marks it as resized; the flag is cleared only after this
    // call, so fitToListColumns sees a size set by the caller alone.
    m_ui->setupUi(this);
    // The designed size is only a starting point: the first show fits the list's columns
    // unless the caller sizes the window itself.
    setAttribute(Qt::WA_Resized, false);

    addToolButton(m_ui->B_Novo);
    addToolButton(m_ui->B_Altera);
    addToolButton(m_ui->B_Exclui);
    addToolDivider();
    addToolButton(m_ui->B_Filtro);
    addToolButton(m_ui->B_Print);
    addToolDivider();
    addToolButton(m_ui->B_Sair);

    // insertSeparator returns the separator's action; it is kept and named so N3() can reach it.
    m_N3 = m_ui->PopupMenu1->insertSeparator(m_ui->Permisses1);
    m_N3->setObjectName(QStringLiteral("N3"));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, guarded([this](const QPoint &position) {
                m_ui->PopupMenu1->popup(mapToGlobal(position));
            }));

    connect(m_ui->B_Novo, &QToolButton::clicked, this, guarded([this] { B_NovoClick(); }));
    connect(m_ui->B_Altera, &QToolButton::clicked, this, guarded([this] { B_AlteraClick(); }));
    connect(m_ui->B_Exclui, &QToolButton::clicked, this, guarded([this] { B_ExcluiClick(); }));
    connect(m_ui->B_Filtro, &QToolButton::clicked, this, guarded([this] { B_FiltroClick(); }));
    connect(m_ui->B_Print, &QToolButton::clicked, this, guarded([this] { B_PrintClick(); }));
    connect(m_ui->B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));
    // Menu items go through their buttons: QAbstractButton::click does nothing on a disabled
    // button, so a forbidden operation is inert from the menu too.
    connect(m_ui->Novo1, &QAction::triggered, this, guarded([this] { Novo1Click(); }));
    connect(m_ui->Altera1, &QAction::triggered, this, guarded([this] { Altera1Click(); }));
    connect(m_ui->Exclui1, &QAction::triggered, this, guarded([this] { Exclui1Click(); }));
    connect(m_ui->Filtro1, &QAction::triggered, this, guarded([this] { Filtro1Click(); }));
    connect(m_ui->Imprime1, &QAction::triggered, this, guarded([this] { Imprime1Click(); }));
    connect(m_ui->Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));

    // Keys reach FormKeyPress through KeyPreview, which answers them with the list form's
    // Enter-advance handling.
    new tavro::ui::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
}

TF_EntryGrid2::~TF_EntryGrid2()
{
    // Qualified, and in a destructor only this class's version can run anyway; derived forms call
    // their own FormDestroy from their destructors.
    TF_EntryGrid2::FormDestroy();
}

QToolButton *TF_EntryGrid2::B_Novo() const
{
    return m_ui->B_Novo;
}
QToolButton *TF_EntryGrid2::B_Altera() const
{
    return m_ui->B_Altera;
}
QToolButton *TF_EntryGrid2::B_Exclui() const
{
    return m_ui->B_Exclui;
}
QToolButton *TF_EntryGrid2::B_Filtro() const
{
    return m_ui->B_Filtro;
}
QToolButton *TF_EntryGrid2::B_Print() const
{
    return m_ui->B_Print;
}
QToolButton *TF_EntryGrid2::B_Sair() const
{
    return m_ui->B_Sair;
}
QMenu *TF_EntryGrid2::PopupMenu1() const
{
    return m_ui->PopupMenu1;
}
QAction *TF_EntryGrid2::Novo1() const
{
    return m_ui->Novo1;
}
QAction *TF_EntryGrid2::Altera1() const
{
    return m_ui->Altera1;
}
QAction *TF_EntryGrid2::Exclui1() const
{
    return m_ui->Exclui1;
}
QAction *TF_EntryGrid2::Filtro1() const
{
    return m_ui->Filtro1;
}
QAction *TF_EntryGrid2::Imprime1() const
{
    return m_ui->Imprime1;
}
QAction *TF_EntryGrid2::Sair1() const
{
    return m_ui->Sair1;
}
QAction *TF_EntryGrid2::Permisses1() const
{
    return m_ui->Permisses1;
}

void TF_EntryGrid2::FormCreate()
{
    TF_Global_Form5::FormCreate();
}

void TF_EntryGrid2::bindListGrid(tavro::widgets::DataGrid *grid)
{
    m_listGrid = grid;
    grid->setPopupMenu(m_ui->PopupMenu1);
    // Columns may be dragged into another order.
    grid->horizontalHeader()->setSectionsMovable(true);
    // The grid's sort indicator, row count and filter sign, and its export; children of
    // the window, found by type.
    auto *status = new ListStatus(this, grid);
    new ListExport(this, grid, m_ui->Sair1);
    connect(grid,
            &tavro::widgets::DataGrid::titleClicked,
            this,
            guarded([this, grid, status](int column) {
                // The query is re-sorted first; only then does the status mark the column.
                OnCliqueTitulo(grid, column);
                status->sortedBy(column);
            }));
    connect(grid, &tavro::widgets::DataGrid::gridDoubleClicked, this, guarded([this] {
                // A double click acts exactly as the button does, including its disabled state and
                // a derived B_AlteraClick.
                m_ui->B_Altera->click();
            }));
}

void TF_EntryGrid2::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Shows from the window system, such as restoring a minimised window, skip FormShow: rights
    // are re-read and MainTable reopened only on shows the program requests.
    if (event->spontaneous())
        return;
    tavro::ui::runGuarded([this] { FormShow(); });
    if (auto *status = findChild<ListStatus *>(); status && m_listGrid) {
        // The order the user left the list in, as its saved header says (once).
        tavro::ui::runGuarded([this, status] {
            status->restoreSort([this, status](int column) {
                OnCliqueTitulo(m_listGrid, column);
                status->sortedBy(column);
            });
        });
    }
    // Runs after FormShow, so the header it measures belongs to the opened query.
    fitToListColumns();
}

void TF_EntryGrid2::keyPressEvent(QKeyEvent *event)
{
    // Esc is swallowed here, before the base's handling ever sees it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

void TF_EntryGrid2::fitToListColumns()
{
    // m_fitted is set before the WA_Resized test, so a window the caller sized is never refitted
    // later either; an embedded list is never resized.
    if (m_fitted || !m_listGrid || !isWindow())
        return;
    m_fitted = true;
    if (testAttribute(Qt::WA_Resized))
        return;
    const QScreen *display = screen();
    if (!display)
        return;
    const QRect available = display->availableGeometry();
    // Example: header 800, vertical header hidden, frame 1, scroll bar 17 gives 819. With a
    // 900-wide window around a 700-wide grid, around is 200 and wanted is 1019. A 1920×1080 screen
    // caps that at 1824; the height becomes at least 756 and at most 1080.
    const int columns = m_listGrid->horizontalHeader()->length()
                        + (m_listGrid->verticalHeader()->isVisible()
                               ? m_listGrid->verticalHeader()->width()
                               : 0)
                        + 2 * m_listGrid->frameWidth()
                        + m_listGrid->verticalScrollBar()->sizeHint().width();
    const int around = width() - m_listGrid->width();
    const int wanted = std::min(columns + around, available.width() * 95 / 100);
    const int tall = std::max(height(), available.height() * 70 / 100);
    // The window only grows in width: wanted below the current width leaves it as is.
    resize(std::max(width(), wanted), std::min(tall, available.height()));
}

void TF_EntryGrid2::FormShow()
{
    // Without a SetMaintableFiltro call before the show, the filter acts on MainTable itself.
    if (!MainTableFiltro)
        SetMaintableFiltro(MainTable);
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = statementOf(MainTableFiltro->sqlText());
    tavro::ui::processPendingEvents();

    const UserRestrictions rights = LeRestricoesUsuario();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;

    m_ui->B_Novo->setEnabled(!NO_Insert);
    m_ui->B_Exclui->setEnabled(!NO_Delete);
    // B_Altera stays enabled; when updates are forbidden only its label changes.
    m_ui->B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    // Menu items copy the buttons' states after these are set.
    m_ui->Novo1->setEnabled(m_ui->B_Novo->isEnabled());
    m_ui->Altera1->setEnabled(m_ui->B_Altera->isEnabled());
    m_ui->Exclui1->setEnabled(m_ui->B_Exclui->isEnabled());

    if (MainTable)
        MainTable->open();
}

void TF_EntryGrid2::FormDestroy()
{
    if (MainTable)
        MainTable->close();
}

bool TF_EntryGrid2::FormKeyPress(QKeyEvent *Key)
{
    return tavro::ui::applyEnterAdvance(this, Key, tavro::ui::EnterVariant::ListForm);
}

void TF_EntryGrid2::SetMaintableFiltro(tavro::db::Query *Query)
{
    MainTableFiltro = Query;
}

void TF_EntryGrid2::B_FiltroClick()
{
    // The shown dialog still carries the condition last applied by AplicaFiltro.
    runFilter(ULTIMA_CONDICAO_EXTRA, false);
}

void TF_EntryGrid2::AplicaFiltro(const QString &Condicao)
{
    runFilter(Condicao, true);
}

void TF_EntryGrid2::runFilter(const QString &condition, bool hidden)
{
    tavro::db::Query *query = MainTableFiltro;
    if (!query)
        return;
    const QString oldStatement = query->sqlText();

    QString newStatement;
    QList<TF_FiltroGlobal::ParameterValue> parameters;
    QString criterion;
    QString order;
    QString extra;
    {
        // The dialog lives for this one call.
        TF_FiltroGlobal dialog(this);
        dialog.SQL_MAINTABLE = SQL_INICIAL_Filtro;
        dialog.KeyField = CHAVE_Filtro;
        dialog.MemoWhere()->setPlainText(ULTIMO_CRITERIO_Filtro);
        dialog.CONDICAO_EXTRA = condition;
        dialog.setOrderSelectionText(ULTIMO_ORDER_BY_Filtro);
        newStatement = dialog.Filtro(query, hidden);
        // Only the first ParametersCount entries are meaningful.
        parameters = dialog.ParametersValues.mid(0, dialog.ParametersCount);
        criterion = dialog.MemoWhere()->toPlainText();
        order = dialog.orderSelectionText();
        extra = dialog.CONDICAO_EXTRA;
    }

    // The cancelled dialog hands back the statement as the query holds it, last line
    // break included. A value changed only in its case ('campo' -> 'Campo') is a new
    // criterion.
    if (statementOf(newStatement) == statementOf(oldStatement))
        return;

    ULTIMO_CRITERIO_Filtro = criterion;
    ULTIMO_ORDER_BY_Filtro = order;
    // Only a hidden run records its condition; a shown run was handed the recorded one.
    if (hidden)
        ULTIMA_CONDICAO_EXTRA = extra;

    tavro::ui::WaitCursor hourglass;
    query->setSqlText(newStatement);
    // Parameters are matched by name in the new statement; a name it lacks is skipped.
    for (const TF_FiltroGlobal::ParameterValue &kept : parameters) {
        if (tavro::db::Param *param = query->findParam(kept.name)) {
            param->dataType = kept.dataType;
            param->setValue(kept.value);
        }
    }
    // The criterion passed the dialog's check; the statement opened is held to the same.
    tavro::db::checkReadOnlyStatement(query->database()->connection(), query->sqlText());
    query->open();
}

void TF_EntryGrid2::OnCliqueTitulo(tavro::widgets::DataGrid *grid, int column)
{
    tavro::ui::WaitCursor hourglass;
    const QString field = grid->column(column).fieldName;
    // A column bound to another query's field sorts that query; otherwise the grid's own.
    tavro::db::Query *query = grid->fieldOf(column) ? grid->fieldOf(column)->dataSet()
                                                    : grid->dataSet();
    // A column without a field name is not sortable.
    if (!query || field.isEmpty())
        return;

    QString text = query->sqlText();
    const qsizetype marker = text.indexOf(kOrderMarker);
    // Ascending unless this field is already sorted ascending: clicks on one field go ASC, DESC,
    // ASC. A click on another field starts again at ASC.
    const QString direction = text.contains(QStringLiteral("ORDER BY ") + quotedName(field)
                                            + kAscending)
                                  ? kDescending
                                  : kAscending;
    // Only the first sort wraps the statement: "SELECT a FROM t" becomes "SELECT * FROM (SELECT a
    // FROM t) X", followed by the marker and the ORDER BY. Later sorts cut back to the marker and
    // keep that wrapping.
    if (marker >= 0)
        text = text.left(marker);
    else
        text = QStringLiteral("SELECT * FROM (") + text + QStringLiteral(") X");

    // The parameters keep their values through the new statement, as the filter's do.
    const QList<tavro::db::Param> parameters = query->params();
    query->setSqlText(text);
    query->addSql(kOrderMarker);
    query->addSql(QStringLiteral("ORDER BY ") + quotedName(field) + direction);
    for (const tavro::db::Param &kept : parameters) {
        if (tavro::db::Param *param = query->findParam(kept.name)) {
            param->dataType = kept.dataType;
            param->setValue(kept.value);
        }
    }
    // What the filter dialog then shows as the sort selection; the direction is not kept.
    if (auto *owner = qobject_cast<TF_EntryGrid2 *>(query->parent());
        owner && owner->MainTableFiltro == query) {
        owner->ULTIMO_ORDER_BY_Filtro = quotedName(field);
    }
    query->open();
}

void TF_EntryGrid2::B_PrintClick()
{
    // Grid, cxGridTV or cxGridBandTV is set by the derived form before it runs this.
    ImprimeListagem(Grid, cxGridTV, cxGridBandTV, windowTitle(), this);
}

void TF_EntryGrid2::B_SairClick()
{
    close();
}

void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica)
{
    tavro::db::UpdateSql *update = MainTable ? MainTable->updateObject() : nullptr;
    // A MainTable without an update object is left untouched.
    if (!update)
        return;
    // Kept so the real modify statement is back in place on success and on failure alike.
    const QStringList modifySql = update->modifySql();
    try {
        tavro::db::Query stored;
        stored.setDatabaseName(QStringLiteral("Data_Base"));
        // The row is looked up by its key within the show's statement snapshot.
        stored.setSql(
            {QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" )"),
             QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica")});
        QList<tavro::db::Param> &params = stored.params();
        for (qsizetype i = 0; i < params.size(); ++i) {
            if (params[i].name.compare(QStringLiteral("pChaveUnica"), Qt::CaseInsensitive) == 0) {
                const tavro::db::Field &key = MainTable->fieldByName(pChaveUnica);
                params[i].dataType = key.dataType();
                params[i].setValue(key.value());
            } else if (i < MainTable->params().size()) {
                params[i].dataType = MainTable->params().at(i).dataType;
                params[i].setValue(MainTable->params().at(i).value);
            }
        }
        stored.open();
        if (!stored.isEmpty()) {
            // The row is posted through a statement that changes nothing, and the cache
            // then takes the stored values as its own.
            update->setModifySql({QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")});
            MainTable->edit();
            // Fields are copied by position, up to the shorter field list.
            const int count = std::min(stored.fieldCount(), MainTable->fieldCount());
            for (int i = 0; i < count; ++i)
                MainTable->field(i)->setValue(stored.field(i)->value());
            // Applying runs the no-op statement; committing then clears the cache, so the stored
            // values read as unchanged. No row found changes nothing.
            MainTable->applyUpdates();
            MainTable->commitUpdates();
        }
    } catch (...) {
        update->setModifySql(modifySql);
        throw;
    }
    update->setModifySql(modifySql);
}

void TF_EntryGrid2::Novo1Click()
{
    // Each menu item clicks its toolbar button, so the button's handler and enabled state decide.
    m_ui->B_Novo->click();
}
void TF_EntryGrid2::Altera1Click()
{
    m_ui->B_Altera->click();
}
void TF_EntryGrid2::Exclui1Click()
{
    m_ui->B_Exclui->click();
}
void TF_EntryGrid2::Filtro1Click()
{
    m_ui->B_Filtro->click();
}
void TF_EntryGrid2::Imprime1Click()
{
    m_ui->B_Print->click();
}
void TF_EntryGrid2::Sair1Click()
{
    m_ui->B_Sair->click();
}
