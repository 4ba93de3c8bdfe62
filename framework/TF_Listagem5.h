#pragma once

#include "framework/TF_Relatorio_Default5.h"

namespace tavro::widgets {
class CxGridDBBandedTableView;
class CxGridDBTableView;
class DataGrid;
class DBGrid;
} // namespace tavro::widgets

// The listing of a grid: one printed line per row of the grid's data set, with the
// grid's columns in its order, titles and widths. Numbers are printed right-aligned; the
// grid pack's views align text and dates to the right as well.
class TF_Listagem5 : public TF_Relatorio_Default5
{
    Q_OBJECT

public:
    explicit TF_Listagem5(QObject *owner = nullptr);

    // Each builds the columns once, on a fresh listing. A grid without a data set gives a
    // listing without columns.
    // Every column of a plain data grid, hidden ones too.
    void CriaRelatorio(tavro::widgets::DBGrid *Grid);
    // Every column of a table view, hidden ones too.
    void CriaRelatorio(tavro::widgets::CxGridDBTableView *cxGridTV);
    // The visible columns of a banded table view.
    void CriaRelatorio(tavro::widgets::CxGridDBBandedTableView *cxGridBDTV);

private:
    void build(const tavro::widgets::DataGrid *grid, bool visibleOnly, bool textRight);
};
