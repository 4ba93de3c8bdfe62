/*
 * Exports a data grid's visible columns, in screen order, to a CSV or XLSX file chosen by the
 * file's suffix. GridRows maps screen columns to model columns and makes the model fetch more rows
 * as the writers ask for them, so rows the grid has not read yet are exported too. Integer and
 * float fields export as numbers, everything else as the grid's text. Each writer emits a title
 * row and then the rows, calls the progress callback every 250 rows, stops with Cancelled when it
 * returns false, and writes to a temporary file first.
 */
#include "platform/widgets/GridExport.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridModel.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <variant>

namespace tavro::widgets {

namespace {

// Progress is reported at rows 0, 250, 500 and so on.
constexpr int ProgressEvery = 250;

// A cell as exported: a number where the field holds one, else the grid's text.
using Cell = std::variant<QString, double>;

// The grid's visible columns in screen order, read row by row.
class GridRows
{
public:
    explicit GridRows(DataGrid &grid)
        : m_grid(grid)
        , m_model(*grid.gridModel())
    {
        const QHeaderView *header = grid.horizontalHeader();
        // The header's visual order follows columns the user dragged; logicalIndex maps each back
        // to its model column, and hidden columns are left out.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical >= 0 && logical < m_model.columnCount() && !grid.isColumnHidden(logical))
                m_columns.append(logical);
        }
    }

