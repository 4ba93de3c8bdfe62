/*
 * Builds the database setup shared by the widget tests. The constructor opens the in-memory SQLite
 * connection and hands it to a session, which a Database named Data_Base then uses. It runs a
 * schema script and prepares a query and a data source without opening them; each test opens the
 * query itself. The exception sink installed here captures this, and the destructor removes it.
 */
#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/ui/ExceptionGuard.h"

#include <QStringList>

#include <memory>

// An in-memory database named Data_Base with a small table of people, a query over it
// in cached-update mode (posts stay in memory) and a data source; the errors that reach
// the exception guard are collected.
struct WidgetsFixture
{
    explicit WidgetsFixture(const QString &script = QString())
    {
        // The raw pointer is taken before the unique_ptr moves into the session, which then owns
        // the connection.
        auto connection = tavro::db::SqliteConnection::openInMemory({QStringLiteral("TAVRO")});
        sqlite = connection.get();
        session.connection = std::move(connection);
        database.setDatabaseName(QStringLiteral("Data_Base"));
        // The database keeps the session's address; it is declared after session, so it is
        // destroyed before it.
        database.setHandle(&session);
        // An empty script selects the default one; any other script replaces it entirely, table
        // and rows included.
        sqlite->executeScript(script.isEmpty() ? defaultScript() : script);
        query.setObjectName(QStringLiteral("Q_Pessoa"));
        // The query finds its database by the same name, "Data_Base".
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSqlText(QStringLiteral("select * from tavro.pessoa order by codigo"));
        query.setCachedUpdates(true);
        source.setDataSet(&query);
        tavro::ui::setExceptionSink([this](const QString &message) { reported << message; });
    }

    ~WidgetsFixture() { tavro::ui::setExceptionSink({}); }

    static QString defaultScript()
    {
        // Rows in codigo order: Ana (ATIVO 1, TIPO F, UF MT), Bruno (ATIVO 0, TIPO J, UF SP) and
        // Carla (SALDO 7, ATIVO and TIPO null, UF XX); the choice-control tests pick rows 0 to 2
        // for these values.
        return QStringLiteral(
            "CREATE TABLE TAVRO.PESSOA (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60),"
            " CEP VARCHAR2(9), CGC VARCHAR2(18), SALDO NUMBER(15,2), ATIVO NUMBER(1),"
            " TIPO VARCHAR2(1), UF VARCHAR2(2), NASCIMENTO DATE, OBS VARCHAR2(2000),"
            " FOTO BLOB);"
            "INSERT INTO TAVRO.PESSOA VALUES (1, 'Ana', '78000-000', NULL, 1234.5, 1, 'F',"
            " 'MT', '1980-02-03 00:00:00', NULL, NULL);"
            "INSERT INTO TAVRO.PESSOA VALUES (2, 'Bruno', NULL, NULL, NULL, 0, 'J', 'SP',"
            " NULL, NULL, NULL);"
            "INSERT INTO TAVRO.PESSOA VALUES (3, 'Carla', NULL, NULL, 7, NULL, NULL, 'XX',"
            " NULL, NULL, NULL);");
    }

    tavro::db::Field &field(const QString &name) { return query.fieldByName(name); }

    // Does not own the connection; it points at the one held by session.connection.
    tavro::db::SqliteConnection *sqlite = nullptr;
    tavro::db::Session session;
    tavro::db::Database database;
    tavro::db::Query query;
    tavro::db::DataSource source;
    QStringList reported;
};
