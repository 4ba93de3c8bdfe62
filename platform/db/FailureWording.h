#pragma once

#include "platform/db/EngineError.h"

#include <QString>

namespace tavro::db {

// The user's wording of a kind of engine failure, whatever the engine: what a database's
// own wording table says of the engine's texts, and what is shown when that table cannot
// be read because of the failure itself. Empty for DatabaseFailure::Other.
QString failureWording(DatabaseFailure failure);

} // namespace tavro::db
