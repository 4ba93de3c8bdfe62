#pragma once

#include <QStringList>

namespace tavro::company {

// The three statements that write a company row: every catalogue column, by the
// parameter of its name, with four columns written through an expression (a 0 code
// stored as NULL, an empty flag stored as 0). Modify and delete find the row by the code
// it had when read, and modify never writes the code itself.
QStringList empresaInsertSql();
QStringList empresaModifySql();
QStringList empresaDeleteSql();

} // namespace tavro::company
