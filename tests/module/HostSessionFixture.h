#pragma once

#include "tests/common/FreshServerDatabase.h"
#include "tests/common/ServerTestClock.h"
#include "tests/common/TestEngine.h"

#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/Session.h"
#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/sqlite/OracleFunctions.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/ServerSuite.h"
#include "suite/SuiteDatabase.h"

#include <QVariant>

#include <memory>

// A private suite database with the demonstration data, wrapped as the session a host
// would hand over: in memory on the embedded engine, or on the server (TAVRO_TEST_ENGINE)
// a copy of the test run's template database, dropped at the end.
struct HostSessionFixture
{
    HostSessionFixture()
    {
        tavro::suite::install();
        if (tavro::test::onServer()) {
            server = std::make_unique<tavro::test::FreshServerDatabase>(
                tavro::test::suiteTemplateName());
            auto opened = tavro::suite::openServerDatabase(server->uri());
            connection = opened.get();
            session.connection = std::move(opened);
            return;
        }
        auto opened = tavro::suite::openInMemory();
        tavro::suite::createSchema(*opened);
        tavro::suite::loadDemoData(*opened);
        sqlite = opened.get();
        connection = opened.get();
        session.connection = std::move(opened);
    }

    ~HostSessionFixture()
    {
        if (sqlite)
            tavro::db::setServerClock({}); // the embedded engine's clock is the process's
    }

    void *handle() { return &session; }

    // The database's clock (SYSDATE) gives when from now on; an invalid when gives its own
    // time back.
    void setServerClock(const QDateTime &when)
    {
        if (!sqlite)
            tavro::test::setServerTestClock(pgConnection(), when);
        else if (when.isValid())
            tavro::db::setServerClock([when] { return when; });
        else
            tavro::db::setServerClock({});
    }

    // The database's clock fails with a DatabaseError of message from now on, as reading
    // the time of a server that went away does.
    void breakServerClock(const QString &message)
    {
        if (sqlite)
            tavro::db::setServerClock(
                [message]() -> QDateTime { throw tavro::DatabaseError(message); });
        else
            tavro::test::breakServerTestClock(pgConnection(), message);
    }

    // The first column of the first row of a statement of the module's SQL, or an invalid
    // value without rows.
    QVariant scalar(const QString &sql)
    {
        auto statement = query(sql);
        return statement->step() ? statement->value(0) : QVariant();
    }

    // A statement of the module's SQL without parameters, ready to step through.
    std::unique_ptr<tavro::db::Statement> query(const QString &sql)
    {
        return connection->prepare(engineSql(sql));
    }

    // Statements of the module's SQL, separated by semicolons, or a block, run in order. The
    // embedded engine runs plain statements as they are written (tables a test makes).
    void exec(const QString &sql)
    {
        QString text = sql.trimmed();
        const bool block = text.startsWith(QStringLiteral("BEGIN"), Qt::CaseInsensitive);
        if (sqlite && !block) {
            sqlite->executeScript(sql);
            return;
        }
        if (!block)
            text = QStringLiteral("BEGIN ") + (text.endsWith(u';') ? text : text + u';')
                   + QStringLiteral(" END;");
        const auto translation = connection->dialect().translate(text);
        for (const auto &statement : translation.statements) {
            if (statement.kind == tavro::db::TranslatedStatement::Kind::Commit) {
                connection->commit();
            } else if (statement.kind == tavro::db::TranslatedStatement::Kind::Rollback) {
                connection->rollback();
            } else {
                auto prepared = connection->prepare(statement.sql);
                for (int i = 0; i < statement.values.size(); ++i)
                    prepared->bind(int(statement.parameters.size()) + i + 1, statement.values[i]);
                while (prepared->step()) {
                }
            }
        }
    }

    // The reference tables brought up to sizes, on either engine.
    void addLargeDemoData(const tavro::suite::LargeDemoSizes &sizes)
    {
        if (sqlite)
            tavro::suite::addLargeDemoData(*sqlite, sizes);
        else
            tavro::suite::addServerLargeDemoData(pgConnection(), sizes, {});
    }

    // A sequence of the suite ("TAVRO_FIS.SQ_X"): the embedded engine keeps its sequences as
    // rows of a table of each schema, the server as sequences. Either way the value just
    // before the next one: a server sequence not yet called holds its next value.
    QVariant sequenceLastValue(const QString &sequence)
    {
        const QString schema = sequence.section(u'.', 0, 0);
        const QString name = sequence.section(u'.', 1).toUpper();
        auto statement = sqlite ? connection->prepare(
                             QStringLiteral("SELECT LAST_VALUE FROM %1.ORA_SEQUENCE"
                                            " WHERE NAME = '%2'")
                                 .arg(schema, name))
                                : connection->prepare(
                                    QStringLiteral("SELECT CASE WHEN IS_CALLED THEN LAST_VALUE"
                                                   " ELSE LAST_VALUE - 1 END FROM %1")
                                        .arg(sequence));
        return statement->step() ? statement->value(0) : QVariant();
    }

    void dropSequence(const QString &sequence)
    {
        if (sqlite)
            sqlite->executeScript(
                QStringLiteral("DELETE FROM %1.ORA_SEQUENCE WHERE NAME = '%2'")
                    .arg(sequence.section(u'.', 0, 0), sequence.section(u'.', 1).toUpper()));
        else
            exec(QStringLiteral("DROP SEQUENCE %1").arg(sequence));
    }

    tavro::db::PgConnection &pgConnection()
    {
        return static_cast<tavro::db::PgConnection &>(*connection);
    }

    QString engineSql(const QString &sql) const
    {
        return connection->dialect().translate(sql).statements.front().sql;
    }

    // Declared first: the session ends before its database is dropped.
    std::unique_ptr<tavro::test::FreshServerDatabase> server;
    tavro::db::Session session;
    tavro::db::Connection *connection = nullptr;
    // Only on the embedded engine: for tests about the embedded engine itself.
    tavro::db::SqliteConnection *sqlite = nullptr;
};
