#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridModel.h"

namespace tavro::bench {

// The company list's rows a user sees first.
constexpr int kScreenRows = 50;

// What a user sees first: the grid over the query opened, with the company list's ten
// columns, its first rows painted.
inline void showFirstScreen(db::Query &query)
{
    db::DataSource source;
    source.setDataSet(&query);
    widgets::GridModel model;
    QList<widgets::GridColumn> columns;
    for (const char *name : {"CODIGO_EMPRESA",
                             "RAZAO_SOCIAL",
                             "ENDERECO",
                             "NUMERO",
                             "BAIRRO",
                             "CIDADE",
                             "UF",
                             "CEP",
                             "FONE",
                             "FAX"}) {
        widgets::GridColumn column;
        column.fieldName = QString::fromLatin1(name);
        column.title = column.fieldName;
        columns << column;
    }
    model.setColumns(columns);
    model.setDataSource(&source);
    query.open();
    for (int row = 0; row < kScreenRows && row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column), Qt::DisplayRole);
    }
}

} // namespace tavro::bench
