/*
 * Provides a table view bound to a data source through a GridModel and keeps the view's current
 * row in step with the data set's current row, both ways. followDataSet() moves the view when the
 * data set moves, and currentChanged() moves the data set when the user moves. m_syncing stops
 * each of these from echoing the other. Column widths and visibility are applied from the model's
 * columns whenever they change or the source changes. The grid's own action keys win over the
 * window's, Enter outside editing is kept, Ctrl+End reads every row first, and an empty grid
 * paints a placeholder text.
 */
#include "platform/widgets/DataGrid.h"

#include "platform/widgets/GridLocalizer.h"
#include "platform/widgets/GridModel.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/EnterAdvance.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

namespace tavro::widgets {

namespace {

// Cells keep one pixel of room each side of their text, as the grids were laid out with:
// the toolkit's wider margin cuts the end off values that fit their designed columns (a
// postal code in its 58-unit column, for instance).
class CellMarginStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric,
                    const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // Only item views lose the focus-frame margin; any other widget given this style keeps the
        // toolkit's value.
        if (metric == PM_FocusFrameHMargin && qobject_cast<const QAbstractItemView *>(widget))
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle *cellMarginStyle()
{
    // One style serves every grid and is owned by the application object. The QPointer lets it be
    // created again if it has been destroyed.
    static QPointer<CellMarginStyle> style;
    if (!style) {
        style = new CellMarginStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

DataGrid::DataGrid(QWidget *parent, QHeaderView *header)
    : QTableView(parent)
    , m_model(new GridModel(this))
{
    // The header is set before the model, so the model is attached to the custom header too.
    if (header)
        setHorizontalHeader(header);
    setModel(m_model);
    verticalHeader()->hide();
    setStyle(cellMarginStyle());
    followFont();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    setWordWrap(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Called once here, so the edit triggers are set from the start.
    setReadOnly(false);
    connect(this, &QWidget::customContextMenuRequested, this, &DataGrid::showContextMenu);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(m_model, &GridModel::columnsChanged, this, &DataGrid::applyColumns);
    // A reset loses the current index, so the data set's current row is selected again; with no
    // data set, no cell is current.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const db::Query *query = dataSet();
        followDataSet(query ? query->currentRow() : -1);
    });
}

DataGrid::~DataGrid() = default;

db::DataSource *DataGrid::dataSource() const
{
    return m_model->dataSource();
}

void DataGrid::setDataSource(db::DataSource *source)
{
    // Cuts every connection from the old source to this grid, so a replaced source no longer moves
    // it.
    if (db::DataSource *old = m_model->dataSource())
        disconnect(old, nullptr, this, nullptr);
    m_model->setDataSource(source);
    if (source)
        connect(source, &db::DataSource::currentRowChanged, this, &DataGrid::followDataSet);
    // A new source may bring its own columns, so widths and visibility are applied again.
    applyColumns();
}

db::Query *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

const QList<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
}

void DataGrid::setColumn(int index, const GridColumn &column)
{
    QList<GridColumn> all = columns();
    // An index out of range is ignored.
    if (index < 0 || index >= all.size())
        return;
    all[index] = column;
    // Setting the columns may lose the current cell, so it is put back at the same row and column.
    const QModelIndex current = currentIndex();
    m_model->setColumns(all);
    if (current.isValid())
        setCurrentIndex(m_model->index(current.row(), current.column()));
}

int DataGrid::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns().size(); ++i) {
        if (columns().at(i).name == name)
            return i;
    }
    return -1;
}

db::Field *DataGrid::fieldOf(int column) const
{
    return m_model->fieldOf(column);
}

Qt::Alignment DataGrid::cellAlignment(int column) const
{
    return m_model->cellAlignment(column);
}

bool DataGrid::isReadOnly() const
{
    return m_model->isReadOnly();
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

bool DataGrid::rowSelect() const
{
    return selectionBehavior() == QAbstractItemView::SelectRows;
}

void DataGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

int DataGrid::shownWidth(int column) const
{
    const GridColumn &designed = columns().at(column);
    // A grid or column not on screen has no laid-out width, so the designed one is reported.
    if (!isVisible() || !designed.visible || isColumnHidden(column))
        return designed.width;
    return columnWidth(column);
}

bool DataGrid::selectNextColumn()
{
    return ui::selectNextColumn(this);
}

void DataGrid::followFont()
{
    // A 13-pixel-high font gives 19-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A form may show its titles in bold.
    QFont titles = font();
    // The titles take the grid's font but keep whatever boldness the header had.
    titles.setBold(horizontalHeader()->font().bold());
    horizontalHeader()->setFont(titles);
}

void DataGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        followFont();
}

