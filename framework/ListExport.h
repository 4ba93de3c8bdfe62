#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace tavro::widgets {
class DataGrid;
}

// "Exportar..." (Ctrl+E) of a list window's pop-up menu: asks for a file (CSV or Excel
// spreadsheet) and writes what the grid shows, its columns, titles, order and filter,
// with a progress dialog that can cancel a long list.
class ListExport : public QObject
{
    Q_OBJECT

public:
    ListExport(QWidget *window, tavro::widgets::DataGrid *grid, QAction *before);

    QAction *action() const { return m_action; }

    // Writes the grid to the file (format by its suffix), telling a failure to the user;
    // true when the file was written. The file dialog's step left out.
    bool exportTo(const QString &fileName);

    // The file name first proposed: the window's title in the home folder.
    QString proposedFileName() const;

private:
    void askAndExport();

    QPointer<QWidget> m_window;
    QPointer<tavro::widgets::DataGrid> m_grid;
    QAction *m_action = nullptr;
};
