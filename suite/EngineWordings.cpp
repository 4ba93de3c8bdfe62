#include "suite/EngineWordings.h"

#include "platform/db/FailureWording.h"
#include "platform/db/sqlite/SqliteConnection.h"

namespace tavro::suite::detail {

namespace {

using db::DatabaseFailure;

struct EngineText
{
    int order;
    const char *pattern; // searched in SQLite's message
    DatabaseFailure failure;
};

// Between the suite's own patterns (10, 20, ... 150), none of which matches these texts,
// and ahead of 120: "database is locked" is the engine's busy text here, not a row another
// user holds.
constexpr EngineText kEngineTexts[] = {
    {111, "database is locked|database schema is locked", DatabaseFailure::Busy},
    {112, "database table is locked", DatabaseFailure::Locked},
    {113, "database or disk is full", DatabaseFailure::Full},
    {114,
     "attempt to write a readonly database|unable to open database file",
     DatabaseFailure::ReadOnly},
    {115, "file is not a database", DatabaseFailure::NotADatabase},
    {116, "database disk image is malformed", DatabaseFailure::Corrupt},
    {117, "disk I/O error", DatabaseFailure::InputOutput},
    {118, "string or blob too big", DatabaseFailure::TooBig},
    {119, "integer overflow", DatabaseFailure::Overflow},
    {160, "unrecognized token", DatabaseFailure::BadToken},
    {170, "^interrupted$", DatabaseFailure::Interrupted},
};

} // namespace

void addEngineWordings(db::SqliteConnection &connection)
{
    auto insert = connection.prepare(
        QStringLiteral("INSERT OR REPLACE INTO TAVRO.MENSAGEM_ERRO (ORDEM, PADRAO, MENSAGEM)"
                       " VALUES (?1, ?2, ?3)"));
    for (const EngineText &text : kEngineTexts) {
        insert->reset();
        insert->bind(1, text.order);
        insert->bind(2, QString::fromLatin1(text.pattern));
        insert->bind(3, db::failureWording(text.failure));
        insert->step();
    }
}

} // namespace tavro::suite::detail
