#pragma once

#include "platform/core/Errors.h"

namespace tavro::db {

// A save refused because another session changed or deleted the row since it was read:
// what a list holds of that row is out of date, and reading it again shows it as stored.
class StoredRowConflict : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

} // namespace tavro::db
