#pragma once

#include "tests/module/HostSessionFixture.h"

#include "module/core/TDataModule_Library.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <QSettings>
#include <QString>

#include <memory>

// A small table of the suite database for the form bases' tests: items with a code, a
// name and a value that may not be negative, and child rows that keep an item from being
// deleted.
inline QString itemTableScript()
{
    return QStringLiteral(
        "CREATE TABLE TAVRO.ITEM_TESTE (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40),"
        " VALOR NUMBER(15,2) CHECK (VALOR >= 0));"
        "CREATE TABLE TAVRO.ITEM_TESTE_FILHO (CODIGO NUMBER(10) REFERENCES ITEM_TESTE(CODIGO));"
        "INSERT INTO TAVRO.ITEM_TESTE VALUES (1, 'Ana', 10), (2, 'bruno', 30), (3, 'Carla', 20),"
        " (10, 'Dora', 5);"
        "INSERT INTO TAVRO.ITEM_TESTE_FILHO VALUES (3);");
}

// The items as a list form holds them: cached updates written by an update object.
inline void prepareItemQuery(tavro::db::Query &query,
                             tavro::db::UpdateSql &update,
                             const QString &sql)
{
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    query.setCachedUpdates(true);
    update.setInsertSql({QStringLiteral(
        "INSERT INTO TAVRO.ITEM_TESTE (CODIGO, NOME, VALOR) VALUES (:CODIGO, :NOME, :VALOR)")});
    update.setModifySql({QStringLiteral("UPDATE TAVRO.ITEM_TESTE SET CODIGO = :CODIGO,"
                                        " NOME = :NOME, VALOR = :VALOR"
                                        " WHERE CODIGO = :OLD_CODIGO")});
    update.setDeleteSql(
        {QStringLiteral("DELETE FROM TAVRO.ITEM_TESTE WHERE CODIGO = :OLD_CODIGO")});
    query.setUpdateObject(&update);
}

// The suite database in memory with the item table, handed to the module's connection.
struct ItemDatabase
{
    ItemDatabase()
    {
        // A fresh database, and no window remembered from an earlier test (place, size,
        // columns and sort of a list are kept per user in the settings file).
        QSettings(tavro::Settings::filePath(), QSettings::IniFormat)
            .remove(QStringLiteral("windows"));
        suite.exec(itemTableScript());
        dataModule = std::make_unique<TDataModule_Library>(nullptr, QString());
        dataModule->Database1->setHandle(suite.handle());
    }

    ~ItemDatabase() { dataModule.reset(); }

    QVariant scalar(const QString &sql) { return suite.scalar(sql); }
    void exec(const QString &sql) { suite.exec(sql); }

    // Every update of an item fails from now on ("written"): what must write nothing shows
    // it. A trigger in each engine's own language.
    void refuseItemUpdates()
    {
        if (suite.sqlite)
            suite.sqlite->executeScript(
                QStringLiteral("CREATE TRIGGER TAVRO.NO_WRITE BEFORE UPDATE ON ITEM_TESTE"
                               " BEGIN SELECT RAISE(ABORT, 'written'); END;"));
        else
            suite.pgConnection().executeScript(QStringLiteral(
                "CREATE FUNCTION TAVRO.NO_WRITE() RETURNS TRIGGER LANGUAGE plpgsql AS"
                " $$ BEGIN RAISE EXCEPTION 'written'; END $$;"
                "CREATE TRIGGER NO_WRITE BEFORE UPDATE ON TAVRO.ITEM_TESTE"
                " FOR EACH ROW EXECUTE FUNCTION TAVRO.NO_WRITE();"));
    }

    // The session user whose restrictions the forms read.
    void setUser(const QString &user)
    {
        tavro::db::Query call;
        call.setDatabaseName(QStringLiteral("Data_Base"));
        call.setSqlText(QStringLiteral("BEGIN tavro.pkg_tavro.set_usuario('%1'); END;").arg(user));
        call.execSql();
    }

    HostSessionFixture suite;
    std::unique_ptr<TDataModule_Library> dataModule;
};
