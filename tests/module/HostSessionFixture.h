#pragma once

#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/SuiteDatabase.h"

// A private in-memory suite database with the demonstration data, wrapped as the
// session a host would hand over.
struct HostSessionFixture
{
    HostSessionFixture()
    {
        tavro::suite::install();
        auto connection = tavro::suite::openInMemory();
        tavro::suite::createSchema(*connection);
        tavro::suite::loadDemoData(*connection);
        sqlite = connection.get();
        session.connection = std::move(connection);
    }

    void *handle() { return &session; }

    tavro::db::SqliteConnection *sqlite = nullptr;
    tavro::db::Session session;
};
