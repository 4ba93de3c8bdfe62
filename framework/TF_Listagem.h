#pragma once

#include "framework/TF_Relatorio_Default.h"

namespace tavro::widgets {
class DBGrid;
}

// The listing of a plain data grid: one printed line per row of the grid's data set,
// with the grid's visible columns in its order, titles, widths and alignments.
class TF_Listagem : public TF_Relatorio_Default
{
    Q_OBJECT

public:
    explicit TF_Listagem(QObject *owner = nullptr);

    // Builds the columns once, on a fresh listing. A grid without a data set gives a
    // listing without columns.
    void CriaRelatorio(tavro::widgets::DBGrid *Grid);
};
