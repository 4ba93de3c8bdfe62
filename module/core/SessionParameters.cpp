/*
 * Turns two textual session parameters into the language number and the company code the module
 * uses, giving 1 for bad input.
 */
#include "module/core/SessionParameters.h"

#include "platform/db/Formats.h"

#include <cmath>
#include <limits>

int languageFromParameter(const QString &value)
{
    bool ok = false;
    const int language = value.trimmed().toInt(&ok);
    if (!ok || language < 1 || language > 3)
        return 1;
    return language;
}

double companyFromParameter(const QString &value)
{
    const std::optional<double> number = tavro::db::parseFloat(value);
    // Company codes are whole numbers: "1,5" names no company.
    if (!number || std::trunc(*number) != *number
        || std::fabs(*number) > std::numeric_limits<int>::max())
        return 1;
    return *number;
}
