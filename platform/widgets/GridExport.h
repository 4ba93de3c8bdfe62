#pragma once

#include <QString>

#include <functional>

namespace tavro::widgets {

class DataGrid;

enum class ExportFormat { Csv, Xlsx };

enum class ExportResult { Written, Cancelled, Failed };

// Writes what a grid shows to a file: its visible columns in the order they stand on
// screen, their titles as the first row, then every row of its data set (read to the
// end) with each cell's text as the grid shows it.
// - CSV: UTF-8 with a byte-order mark, ";" between cells, CRLF between rows, a cell
//   holding ";", a quote or a line break quoted (quotes doubled), as Brazilian
//   spreadsheets read it.
// - XLSX (Excel, read by LibreOffice too): one sheet; cells of number fields hold their
//   numbers, the others their text; column widths follow the grid's.
// progress, when given, is called every few hundred rows with the rows written so far
// and stops the export by returning false. A failed or cancelled export leaves no file
// and does not touch a file of that name that was already there.
class GridExport
{
public:
    using Progress = std::function<bool(int rowsWritten)>;

    // By the file name's suffix: ".xlsx" for a spreadsheet, anything else CSV.
    static ExportFormat formatFor(const QString &fileName);

    static ExportResult write(DataGrid &grid,
                              const QString &fileName,
                              ExportFormat format,
                              QString *error = nullptr,
                              const Progress &progress = {});

    // One CSV cell as written: quoted when it holds ';', '"', CR or LF.
    static QString csvCell(const QString &text);
};

} // namespace tavro::widgets
