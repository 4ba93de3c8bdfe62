/*
 * Turns any of three grid kinds into a printed listing. Each CriaRelatorio overload calls build
 * with two flags: whether hidden columns are left out, and whether text and date columns print
 * right-aligned. build binds the report to the grid's data set and passes the columns to
 * addListingColumns.
 */
#include "framework/TF_Listagem5.h"

#include "framework/ListingColumns.h"

#include "platform/db/Field.h"
#include "platform/widgets/CxGridDBBandedTableView.h"
#include "platform/widgets/DBGrid.h"

using tavro::db::FieldType;

namespace {
// Text tops inside the column header band (20 high) and the detail band (17 high).
constexpr qreal TitleTop = 2;
constexpr qreal ValueTop = 1;

// Integers and floats go right, strings and dates go right only when textRight is set, and any
// other type goes left. So a date column prints left from a DBGrid and right from a table view.
bool isRightAligned(FieldType type, bool textRight)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::Float:
        return true;
    case FieldType::String:
    case FieldType::DateTime:
        return textRight;
    default:
        return false;
    }
}
} // namespace

TF_Listagem5::TF_Listagem5(QObject *owner)
    : TF_Relatorio_Default5(owner)
{
    setObjectName(QStringLiteral("F_Listagem5"));
}

void TF_Listagem5::CriaRelatorio(tavro::widgets::DBGrid *Grid)
{
    build(Grid, false, false);
}

void TF_Listagem5::CriaRelatorio(tavro::widgets::CxGridDBTableView *cxGridTV)
{
    build(cxGridTV, false, true);
}

void TF_Listagem5::CriaRelatorio(tavro::widgets::CxGridDBBandedTableView *cxGridBDTV)
{
    build(cxGridBDTV, true, true);
}

void TF_Listagem5::build(const tavro::widgets::DataGrid *grid, bool visibleOnly, bool textRight)
{
    tavro::db::Query *dataSet = grid ? grid->dataSet() : nullptr;
    SetDataSet(dataSet);
    if (!dataSet)
        return;

    QList<ListingColumn> columns;
    for (int i = 0; i < grid->columnCount(); ++i) {
        const tavro::widgets::GridColumn &column = grid->column(i);
        if (visibleOnly && !column.visible)
            continue;
        // A column whose field the data set lacks prints nothing, on the left.
        const tavro::db::Field *field = grid->fieldOf(i);
        const Qt::Alignment alignment = field && isRightAligned(field->dataType(), textRight)
                                            ? Qt::AlignRight
                                            : Qt::AlignLeft;
        // One alignment serves both the column's title and its values.
        columns.append({column.title, column.fieldName, grid->shownWidth(i), alignment, alignment});
    }
    addListingColumns({&report(),
                       ColumnHeaderBand1,
                       DetailBand1,
                       TitleTop,
                       ValueTop,
                       {QRLabel5, QRSysData1, QRLabel6, QRSysData2}},
                      columns);
}
