/*
 * Turns a data grid into a printed listing. CriaRelatorio binds the report to the grid's data set
 * and hands the visible columns, in grid order, to addListingColumns along with this report's
 * bands and text tops.
 */
#include "framework/TF_Listagem.h"

#include "framework/ListingColumns.h"

#include "platform/widgets/DBGrid.h"

namespace {
// Text tops inside the column header band (18 high) and the detail band (14 high).
constexpr qreal TitleTop = 1;
constexpr qreal ValueTop = 0;
} // namespace

TF_Listagem::TF_Listagem(QObject *owner)
    : TF_Relatorio_Default(owner)
{
    setObjectName(QStringLiteral("F_Listagem"));
}

void TF_Listagem::CriaRelatorio(tavro::widgets::DBGrid *Grid)
{
    tavro::db::Query *dataSet = Grid ? Grid->dataSet() : nullptr;
    // Bound even when null, so a grid without a data set leaves the report on no data set and with
    // no columns.
    SetDataSet(dataSet);
    if (!dataSet)
        return;

    QList<ListingColumn> columns;
    for (int i = 0; i < Grid->columnCount(); ++i) {
        const tavro::widgets::GridColumn &column = Grid->column(i);
        if (!column.visible)
            continue;
        columns.append({column.title,
                        column.fieldName,
                        Grid->shownWidth(i),
                        column.titleAlignment,
                        Grid->cellAlignment(i)});
    }
    addListingColumns({&report(),
                       ColumnHeaderBand1,
                       DetailBand1,
                       TitleTop,
                       ValueTop,
                       {QRLabel5, QRSysData1, QRLabel6, QRSysData2}},
                      columns);
}
