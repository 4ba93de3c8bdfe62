#pragma once

#include "lookup/LookupStatement.h"

#include <Qt>

class QAction;
class QComboBox;
class QMenu;
class QRadioButton;
class QWidget;

namespace tavro::db {
class DataSource;
class Query;
} // namespace tavro::db

namespace tavro::widgets {
class DataGrid;
} // namespace tavro::widgets

// Small pieces the lookup dialogs' forms share.
namespace lookup {

// The result of a dialog: its query on Data_Base, linked through the data source to the
// read-only grid that selects whole rows, with bold titles and the dialog's context menu.
void setUpResultGrid(tavro::db::Query *query,
                     tavro::db::DataSource *source,
                     tavro::widgets::DataGrid *grid,
                     QMenu *popup);

// Puts a menu item's shortcut to work while the focus is inside scope (the window, or one
// panel of it); an item on the Enter key answers the keypad's Enter too.
// The title the rows are ordered by shows the order's indicator; a new statement, none.
void showOrder(tavro::widgets::DataGrid *grid, int column, Qt::SortOrder order);
void clearOrder(tavro::widgets::DataGrid *grid);

void attachShortcut(QAction *action, QWidget *scope, Qt::ShortcutContext context);

CaseMode caseMode(const QRadioButton *maiusculas, const QRadioButton *minusculas);

// The field names of the open result, in their order.
void fillFieldList(QComboBox *list, const tavro::db::Query &query);

// Selects an item by its number counted from 1; a number out of range selects nothing.
void selectItem(QComboBox *list, int number);

// How many rows the open search found, counted up to two: whether it found one row or more
// takes no more rows than that (opening has read the first few already).
int rowsFoundUpToTwo(tavro::db::Query &query);

} // namespace lookup
