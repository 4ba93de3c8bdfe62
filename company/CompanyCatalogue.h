#pragma once

#include <QStringList>

namespace tavro::company {

// The 194 columns of TAVRO_FIS.EMPRESA that the company window writes, CODIGO_EMPRESA
// first. The table may hold more columns; these are the ones the module owns.
const QStringList &companyCatalogueColumns();

} // namespace tavro::company
