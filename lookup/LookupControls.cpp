/*
 * Helpers the lookup dialogs call on their own widgets: binding the result query through a data
 * source to a read-only grid, showing or hiding the sort indicator, putting menu shortcuts to work
 * in a scope, reading the case mode from two radio buttons, filling and selecting combo box items,
 * and counting found rows up to two.
 */
#include "lookup/LookupControls.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/widgets/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>

namespace lookup {

void setUpResultGrid(tavro::db::Query *query,
                     tavro::db::DataSource *source,
                     tavro::widgets::DataGrid *grid,
                     QMenu *popup)
{
    // These object names are fixed, and the query is always set to the connection named Data_Base.
    query->setObjectName(QStringLiteral("Query"));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    source->setObjectName(QStringLiteral("DataSource1"));
    source->setDataSet(query);
    grid->setDataSource(source);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setPopupMenu(popup);
    QFont titles = grid->horizontalHeader()->font();
    titles.setBold(true);
    grid->horizontalHeader()->setFont(titles);
    // The columns fill the grid: the last one, the description in a code lookup, takes
    // what the others leave.
    grid->horizontalHeader()->setStretchLastSection(true);
}

void showOrder(tavro::widgets::DataGrid *grid, int column, Qt::SortOrder order)
{
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->horizontalHeader()->setSortIndicator(column, order);
}

void clearOrder(tavro::widgets::DataGrid *grid)
{
    grid->horizontalHeader()->setSortIndicatorShown(false);
}

void attachShortcut(QAction *action, QWidget *scope, Qt::ShortcutContext context)
{
    if (action->shortcut() == QKeySequence(Qt::Key_Return))
        action->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    action->setShortcutContext(context);
    // WidgetWithChildrenShortcut fires only while the focus is in scope or its children, so the
    // action must be added to scope itself.
    scope->addAction(action);
}

CaseMode caseMode(const QRadioButton *maiusculas, const QRadioButton *minusculas)
{
    // If both buttons are checked, Maiusculas wins; with neither checked the mode is Identico.
    if (maiusculas->isChecked())
        return CaseMode::Maiusculas;
    if (minusculas->isChecked())
        return CaseMode::Minusculas;
    return CaseMode::Identico;
}

void fillFieldList(QComboBox *list, const tavro::db::Query &query)
{
    list->clear();
    list->addItems(query.fieldNames());
}

void selectItem(QComboBox *list, int number)
{
    // Example: number 3 with five items selects index 2; 0 or 6 gives -1, which clears the
    // selection.
    list->setCurrentIndex(number >= 1 && number <= list->count() ? number - 1 : -1);
}

int rowsFoundUpToTwo(tavro::db::Query &query)
{
    // Opening read a first batch; a set not read that far is read one batch further.
    if (query.fetchedCount() < 2 && query.canFetchMore())
        query.fetchMore();
    return std::min(query.fetchedCount(), 2);
}

} // namespace lookup
