#pragma once

#include <QString>

namespace tavro::db {

// The Oracle functions the server lacks or means otherwise (TRUNC of a date, TO_DATE with
// a time, SUBSTR from the end, an empty result as NULL, ...), as server functions in the
// schema TAVRO_ORA. Version-stamped, so a database made by an older build gets them anew.
QString pgOracleFunctionsScript();
QString pgOracleFunctionsVersion();

} // namespace tavro::db
