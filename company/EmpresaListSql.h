#pragma once

#include <QStringList>

namespace tavro::company {

// The company list statement: every column of the company and the descriptions of
// the codes it refers to. Written with ANSI joins (which Oracle runs too): the two
// inner joins drop companies whose state or country does not resolve; every other
// reference is an outer join.
QStringList empresaListSql();

} // namespace tavro::company
