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
    // Empty, or a copy of the database named templateName (copying is much quicker than
    // making the suite again, and the template stays as it was).
    explicit FreshServerDatabase(const QString &templateName = {})
        : m_name(QStringLiteral("%1%2_%3")
                     .arg(templateName.isEmpty() ? QStringLiteral("tavro_suite_") : copyPrefix())
                     .arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::global()->generate()))
    {
        QString create = QStringLiteral("CREATE DATABASE %1").arg(m_name);
        if (!templateName.isEmpty())
            create += QStringLiteral(" TEMPLATE %1").arg(templateName);
        admin()->executeScript(create);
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

    // How the copies of a template begin: what a test that crashed left of them is dropped
    // with the template.
    static QString copyPrefix() { return QStringLiteral("tavro_copy_"); }

    QString uri() const { return uriOf(m_name); }

    // The URI of another database of the same cluster.
    static QString uriOf(const QString &database)
    {
        QUrl url(clusterUri());
        url.setPath(u'/' + database);
        return url.toString();
    }

    // The cluster's log, where it records every statement (scripts/pg-cluster.sh).
    static QString serverLog()
    {
        return QUrlQuery(QUrl(clusterUri())).queryItemValue(QStringLiteral("host"))
               + QStringLiteral("/server.log");
    }

    static std::unique_ptr<tavro::db::PgConnection> admin()
    {
        return tavro::db::PgConnection::open(clusterUri());
    }

private:
    static QString clusterUri() { return qEnvironmentVariable("TAVRO_TEST_PG_URI"); }

    QString m_name;
};

} // namespace tavro::test
