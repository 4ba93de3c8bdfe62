#pragma once

#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <memory>

// An in-memory suite database attached, as a host would, to a Database named Data_Base.
struct DbFixture
{
    DbFixture()
    {
        auto connection = tavro::db::SqliteConnection::openInMemory();
        sqlite = connection.get();
        session.connection = std::move(connection);
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.setHandle(&session);
    }

    tavro::db::SqliteConnection *sqlite = nullptr;
    tavro::db::Session session;
    tavro::db::Database database;
};
