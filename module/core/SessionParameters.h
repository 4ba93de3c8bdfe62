#pragma once

#include <QString>

// The two session parameters the module reads from its connection's parameter list,
// turned into the values it uses.

// "LANGUAGE": the user-interface language, 1 Portuguese, 2 Spanish, 3 English. A value
// that is missing, not a number or none of the three selects Portuguese.
int languageFromParameter(const QString &value);

// "DEFAULT COMPANY": a company code, read with the module's number format. A value that
// is missing or not a whole number in that format gives company 1.
double companyFromParameter(const QString &value);
