#pragma once

#include <functional>

class QAbstractButton;
class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace tavro::db {
class DataSource;
class Query;
} // namespace tavro::db

namespace tavro::widgets {
class DataGrid;
} // namespace tavro::widgets

namespace lookup {

// The controls the forms of TF_PesquisaGlobal, TF_PesquisaGlobal2 and TF_PesquisaGlobal5
// name alike.
struct DialogControls
{
    tavro::widgets::DataGrid *grid; // DBGrid1
    QMenu *gridMenu;                // PopupMenu1: Pesquisar1 (F3), OK1 (Enter), Cancela1 (Esc)
    QWidget *searchPanel;           // Panel1
    QMenu *searchPanelMenu;         // PopupMenu2: Localizar1 (Enter)
    QAbstractButton *okButton;      // B_OK
    QAbstractButton *cancelButton;  // B_Cancela
    QAbstractButton *searchButton;  // B_Pesquisa, or B_Localiza on the tool bar
    QAction *searchItem;
    QAction *okItem;
    QAction *cancelItem;
    QAction *findItem;
};

// The controls of a form that uic made from one of those dialogs' Designer files.
template<class Form>
DialogControls controlsOf(Form &form, QAbstractButton *searchButton)
{
    return {form.DBGrid1,
            form.PopupMenu1,
            form.Panel1,
            form.PopupMenu2,
            form.B_OK,
            form.B_Cancela,
            searchButton,
            form.Pesquisar1,
            form.OK1,
            form.Cancela1,
            form.Localizar1};
}

// What the three dialogs share, set up once: the result grid on the query, the menu items'
// shortcuts (F3 and Esc anywhere, Enter in the grid confirms, Enter in the search panel
// finds), OK and a double click on a row close with OK, Cancela closes without a result,
// the search panel's context menu, and a find that searches and then moves the focus to
// the grid while the dialog is still open. search and titleClick are the dialog's own;
// every handler is guarded, so a failure reaches the error window.
void wireDialog(QDialog *dialog,
                tavro::db::Query *query,
                tavro::db::DataSource *source,
                const DialogControls &controls,
                const std::function<void()> &search,
                const std::function<void(int column)> &titleClick);

} // namespace lookup