void DataGrid::applyColumns()
{
    const QList<GridColumn> &all = columns();
    for (int i = 0; i < all.size(); ++i) {
        setColumnHidden(i, !all.at(i).visible);
        setColumnWidth(i, all.at(i).width);
    }
}

void DataGrid::followDataSet(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    // The current column is kept across row moves. With no current cell it is 0, and if the column
    // is past the last one it is clamped: column 5 in a 3-column grid becomes 2.
    const int column = std::max(0, currentIndex().column());
    // A row not in the model, such as -1 or one not read yet, leaves no current cell.
    if (row >= 0 && row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, std::min(column, m_model->columnCount() - 1)));
    else
        setCurrentIndex({});
    m_syncing = false;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    db::Query *query = dataSet();
    // Skips the move when it comes from followDataSet, when there is no data set, when the cell
    // was cleared, or when the data set is already on that row.
    if (m_syncing || !query || !current.isValid() || current.row() == query->currentRow())
        return;
    // Moving in the grid moves the data set; when it refuses (a pending row that fails
    // to post), the grid goes back to the data set's row.
    m_syncing = true;
    ui::runGuarded([&] { query->setCurrentRow(current.row()); });
    m_syncing = false;
    // If the data set stayed put or landed elsewhere, the grid follows the data set's actual row.
    if (query->currentRow() != current.row())
        followDataSet(query->currentRow());
}

QAction *DataGrid::ownEntryFor(const QKeyEvent *event) const
{
    // The keypad flag is dropped, so Ctrl with the keypad's 5 matches an entry keyed Ctrl+5.
    const QKeySequence pressed(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    QList<QAction *> entries = actions();
    if (m_popupMenu)
        entries += m_popupMenu->actions();
    // The first enabled match wins, with the grid's own actions checked before the pop-up menu's.
    for (QAction *entry : std::as_const(entries)) {
        if (entry->isEnabled() && !entry->isSeparator() && entry->shortcuts().contains(pressed))
            return entry;
    }
    return nullptr;
}

bool DataGrid::event(QEvent *event)
{
    // Claimed before the window's shortcuts are looked up: two entries with one key
    // would leave Qt firing neither.
    if (event->type() == QEvent::ShortcutOverride && ownEntryFor(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (QAction *entry = ownEntryFor(event)) {
        event->accept();
        entry->trigger();
        return;
    }
    // Enter outside editing is swallowed, so it reaches no default button. While a cell is being
    // edited, the view handles it as usual.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && state() != QAbstractItemView::EditingState) {
        event->accept();
        return;
    }
    // Ctrl+End reads the rows not read yet first, under a busy cursor so the user sees at
    // once that it works, and in one go: left to the view, they would come a batch per
    // scroll to the bottom, each a model insert and a layout of its own.
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)
        && m_model->canFetchMore({})) {
        // The busy cursor lasts only while fetchAll runs.
        const ui::WaitCursor busy;
        m_model->fetchAll();
    }
    // Ctrl+End still reaches the view, which then moves to the true last row.
    QTableView::keyPressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

void DataGrid::showContextMenu(const QPoint &position)
{
    // Without a menu, a right click does nothing.
    if (m_popupMenu)
        m_popupMenu->popup(viewport()->mapToGlobal(position));
}

void DataGrid::headerClicked(int section)
{
    emit titleClicked(section);
}

QString DataGrid::noDataText()
{
    const QString fallback = QStringLiteral("<Sem dados para exibir>");
    const GridLocalizer *localizer = GridLocalizer::instance();
    // Without a loaded localizer, the built-in text is used.
    return localizer ? localizer->text(QStringLiteral("scxGridNoDataInfoText"), fallback)
                     : fallback;
}

void DataGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The placeholder is drawn only when there is no model or no row. It is centred, 8 pixels
    // below the top of the rows area, in the placeholder colour.
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0),
                     Qt::AlignHCenter | Qt::AlignTop,
                     noDataText());
}

} // namespace tavro::widgets