    int columnCount() const { return int(m_columns.size()); }
    QString title(int column) const
    {
        return m_model.headerData(m_columns.at(column), Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // Width in characters of the default font, roughly as the grid shows the column.
    double characters(int column) const
    {
        // Seven pixels per character with a floor of four: a 140-pixel column gives 20, a 21-pixel
        // one gives 4.
        return std::max(4.0, m_grid.columnWidth(m_columns.at(column)) / 7.0);
    }

    // Whether row exists, reading more of the data set when the grid has not yet.
    bool has(int row)
    {
        // Fetches until the row exists or the model has no more to read, so the writers' loops end
        // at the data set's last row.
        while (row >= m_model.rowCount() && m_model.canFetchMore({}))
            m_model.fetchMore({});
        return row < m_model.rowCount();
    }

    Cell cell(int row, int column) const
    {
        const int logical = m_columns.at(column);
        const QModelIndex index = m_model.index(row, logical);
        // A check box column exports "Sim" when checked and "Não" otherwise, whatever value the
        // field stores.
        const QVariant checked = m_model.data(index, Qt::CheckStateRole);
        if (checked.isValid())
            return checked.toInt() == Qt::Checked ? QStringLiteral("Sim") : QStringLiteral("Não");
        if (const db::Field *field = m_model.fieldOf(logical)) {
            const db::FieldType type = field->dataType();
            if (type == db::FieldType::Integer || type == db::FieldType::Float) {
                // Reads the raw value from the data set, so a display format does not turn the
                // number into text; a null or non-numeric value falls through to the display text.
                const QVariant value = m_model.dataSet()->valueAt(row, field->index());
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (ok && !value.isNull())
                    return number;
            }
        }
        return m_model.data(index, Qt::DisplayRole).toString();
    }

private:
    DataGrid &m_grid;
    GridModel &m_model;
    QList<int> m_columns;
};

QString cellText(const Cell &cell)
{
    if (const auto *text = std::get_if<QString>(&cell))
        return *text;
    // Numbers as a Brazilian spreadsheet reads them: decimal comma, no grouping.
    QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    brazil.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to 15 significant digits: 1234.5 becomes "1234,5".
    return brazil.toString(std::get<double>(cell), 'g', 15);
}

bool reportProgress(const GridExport::Progress &progress, int rows)
{
    // True without a callback and on rows between reports; only the callback's false answer
    // cancels.
    return !progress || rows % ProgressEvery != 0 || progress(rows);
}

ExportResult writeCsv(GridRows &rows,
                      const QString &fileName,
                      QString *error,
                      const GridExport::Progress &progress)
{
    QSaveFile file(fileName);
    // QSaveFile writes into a temporary file and replaces fileName only at commit().
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return ExportResult::Failed;
    }
    // Cells are separated by ';' with CRLF line ends, the characters csvCell quotes.
    const auto writeLine = [&file](const QStringList &cells) {
        QStringList quoted;
        for (const QString &cell : cells)
            quoted.append(GridExport::csvCell(cell));
        file.write((quoted.join(u';') + QStringLiteral("\r\n")).toUtf8());
    };
    file.write("\xEF\xBB\xBF"); // the mark by which spreadsheets know the text is UTF-8
    QStringList titles;
    for (int c = 0; c < rows.columnCount(); ++c)
        titles.append(rows.title(c));
    writeLine(titles);
    for (int row = 0; rows.has(row); ++row) {
        if (!reportProgress(progress, row)) {
            // Discards the temporary file, so fileName is left untouched.
            file.cancelWriting();
            return ExportResult::Cancelled;
        }
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells.append(cellText(rows.cell(row, c)));
        writeLine(cells);
    }
    if (!file.commit()) {
        *error = file.errorString();
        return ExportResult::Failed;
    }
    return ExportResult::Written;
}

ExportResult writeXlsx(GridRows &rows,
                       const QString &fileName,
                       QString *error,
                       const GridExport::Progress &progress)
{
    // Written beside the target and moved over it only when complete.
    const QString partial = fileName + QStringLiteral(".part");
    const QByteArray partialName = QFile::encodeName(partial);
    // workbook_new returns null when the workbook cannot be created.
    lxw_workbook *book = workbook_new(partialName.constData());
    if (!book) {
        *error = QStringLiteral("não foi possível criar %1").arg(partial);
        return ExportResult::Failed;
    }
    // A null name gives the worksheet the library's default name.
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    for (int c = 0; c < rows.columnCount(); ++c) {
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), rows.characters(c), nullptr);
        // Titles go in row 0 in bold; data row n goes in sheet row n+1.
        worksheet_write_string(sheet, 0, lxw_col_t(c), rows.title(c).toUtf8().constData(), bold);
    }
    for (int row = 0; rows.has(row); ++row) {
        if (!reportProgress(progress, row)) {
            workbook_close(book);
            QFile::remove(partial);
            return ExportResult::Cancelled;
        }
        for (int c = 0; c < rows.columnCount(); ++c) {
            const Cell cell = rows.cell(row, c);
            const auto at = lxw_row_t(row + 1);
            // Empty text is left as an empty cell rather than written as an empty string.
            if (const auto *number = std::get_if<double>(&cell))
                worksheet_write_number(sheet, at, lxw_col_t(c), *number, nullptr);
            else if (!std::get<QString>(cell).isEmpty())
                worksheet_write_string(sheet,
                                       at,
                                       lxw_col_t(c),
                                       std::get<QString>(cell).toUtf8().constData(),
                                       nullptr);
        }
    }
    // The file is written when the workbook is closed, so write errors appear only here.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(partial);
        *error = QString::fromUtf8(lxw_strerror(closed));
        return ExportResult::Failed;
    }
    // QFile::rename does not overwrite an existing file, so the target is removed first.
    QFile::remove(fileName);
    if (!QFile::rename(partial, fileName)) {
        QFile::remove(partial);
        *error = QStringLiteral("não foi possível gravar %1").arg(fileName);
        return ExportResult::Failed;
    }
    return ExportResult::Written;
}

} // namespace

ExportFormat GridExport::formatFor(const QString &fileName)
{
    // Any other suffix, or none, gives CSV.
    return QFileInfo(fileName).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0
               ? ExportFormat::Xlsx
               : ExportFormat::Csv;
}

QString GridExport::csvCell(const QString &text)
{
    static const QString special = QStringLiteral(";\"\r\n");
    // Text without ';', '"', CR or LF stays as is; `a;b` becomes `"a;b"` and `say "hi"` becomes
    // `"say ""hi"""`.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

ExportResult GridExport::write(DataGrid &grid,
                               const QString &fileName,
                               ExportFormat format,
                               QString *error,
                               const Progress &progress)
{
    QString ignored;
    // error may be null; messages then go into a local string that is dropped.
    QString &message = error ? *error : ignored;
    // A closed or missing data set has no rows to read, so nothing is written.
    if (!grid.gridModel()->dataSet() || !grid.gridModel()->dataSet()->isActive()) {
        message = QStringLiteral("a lista não está aberta");
        return ExportResult::Failed;
    }
    GridRows rows(grid);
    return format == ExportFormat::Xlsx ? writeXlsx(rows, fileName, &message, progress)
                                        : writeCsv(rows, fileName, &message, progress);
}

} // namespace tavro::widgets
