#include "framework/ListStatus.h"

#include "framework/TF_EntryGrid2.h"

#include "platform/db/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridModel.h"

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
}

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
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refresh();
    });
}

qlonglong ListStatus::countRows(const QString &statement) const
{
    const tavro::db::Query *rows = m_grid->dataSet();
    tavro::db::Query count;
    count.setDatabaseName(rows->databaseName());
    // The rows stepped, not COUNT(*) around the statement: the engine cannot fold an
    // ordered statement into a count and would compute every joined column of every row;
    // a bare select of its rows folds in and reads only what picks and orders them. The
    // inline view is named, as a server engine requires.
    count.setSqlText(QStringLiteral("SELECT 1 FROM ( ") + statement + QStringLiteral(" ) LINHAS"));
    for (const tavro::db::Param &kept : rows->params()) {
        if (tavro::db::Param *param = count.findParam(kept.name)) {
            param->dataType = kept.dataType;
            param->setValue(kept.value);
        }
    }
    count.open();
    return count.recordCount();
}

void ListStatus::refresh()
{
    const tavro::db::Query *rows = m_grid ? m_grid->dataSet() : nullptr;
    if (!m_list || !rows || !rows->isActive()) {
        m_line->clear();
        return;
    }
    if (rows->sqlText() != m_sortedStatement) {
        m_sortColumn = -1;
        m_grid->horizontalHeader()->setSortIndicatorShown(false);
    }

    const bool filtered = !m_list->GetCriterioFiltro().trimmed().isEmpty()
                          || !m_list->ULTIMA_CONDICAO_EXTRA.trimmed().isEmpty();
    try {
        const qlonglong shown = countRows(rows->sqlText());
        if (!filtered || m_list->GetSQLPrincipal().isEmpty()) {
            m_line->setText(rowsText(shown));
            m_line->setStyleSheet({});
            return;
        }
        const qlonglong all = countRows(m_list->GetSQLPrincipal());
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        m_line->setText(
            QStringLiteral("Filtrada: %1 de %2").arg(brazil.toString(shown), rowsText(all)));
        m_line->setStyleSheet(QStringLiteral("font-weight: bold; color: #800000;"));
    } catch (const std::exception &) {
        // A count is a courtesy: a list the database cannot count shows none.
        m_line->clear();
    }
}
