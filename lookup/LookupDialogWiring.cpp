/*
 * Connects the parts the three lookup dialogs have in common in one call. It binds the result
 * grid, scopes each menu item's shortcut, and connects buttons, menu items and grid signals to
 * accept, reject, the dialog's own search and its title-click handler. Every connection uses the
 * dialog as context, so each is dropped when the dialog is destroyed, and each handler runs inside
 * guarded.
 */
#include "lookup/LookupDialogWiring.h"

#include "lookup/LookupControls.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/widgets/DataGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QWidget>

using tavro::ui::guarded;

namespace lookup {

void wireDialog(QDialog *dialog,
                tavro::db::Query *query,
                tavro::db::DataSource *source,
                const DialogControls &controls,
                const std::function<void()> &search,
                const std::function<void(int column)> &titleClick)
{
    tavro::widgets::DataGrid *grid = controls.grid;
    setUpResultGrid(query, source, grid, controls.gridMenu);

    attachShortcut(controls.searchItem, dialog, Qt::WindowShortcut);
    attachShortcut(controls.cancelItem, dialog, Qt::WindowShortcut);
    // Enter confirms only while the focus is in the grid and finds only in the search panel; F3
    // and Esc work anywhere in the dialog.
    attachShortcut(controls.okItem, grid, Qt::WidgetWithChildrenShortcut);
    attachShortcut(controls.findItem, controls.searchPanel, Qt::WidgetWithChildrenShortcut);

    // Each wrapper is built once and shared by the button and the menu item that do the same
    // thing.
    const auto confirm = guarded([dialog] { dialog->accept(); });
    const auto cancel = guarded([dialog] { dialog->reject(); });
    const auto searchGuarded = guarded(search);
    QObject::connect(controls.okButton, &QAbstractButton::clicked, dialog, confirm);
    QObject::connect(controls.cancelButton, &QAbstractButton::clicked, dialog, cancel);
    QObject::connect(controls.searchButton, &QAbstractButton::clicked, dialog, searchGuarded);
    QObject::connect(controls.searchItem, &QAction::triggered, dialog, searchGuarded);
    QObject::connect(controls.okItem, &QAction::triggered, dialog, confirm);
    QObject::connect(controls.cancelItem, &QAction::triggered, dialog, cancel);
    // A search that confirms its one row has closed the dialog: the focus stays put.
    QObject::connect(controls.findItem, &QAction::triggered, dialog, guarded([=] {
                         // search runs unguarded inside this guarded lambda, so one guard covers
                         // both the search and the focus move.
                         search();
                         if (dialog->isVisible())
                             grid->setFocus();
                     }));
    QObject::connect(grid, &tavro::widgets::DataGrid::gridDoubleClicked, dialog, confirm);
    // The grid passes the clicked column to the dialog's own titleClick.
    QObject::connect(grid, &tavro::widgets::DataGrid::titleClicked, dialog, guarded(titleClick));
    QWidget *panel = controls.searchPanel;
    QMenu *panelMenu = controls.searchPanelMenu;
    QObject::connect(panel,
                     &QWidget::customContextMenuRequested,
                     dialog,
                     guarded([panel, panelMenu](const QPoint &position) {
                         // The request's position is in the panel's coordinates; mapToGlobal gives
                         // the screen position popup expects.
                         panelMenu->popup(panel->mapToGlobal(position));
                     }));
}

} // namespace lookup
