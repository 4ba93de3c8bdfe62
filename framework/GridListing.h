#pragma once

#include <QString>

class QWidget;

namespace tavro::widgets {
class CxGridDBBandedTableView;
class CxGridDBTableView;
class DBGrid;
} // namespace tavro::widgets

// What a list form's print button does: a listing of the first of its grids that is
// given (the plain grid, else the table view, else the banded view), titled "Listagem "
// followed by the form's caption, shown in the print preview and destroyed when the
// preview closes or anything on the way throws. A grid without rows says there is
// nothing to print instead. False, and nothing shown, when no grid is given.
bool ImprimeListagem(tavro::widgets::DBGrid *Grid,
                     tavro::widgets::CxGridDBTableView *cxGridTV,
                     tavro::widgets::CxGridDBBandedTableView *cxGridBandTV,
                     const QString &caption,
                     QWidget *parent = nullptr);
