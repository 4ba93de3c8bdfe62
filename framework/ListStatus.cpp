#include "framework/ListStatus.h"

#include "framework/TF_EntryGrid2.h"

#include "platform/db/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridModel.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QTimer>

#include <exception>

namespace {

QString rowsText(qlonglong count)
{
    const QString number = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count);
    return number + (count == 1 ? QStringLiteral(" registro") : QStringLiteral(" registros"));
}

} // namespace

ListStatus::ListStatus(TF_EntryGrid2 *list, tavro::widgets::DataGrid *grid)
    : QObject(list)
    , m_list(list)
    , m_grid(grid)
{
    m_line = new QLabel(list);
    m_line->setObjectName(QStringLiteral("L_StatusLista"));
    m_line->setContentsMargins(6, 2, 6, 2);
    if (QLayout *layout = list->layout())
        layout->addWidget(m_line);

    connect(grid->gridModel(), &QAbstractItemModel::modelReset, this, &ListStatus::refreshLater);
    // Each slice of a count is a timer's turn: the paints and input posted meanwhile go
    // first.
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &ListStatus::countSlice);
    grid->viewport()->installEventFilter(this);
}

ListStatus::~ListStatus() = default;

void ListStatus::sortedBy(int column)
{
    // Kept here, not read from the header: the header flips its own indicator on a click
    // before the list has sorted.
    const bool again = m_sortColumn == column && m_sortOrder == Qt::AscendingOrder;
    m_sortColumn = column;
    m_sortOrder = again ? Qt::DescendingOrder : Qt::AscendingOrder;
    QHeaderView *header = m_grid->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(m_sortColumn, m_sortOrder);
    if (const tavro::db::Query *rows = m_grid->dataSet())
        m_sortedStatement = rows->sqlText();
}

void ListStatus::restoreSort(const std::function<void(int)> &clickTitle)
{
    if (m_sortRestored)
        return;
    m_sortRestored = true;
    QHeaderView *header = m_grid->horizontalHeader();
    if (!header->isSortIndicatorShown())
        return;
    const int column = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    header->setSortIndicatorShown(false);
    if (column < 0 || column >= m_grid->columnCount() || m_grid->isColumnHidden(column))
        return;
    clickTitle(column);
    if (order == Qt::DescendingOrder)
        clickTitle(column);
}

void ListStatus::refreshLater()
{
    // A count of the rows before is of no use now.
    stopCounting();
    m_waitingForPaint = false;
    // The rows first, then their count: a grid that is shown (or being shown) paints once
    // its window is on screen; a hidden one never paints and the count goes on now.
    const QWidget *viewport = m_grid ? m_grid->viewport() : nullptr;
    if (viewport && viewport->isVisible()) {
        m_waitingForPaint = true;
        return;
    }
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        if (!m_waitingForPaint)
            startCounting();
    });
}

bool ListStatus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_waitingForPaint && m_grid
        && watched == m_grid->viewport()) {
        m_waitingForPaint = false;
        // After this paint has reached the screen.
        stopCounting();
        m_startPending = true;
        m_slices.start();
    }
    return false;
}

std::unique_ptr<tavro::db::Query> ListStatus::openCount(const QString &statement) const
{
    const tavro::db::Query *rows = m_grid->dataSet();
    auto count = std::make_unique<tavro::db::Query>();
    count->setDatabaseName(rows->databaseName());
    // The rows stepped, not COUNT(*) around the statement: the engine cannot fold an
    // ordered statement into a count and would compute every joined column of every row;
    // a bare select of its rows folds in and reads only what picks and orders them. The
    // inline view is named, as a server engine requires.
    count->setSqlText(QStringLiteral("SELECT 1 FROM ( ") + statement + QStringLiteral(" ) LINHAS"));
    for (const tavro::db::Param &kept : rows->params()) {
        if (tavro::db::Param *param = count->findParam(kept.name)) {
            param->dataType = kept.dataType;
            param->setValue(kept.value);
        }
    }
    count->open();
    return count;
}

QStringList ListStatus::statementsToCount()
{
    const tavro::db::Query *rows = m_grid ? m_grid->dataSet() : nullptr;
    if (!m_list || !rows || !rows->isActive())
        return {};
    if (rows->sqlText() != m_sortedStatement) {
        m_sortColumn = -1;
        m_grid->horizontalHeader()->setSortIndicatorShown(false);
    }
    const bool filtered = !m_list->GetCriterioFiltro().trimmed().isEmpty()
                          || !m_list->ULTIMA_CONDICAO_EXTRA.trimmed().isEmpty();
    if (!filtered || m_list->GetSQLPrincipal().isEmpty())
        return {rows->sqlText()};
    return {rows->sqlText(), m_list->GetSQLPrincipal()};
}

void ListStatus::showCounts(const QList<qlonglong> &counts)
{
    if (counts.isEmpty()) {
        m_line->clear();
        return;
    }
    if (counts.size() == 1) {
        m_line->setText(rowsText(counts.first()));
        m_line->setStyleSheet({});
        return;
    }
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    m_line->setText(QStringLiteral("Filtrada: %1 de %2")
                        .arg(brazil.toString(counts.at(0)), rowsText(counts.at(1))));
    m_line->setStyleSheet(QStringLiteral("font-weight: bold; color: #800000;"));
}

void ListStatus::refresh()
{
    stopCounting();
    const QStringList statements = statementsToCount();
    if (statements.isEmpty()) {
        m_line->clear();
        return;
    }
    try {
        QList<qlonglong> counts;
        for (const QString &statement : statements)
            counts << openCount(statement)->recordCount();
        showCounts(counts);
    } catch (const std::exception &) {
        // A count is a courtesy: a list the database cannot count shows none.
        m_line->clear();
    }
}

void ListStatus::startCounting()
{
    stopCounting();
    m_startPending = true;
    countSlice();
}

void ListStatus::countSlice()
{
    // About a frame's worth of stepping, then the events (paints, keys) in between.
    constexpr qint64 kSliceMs = 15;
    QElapsedTimer slice;
    slice.start();
    if (m_startPending) {
        m_startPending = false;
        m_toCount = statementsToCount();
        if (m_toCount.isEmpty()) {
            m_line->clear();
            return;
        }
    }
    try {
        do {
            if (!m_count) {
                if (m_toCount.isEmpty())
                    break;
                m_count = openCount(m_toCount.takeFirst());
            }
            while (m_count->canFetchMore() && !slice.hasExpired(kSliceMs))
                m_count->fetchMore();
            if (m_count->canFetchMore())
                break;
            m_counted << m_count->fetchedCount();
            m_count.reset();
        } while (!slice.hasExpired(kSliceMs));
    } catch (const std::exception &) {
        stopCounting();
        m_line->clear();
        return;
    }
    if (m_count || !m_toCount.isEmpty()) {
        m_slices.start();
        return;
    }
    const QList<qlonglong> counts = m_counted;
    stopCounting();
    showCounts(counts);
}

void ListStatus::stopCounting()
{
    m_startPending = false;
    m_slices.stop();
    m_count.reset();
    m_toCount.clear();
    m_counted.clear();
}
