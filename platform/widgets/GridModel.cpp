/*
 * Exposes a data source's query as a table model whose cells are read on demand through each
 * column's cached field index. setDataSource wires the source's signals: data-set changes reset
 * the model (rebuilding default columns if no columns were set), record and state changes refresh
 * the current row, and row fetches become row insertions. Views pull rows through
 * canFetchMore/fetchMore, and edits go through setData onto the query's current row. Footer
 * summaries are computed over the query's rows each time they are asked for.
 */
#include "platform/widgets/GridModel.h"

#include "platform/widgets/CellText.h"

#include "platform/core/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"

#include <algorithm>

namespace tavro::widgets {

namespace {

// Widths for columns built from fields only; set columns carry their own.
int defaultWidth(db::FieldType type)
{
    switch (type) {
    case db::FieldType::String:
    case db::FieldType::Memo:
        return 120;
    case db::FieldType::DateTime:
        return 80;
    default:
        return 64;
    }
}

} // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

db::DataSource *GridModel::dataSource() const
{
    return m_source;
}

void GridModel::setDataSource(db::DataSource *source)
{
    // Connections to the previous source are dropped first so its signals stop driving this model.
    for (const auto &connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        // A state change refreshes the whole current row, since any of its cells may now read
        // differently.
        m_connections << connect(source, &db::DataSource::dataSetChanged, this, &GridModel::reset)
                      << connect(source,
                                 &db::DataSource::recordChanged,
                                 this,
                                 &GridModel::recordChanged)
                      << connect(source,
                                 &db::DataSource::stateChanged,
                                 this,
                                 [this] { recordChanged(-1); })
                      << connect(source,
                                 &db::DataSource::rowsAboutToBeFetched,
                                 this,
                                 [this](int first, int last) { beginInsertRows({}, first, last); })
                      << connect(source, &db::DataSource::rowsFetched, this, [this] {
                             endInsertRows();
                         });
    }
    // Runs even for a null source so the model empties.
    reset();
}

db::Query *GridModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // From now on a reset keeps these columns instead of rebuilding them from the fields.
    m_defaultColumns = false;
    findColumnFields();
    endResetModel();
    emit columnsChanged();
}

db::Field *GridModel::fieldOf(int column) const
{
    db::Query *query = dataSet();
    if (!query || !query->isActive() || column < 0 || column >= m_fieldIndexes.size())
        return nullptr;
    const int index = m_fieldIndexes.at(column);
    // The cached index is checked against the live field count, so a stale index gives null rather
    // than a bad field.
    return index >= 0 && index < query->fieldCount() ? query->field(index) : nullptr;
}

void GridModel::findColumnFields()
{
    m_fieldIndexes.clear();
    db::Query *query = dataSet();
    for (const GridColumn &column : std::as_const(m_columns)) {
        // A closed data set or an unknown field name gives -1, so that column shows nothing.
        const db::Field *f = query && query->isActive() ? query->findField(column.fieldName)
                                                        : nullptr;
        m_fieldIndexes << (f ? f->index() : -1);
    }
}

Qt::Alignment GridModel::cellAlignment(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return Qt::AlignLeft;
    if (m_columns.at(column).alignment)
        return *m_columns.at(column).alignment;
    const db::Field *f = fieldOf(column);
    return f ? defaultAlignment(f->dataType()) : Qt::AlignLeft;
}

QString GridModel::footerText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const GridColumn &c = m_columns.at(column);
    if (c.footerKind == SummaryKind::None)
        return {};
    db::Query *query = dataSet();
    // Count needs only the record count; the other summaries read every row's value.
    const int rows = query && query->isActive() ? query->recordCount() : 0;
    if (c.footerKind == SummaryKind::Count)
        return summaryText(c.footerFormat, rows);
    const db::Field *f = fieldOf(column);
    double sum = 0;
    double min = 0;
    double max = 0;
    int counted = 0;
    // Null values are skipped, and the first counted value seeds min and max. Example: 3, null, 5
    // gives counted 2, sum 8, min 3, max 5, average 4.
    for (int row = 0; f && row < rows; ++row) {
        const QVariant v = query->valueAt(row, f->index());
        if (v.isNull())
            continue;
        const double x = v.toDouble();
        min = counted ? std::min(min, x) : x;
        max = counted ? std::max(max, x) : x;
        sum += x;
        ++counted;
    }
    // No counted values (all null, no rows or no field) shows an empty footer, not a zero.
    if (!counted)
        return {};
    switch (c.footerKind) {
    case SummaryKind::Sum:
        return summaryText(c.footerFormat, sum);
    case SummaryKind::Min:
        return summaryText(c.footerFormat, min);
    case SummaryKind::Max:
        return summaryText(c.footerFormat, max);
    default:
        // Any other summary kind shows the average.
        return summaryText(c.footerFormat, sum / counted);
    }
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    const db::Query *query = dataSet();
    if (parent.isValid() || !query || !query->isActive())
        return 0;
    // Only the rows already read; canFetchMore and fetchMore let the view ask for the rest.
    return query->fetchedCount();
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    const db::Query *query = dataSet();
    return !parent.isValid() && query && query->isActive() && query->canFetchMore();
}

void GridModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // Called from painting and scrolling: a failure goes to the user, not up the stack.
    ui::runGuarded([this] {
        if (db::Query *query = dataSet())
            query->fetchMore();
    });
}

void GridModel::fetchAll()
{
    ui::runGuarded([this] {
        if (db::Query *query = dataSet(); query && query->isActive())
            query->fetchAll();
    });
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // fieldOf rejects an out-of-range column itself, so it may run before the validity check.
    const db::Field *f = fieldOf(index.column());
    if (!index.isValid() || !f)
        return {};
    const GridColumn &c = m_columns.at(index.column());
    const QVariant value = dataSet()->valueAt(index.row(), f->index());
    switch (role) {
    case Qt::DisplayRole:
        // Check-box columns show no text, only the check mark from CheckStateRole.
        return c.checkBox ? QVariant() : QVariant(cellText(*f, value));
    case Qt::EditRole:
        // The current row is the one the field edits, so its edit text is shown instead of the
        // stored value.
        if (index.row() == dataSet()->currentRow())
            return f->editText();
        return cellText(*f, value);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cellAlignment(index.column()) | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (!c.checkBox)
            return {};
        // Any value other than the checked value shows as unchecked, including null.
        return value.toString() == c.checkedValue ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn &c = m_columns.at(section);
    if (role == Qt::DisplayRole)
        return c.title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.titleAlignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const GridColumn &c = m_columns.at(index.column());
    // Read-only on the model or on the column blocks both editing and checking.
    if (!m_readOnly && !c.readOnly)
        result |= c.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return result;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const GridColumn &c = m_columns.at(index.column());
    // The role must match the column kind: check-box columns accept only CheckStateRole, the
    // others only EditRole.
    if (c.checkBox != (role == Qt::CheckStateRole) || (!c.checkBox && role != Qt::EditRole))
        return false;
    return ui::runGuarded([&] {
        db::Query *query = dataSet();
        db::Field *f = fieldOf(index.column());
        if (!query || !f)
            throw Abort();
        // A cell is edited on the data set's current row, as the controls edit it.
        if (query->currentRow() != index.row())
            query->setCurrentRow(index.row());
        // Abort leaves the guarded block without storing anything when the source refuses to enter
        // editing.
        if (!m_source->edit())
            throw Abort();
        if (c.checkBox) {
            const bool on = value.toInt() == Qt::Checked;
            f->setAsString(on ? c.checkedValue : c.uncheckedValue);
        } else if (value.toString().isEmpty()) {
            // An empty entry stores a cleared field rather than an empty string.
            f->clear();
        } else {
            f->setAsString(value.toString());
        }
    });
}

void GridModel::reset()
{
    beginResetModel();
    if (m_defaultColumns)
        buildDefaultColumns();
    findColumnFields();
    endResetModel();
    // Emitted after endResetModel so listeners see the rebuilt columns in the model.
    if (m_defaultColumns)
        emit columnsChanged();
}

void GridModel::recordChanged(int fieldIndex)
{
    const db::Query *query = dataSet();
    if (!query || m_columns.isEmpty())
        return;
    const int row = query->currentRow();
    // A current row not read yet has no model row to refresh.
    if (row < 0 || row >= rowCount())
        return;
    int first = 0;
    int last = int(m_columns.size()) - 1;
    if (fieldIndex >= 0) {
        // Only the columns of that field.
        first = int(m_columns.size());
        last = -1;
        for (int c = 0; c < m_columns.size(); ++c) {
            const db::Field *f = fieldOf(c);
            if (f && f->index() == fieldIndex) {
                first = std::min(first, c);
                last = std::max(last, c);
            }
        }
        if (last < 0)
            return;
    }
    // The range spans from the first to the last column showing the field. Example: field 7 shown
    // in columns 1 and 4 refreshes columns 1 to 4 of the current row.
    emit dataChanged(index(row, first), index(row, last));
}

void GridModel::buildDefaultColumns()
{
    m_columns.clear();
    db::Query *query = dataSet();
    if (!query || !query->isActive())
        return;
    for (int i = 0; i < query->fieldCount(); ++i) {
        const db::Field *f = query->field(i);
        // Hidden fields get no column.
        if (!f->isVisible())
            continue;
        GridColumn c;
        c.fieldName = f->fieldName();
        c.title = f->displayLabel();
        c.width = defaultWidth(f->dataType());
        m_columns << c;
    }
}

} // namespace tavro::widgets
