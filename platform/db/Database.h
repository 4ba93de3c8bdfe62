#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace tavro::db {

class Connection;
class Query;

// A named connection that queries find by its database name. It works either on a
// host's session handle (attached) or on a connection it opens by itself from its
// parameter list, in which case afterConnect runs. It opens through its own connector
// when one is set, otherwise through the engine connector the process registered, so it
// never names an engine itself.
class Database : public QObject
{
    Q_OBJECT

public:
    using Connector = std::function<std::shared_ptr<Connection>(const QStringList &params)>;

    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // The registry of databases by name (one process, one user-interface thread).
    static Database *find(const QString &databaseName);

    void setDatabaseName(const QString &name);
    const QString &databaseName() const { return m_name; }

    // Parameter list of NAME=VALUE lines.
    const QStringList &params() const { return m_params; }
    void setParams(const QStringList &lines) { m_params = lines; }
    void setParamsText(const QString &text);
    QString param(const QString &name) const; // empty when missing

    // The engine connector of the process (the suite registers its embedded engine, a host
    // may register another); an empty function removes it.
    static void registerConnector(Connector connector);
    static bool hasRegisteredConnector();
    // A connection from the registered connector. Throws DatabaseError when none is
    // registered or it could not connect.
    static std::shared_ptr<Connection> openRegistered(const QStringList &params);

    // How this database opens by itself, instead of the registered connector.
    void setConnector(Connector connector) { m_connector = std::move(connector); }
    std::function<void(Database &)> afterConnect;

    // Attaches a host's session handle (nullptr detaches). Attaching does not run
    // afterConnect. Throws tavro::Error when the handle is no session.
    void setHandle(void *handle);
    void *handle() const { return m_handle; }

    void open();  // by itself, when neither attached nor open
    void close(); // closes the data sets first
    bool isConnected() const { return m_connection != nullptr; }
    Connection &connection(); // opens when needed

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Data sets that use this database (registered by Query while open).
    void closeDataSets();
    void registerDataSet(Query *query);
    void unregisterDataSet(Query *query);

private:
    QString m_name;
    QStringList m_params;
    Connector m_connector;
    void *m_handle = nullptr;
    std::shared_ptr<Connection> m_connection;
    QList<Query *> m_dataSets;
};

} // namespace tavro::db
