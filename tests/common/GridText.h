#pragma once

#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridModel.h"

#include <QHeaderView>
#include <QList>
#include <QStringList>

// What a grid shows, as a table of texts: the titles, then each row's cells (the data set
// read to the end), visible columns in their order on screen.
inline QList<QStringList> shownGridTable(tavro::widgets::DataGrid &grid)
{
    const QHeaderView *header = grid.horizontalHeader();
    QList<int> order;
    for (int visual = 0; visual < header->count(); ++visual) {
        if (!grid.isColumnHidden(header->logicalIndex(visual)))
            order << header->logicalIndex(visual);
    }
    QList<QStringList> table;
    QStringList titles;
    for (int c : order)
        titles << grid.column(c).title;
    table << titles;
    tavro::widgets::GridModel *model = grid.gridModel();
    while (model->canFetchMore({}))
        model->fetchMore({});
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int c : order)
            cells << model->data(model->index(row, c), Qt::DisplayRole).toString();
        table << cells;
    }
    return table;
}
