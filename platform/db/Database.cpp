/*
 * Keeps a process-wide registry from upper-cased name to Database, and a single engine connector.
 * A Database gets its Connection in one of two ways: by attaching a host session handle, or
 * through open(). open() uses the object's own connector, else the registered one, then runs
 * afterConnect. Queries register as data sets, and close() and the destructor close them before
 * the connection goes. Transaction calls go through connection(), which opens on demand.
 */
#include "platform/db/Database.h"

#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <QHash>

namespace tavro::db {

namespace {

// Never destroyed: a Database that outlives static destruction (one owned by a module whose
// windows the system ends) still finds its registry when it goes.
QHash<QString, Database *> &registry()
{
    static auto *databases = new QHash<QString, Database *>;
    return *databases;
}

QString key(const QString &name)
{
    // Makes names case-insensitive: "main" and "Main" both become "MAIN".
    return name.toUpper();
}

Database::Connector &registeredConnector()
{
    static Database::Connector connector;
    return connector;
}

} // namespace

Database::Database(QObject *parent)
    : QObject(parent)
{}

Database::~Database()
{
    closeDataSets();
    // The entry is removed only when it still points at this object, so another Database
    // registered later under the same name keeps its entry.
    if (!m_name.isEmpty() && registry().value(key(m_name)) == this)
        registry().remove(key(m_name));
}

void Database::registerConnector(Connector connector)
{
    registeredConnector() = std::move(connector);
}

bool Database::hasRegisteredConnector()
{
    return bool(registeredConnector());
}

std::shared_ptr<Connection> Database::openRegistered(const QStringList &params)
{
    const Connector &connector = registeredConnector();
    if (!connector)
        throw DatabaseError(QStringLiteral("Nenhum mecanismo de banco de dados registrado"));
    std::shared_ptr<Connection> connection = connector(params);
    if (!connection)
        throw DatabaseError(QStringLiteral("Não foi possível conectar"));
    return connection;
}

Database *Database::find(const QString &databaseName)
{
    return registry().value(key(databaseName));
}

void Database::setDatabaseName(const QString &name)
{
    if (!m_name.isEmpty() && registry().value(key(m_name)) == this)
        registry().remove(key(m_name));
    m_name = name;
    // insert replaces any Database already under this name, so the latest one to take a name is
    // the one find returns.
    if (!m_name.isEmpty())
        registry().insert(key(m_name), this);
}

void Database::setParamsText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = t.split(u'\n');
    // Line ends are normalized and trailing empty lines dropped. For example, "A=1\r\nB=2\r\n"
    // gives ["A=1", "B=2"]. Empty lines in the middle are kept.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_params = lines;
}

QString Database::param(const QString &name) const
{
    for (const QString &line : m_params) {
        const int equals = line.indexOf(u'=');
        // The first matching line wins, and the value is everything after its first '=': for
        // "USER=a=b", param("user") is "a=b". Lines without '=' never match.
        if (equals >= 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

void Database::setHandle(void *handle)
{
    if (!handle) {
        m_handle = nullptr;
        m_connection.reset();
        return;
    }
    // The handle must map to a session that carries a connection. That connection is then shared
    // with the session rather than opened here.
    Session *session = Session::fromHandle(handle);
    if (!session || !session->connection)
        throw Error(QStringLiteral("%1: o identificador recebido não é uma sessão de banco de "
                                   "dados")
                        .arg(m_name));
    m_handle = handle;
    m_connection = session->connection;
}

void Database::open()
{
    // Already attached or open: nothing is done, so open never replaces an attached session.
    if (m_connection)
        return;
    if (m_connector) {
        m_connection = m_connector(m_params);
    } else {
        if (!hasRegisteredConnector())
            throw DatabaseError(QStringLiteral("%1: conexão não configurada").arg(m_name));
        m_connection = registeredConnector()(m_params);
    }
    if (!m_connection)
        throw DatabaseError(QStringLiteral("%1: não foi possível conectar").arg(m_name));
    if (afterConnect) {
        // When afterConnect throws, the connection is dropped so the next open() starts over, and
        // the exception goes on to the caller.
        try {
            afterConnect(*this);
        } catch (...) {
            m_connection.reset();
            throw;
        }
    }
}

void Database::close()
{
    closeDataSets();
    m_connection.reset();
    // close also detaches a host handle, so the next connection() opens through a connector.
    m_handle = nullptr;
}

Connection &Database::connection()
{
    open();
    return *m_connection;
}

void Database::startTransaction()
{
    connection().begin();
}

void Database::commit()
{
    connection().commit();
}

void Database::rollback()
{
    connection().rollback();
}

bool Database::inTransaction() const
{
    // Unlike the other transaction calls, this one never opens a connection: it returns false when
    // none exists.
    return m_connection && m_connection->inTransaction();
}

void Database::closeDataSets()
{
    // The loop walks a copy, so a close that calls unregisterDataSet does not change the list
    // being walked.
    const QList<Query *> dataSets = m_dataSets;
    for (Query *query : dataSets)
        query->close();
    m_dataSets.clear();
}

void Database::registerDataSet(Query *query)
{
    if (!m_dataSets.contains(query))
        m_dataSets.append(query);
}

void Database::unregisterDataSet(Query *query)
{
    m_dataSets.removeAll(query);
}

} // namespace tavro::db
