#pragma once

#include "platform/widgets/DataGrid.h"

namespace tavro::widgets {

// The plain data grid. Its columns list in a listing with their title and cell
// alignments; hidden ones are not printed.
class DBGrid : public DataGrid
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget *parent = nullptr)
        : DataGrid(parent, nullptr)
    {}
};

} // namespace tavro::widgets
