#pragma once

namespace tavro::db {
class SqliteConnection;
}

namespace tavro::suite::detail {

// Writes into the wording table (TAVRO.MENSAGEM_ERRO) the user's wording of the embedded
// engine's own failure texts (busy, disk full, read-only, damaged files, ...), ahead of
// every other pattern; rows already there under the same order are replaced.
void addEngineWordings(db::SqliteConnection &connection);

} // namespace tavro::suite::detail
