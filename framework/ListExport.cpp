/*
 * Adds an "Exportar..." action with Ctrl+E to a list window and to its grid's popup menu.
 * Triggering it opens a save dialog proposing the window title in the home folder. exportTo then
 * writes the grid there through GridExport, in the format GridExport picks from the file name. A
 * progress dialog with Cancelar appears only for an export lasting over half a second.
 */
#include "framework/ListExport.h"

#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridExport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QRegularExpression>

#include <limits>

using tavro::widgets::ExportResult;
using tavro::widgets::GridExport;

namespace {
// The same strings both offer the filters and are compared with the one picked, so the suffix
// added follows the chosen filter.
const QString kCsvFilter = QStringLiteral("CSV separado por ponto e vírgula (*.csv)");
const QString kXlsxFilter = QStringLiteral("Planilha Excel (*.xlsx)");
} // namespace

// Parented to window, so it is deleted with the window; the grid is not owned.
ListExport::ListExport(QWidget *window, tavro::widgets::DataGrid *grid, QAction *before)
    : QObject(window)
    , m_window(window)
    , m_grid(grid)
{
    m_action = new QAction(QStringLiteral("Exportar..."), window);
    m_action->setObjectName(QStringLiteral("Exportar1"));
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_action->setShortcutContext(Qt::WindowShortcut);
    // On the window too, so the shortcut works while the menu is closed.
    window->addAction(m_action);
    // A grid without a popup menu gets the action on the window only; insertAction with a null
    // before appends it at the end of the menu.
    if (QMenu *menu = grid->popupMenu())
        menu->insertAction(before, m_action);
    connect(m_action, &QAction::triggered, this, tavro::ui::guarded([this] { askAndExport(); }));
}

QString ListExport::proposedFileName() const
{
    QString name = m_window ? m_window->windowTitle().trimmed() : QString();
    // Characters not allowed in file names become "_". A title "Clientes: ativos" proposes
    // "Clientes_ ativos.csv" in the home folder, and a blank title gives "lista.csv".
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("lista");
    return QDir::home().filePath(name + QStringLiteral(".csv"));
}

void ListExport::askAndExport()
{
    QString filter = kCsvFilter;
    QString fileName = QFileDialog::getSaveFileName(m_window,
                                                    QStringLiteral("Exportar"),
                                                    proposedFileName(),
                                                    kCsvFilter + QStringLiteral(";;") + kXlsxFilter,
                                                    &filter);
    if (fileName.isEmpty())
        return;
    // A name typed without a suffix gets the chosen filter's suffix: "vendas" with the Excel
    // filter becomes "vendas.xlsx". A name that already has a suffix keeps it, and formatFor
    // decides the format from that suffix.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += filter == kXlsxFilter ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    exportTo(fileName);
}

bool ListExport::exportTo(const QString &fileName)
{
    if (!m_grid)
        return false;
    // Shown only when the export lasts: a short list is written before it would appear.
    QProgressDialog progress(QStringLiteral("Exportando..."),
                             QStringLiteral("Cancelar"),
                             0,
                             0,
                             m_window);
    progress.setObjectName(QStringLiteral("ProgressoExportacao"));
    progress.setWindowTitle(QStringLiteral("Exportar"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // A range of 0 to 0 shows a busy bar, and the largest minimum duration keeps the dialog from
    // appearing on its own, so only the callback shows it.
    progress.setMinimumDuration(std::numeric_limits<int>::max());
    QElapsedTimer clock;
    clock.start();
    QString error;
    const ExportResult result = GridExport::write(
        *m_grid, fileName, GridExport::formatFor(fileName), &error, [&](int rows) {
            // Called during the write with the rows written so far. Events are processed so the
            // window repaints and Cancelar can be pressed, and the callback returns false once it
            // has been.
            if (!progress.isVisible() && clock.elapsed() > 500)
                progress.show();
            if (progress.isVisible())
                progress.setLabelText(QStringLiteral("Exportando... %L1 linhas").arg(rows));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.hide();
    // Only Failed shows a message, and only Written counts as success.
    if (result == ExportResult::Failed)
        tavro::ui::MessageService::error(
            QStringLiteral("Não foi possível exportar para %1: %2").arg(fileName, error));
    return result == ExportResult::Written;
}
