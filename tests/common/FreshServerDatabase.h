#pragma once

#include "platform/core/Errors.h"
#include "platform/db/postgresql/PgConnection.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

// An empty database of its own on the test cluster TAVRO_TEST_PG_URI names (the test
// command starts a throwaway one), dropped when the object goes: tests run in parallel and
// leave nothing. Without the variable a test skips; with it, a cluster that cannot be
// reached fails the test.
namespace tavro::test {

inline bool serverConfigured()
{
    return !qEnvironmentVariableIsEmpty("TAVRO_TEST_PG_URI");
}

class FreshServerDatabase
{
public:
    FreshServerDatabase()
        : m_name(QStringLiteral("tavro_suite_%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::global()->generate()))
    {
        admin()->executeScript(QStringLiteral("CREATE DATABASE %1").arg(m_name));
    }
    ~FreshServerDatabase()
    {
        try {
            admin()->executeScript(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const tavro::Error &) {
            // The cluster is a throwaway one: what is left goes with it.
        }
    }
    FreshServerDatabase(const FreshServerDatabase &) = delete;
    FreshServerDatabase &operator=(const FreshServerDatabase &) = delete;

    const QString &name() const { return m_name; }

    QString uri() const
    {
        QUrl url(clusterUri());
        url.setPath(u'/' + m_name);
        return url.toString();
    }

    // The cluster's log, where it records every statement (scripts/pg-cluster.sh).
    static QString serverLog()
    {
        return QUrlQuery(QUrl(clusterUri())).queryItemValue(QStringLiteral("host"))
               + QStringLiteral("/server.log");
    }

private:
    static QString clusterUri() { return qEnvironmentVariable("TAVRO_TEST_PG_URI"); }
    static std::unique_ptr<tavro::db::PgConnection> admin()
    {
        return tavro::db::PgConnection::open(clusterUri());
    }

    QString m_name;
};

} // namespace tavro::test
