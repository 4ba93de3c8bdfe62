#pragma once

#include "extlib/inscricao/Registration.h"

#include <string_view>

namespace tavro::inscricao {

// The check-digit rule of the federal unit `uf` (upper case) applied to a parsed number.
// False for an unknown unit.
bool isValidRegistration(std::string_view uf, const Registration &registration);

} // namespace tavro::inscricao
