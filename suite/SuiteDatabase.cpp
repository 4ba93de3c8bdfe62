/*
 * Creates, recognizes, upgrades and opens the suite's database, either in a folder of SQLite files
 * (one per schema plus session.db) or on a PostgreSQL server given by URI. A new folder is built
 * in a temporary folder beside the target: createSchema, then loadDemoData, then moveDatabase. A
 * folder counts as whole only when every file exists and session.db's user_version is at least
 * kCreatedVersion. openDatabase upgrades an older folder on its first opening. registerEngine lets
 * the generic database layer open either kind of location by its SERVER NAME parameter.
 */
#include "suite/SuiteDatabase.h"

#include "suite/ColumnLimits.h"
#include "suite/CrossReferences.h"
#include "suite/DatabaseFolder.h"
#include "suite/DemoLogo.h"
#include "suite/EngineWordings.h"
#include "suite/Routines.h"
#include "suite/Scripts.h"
#include "suite/ServerSuite.h"

#include "platform/core/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <filesystem>

namespace tavro::suite {

namespace {

// The main file's user_version: set by the last step of createSchema (a folder from
// version kCreatedVersion on is a whole database), and raised by the upgrades of
// upgradeSchema.
constexpr int kCreatedVersion = 1;
// 2: the engine's own failure texts worded; 3: hand-over rows per session.
constexpr int kSchemaVersion = 3;

// The main file; its user_version decides whether a folder is a whole database, so it is listed
// last.
const QString kSessionFile = QStringLiteral("session.db");

// The files a database folder holds: the schema files, then the main file.
QStringList databaseFiles()
{
    // The order matters: moveDatabase moves files in this order, so the main file arrives last.
    QStringList files;
    for (const QString &schema : schemas())
        files << schema + QStringLiteral(".db");
    files << kSessionFile;
    return files;
}

int schemaVersion(const QString &sessionFile)
{
    // A missing file, a file that is not a database or a failed read all give version 0.
    sqlite3 *handle = nullptr;
    int version = 0;
    if (sqlite3_open_v2(sessionFile.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // SQLite may return a handle even when opening fails, so it is closed either way; closing or
    // finalizing a null pointer does nothing.
    sqlite3_close(handle);
    return version;
}

// Moves a finished database folder into place: the folder at once when it can, else file
// by file with the main file last, so that the target never looks complete too early.
void moveDatabase(const QString &from, const QString &to)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overload reports failure instead of throwing; failure, for example when the
    // target already exists as a folder, falls through to the move file by file.
    fs::rename(fs::path(from.toStdString()), fs::path(to.toStdString()), error);
    if (!error)
        return;
    if (!QDir().mkpath(to))
        throw Error(QStringLiteral("Não foi possível criar a pasta %1").arg(to));
    for (const QString &file : databaseFiles()) {
        fs::rename(fs::path(QDir(from).filePath(file).toStdString()),
                   fs::path(QDir(to).filePath(file).toStdString()),
                   error);
        if (error)
            throw Error(QStringLiteral("Não foi possível mover a base criada para %1: %2")
                            .arg(to, QString::fromStdString(error.message())));
    }
}

// True when even one of the database's files exists, which tells a partial folder apart from an
// empty one.
bool holdsDatabaseFiles(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &file : databaseFiles()) {
        if (QFileInfo::exists(dir.filePath(file)))
            return true;
    }
    return false;
}

Error incompleteFolder(const QString &folder)
{
    return Error(QStringLiteral("A pasta %1 já contém arquivos de banco de dados que não "
                                "formam uma base completa; nada foi alterado.")
                     .arg(folder));
}

} // namespace

QString detail::script(const QString &name)
{
    // Scripts are read from the application's Qt resources under :/suite/sql/.
    QFile file(QStringLiteral(":/suite/sql/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Script do banco de dados não encontrado: %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

QStringList schemas()
{
    // The six schemas in a fixed order, which sets the order of the schema files, the attached
    // schemas and the server's search path.
    return {QStringLiteral("TAVRO"),
            QStringLiteral("TAVRO_FIS"),
            QStringLiteral("TAVRO_FIN"),
            QStringLiteral("TAVRO_MAT"),
            QStringLiteral("TAVRO_GER"),
            QStringLiteral("TAVRO_PDV")};
}

namespace {

// Brings a database made by an older version up to this one, on its first opening. A
// folder that cannot be written (read-only, or busy past the busy time) stays as it is
// and is opened for viewing: the module words the engine's texts itself then.
void upgradeSchema(db::SqliteConnection &connection)
{
    auto version = connection.prepare(QStringLiteral("PRAGMA main.user_version"));
    const int current = version->step() ? version->value(0).toInt() : 0;
    version.reset();
    // Version 0 is a folder not yet made, or one being made whose createSchema sets the version
    // itself; a folder already at kSchemaVersion needs nothing.
    if (current < kCreatedVersion || current >= kSchemaVersion)
        return;
    try {
        db::TransactionGuard transaction(connection, db::TransactionGuard::Mode::Own);
        // Steps run cumulatively by version: from 1 both run, from 2 only the session table is
        // remade, and in each case the version ends at kSchemaVersion.
        if (current < 2)
            detail::addEngineWordings(connection);
        if (current < 3) {
            // The rows of the shared table belong to no session any more: none is read.
            connection.executeScript(QStringLiteral("DROP TABLE TAVRO.TAVRO_SESSION"));
            connection.executeScript(detail::script(QStringLiteral("session.sql")));
        }
        connection.executeScript(
            QStringLiteral("PRAGMA main.user_version = %1").arg(kSchemaVersion));
        transaction.commit();
    } catch (const DatabaseError &) {
        // Viewing needs no upgrade.
    }
}

} // namespace

std::unique_ptr<db::SqliteConnection> openDatabase(const QString &folder)
{
    auto connection = db::SqliteConnection::open(folder, schemas());
    upgradeSchema(*connection);
    return connection;
}

std::unique_ptr<db::SqliteConnection> openInMemory()
{
    // An in-memory database starts at version 0, so no upgrade is attempted.
    return db::SqliteConnection::openInMemory(schemas());
}

void registerEngine()
{
    db::Database::registerConnector([](const QStringList &params) {
        QString folder;
        const QString key = QStringLiteral("SERVER NAME=");
        for (const QString &line : params) {
            if (line.startsWith(key, Qt::CaseInsensitive))
                folder = line.mid(key.size());
        }
        if (folder.isEmpty())
            folder = defaultDemoLocation();
        // A server location may make the suite on first use, but a folder is never created here:
        // it must already be whole.
        if (isServerLocation(folder))
            return std::shared_ptr<db::Connection>(openServerDatabase(folder));
        requireWholeDatabase(folder);
        return std::shared_ptr<db::Connection>(openDatabase(folder));
    });
}

void install()
{
    // Registers initializeSession under the name tavro.suite.
    db::SqliteConnection::addInitializer(QStringLiteral("tavro.suite"), &detail::initializeSession);
    registerEngine();
}

void createSchema(db::SqliteConnection &connection)
{
    // Every step runs inside one savepoint, with user_version written last, so a folder counts as
    // made only once all steps have run.
    db::SavepointGuard savepoint(connection, QStringLiteral("suite_schema"));
    connection.executeScript(detail::script(QStringLiteral("schema.sql")));
    connection.executeScript(detail::script(QStringLiteral("session.sql")));
    detail::addColumnLimits(connection);
    detail::enforceCrossReferences(connection);
    connection.executeScript(detail::script(QStringLiteral("base.sql")));
    detail::addEngineWordings(connection);
    detail::addPlanSupport(connection);
    connection.executeScript(QStringLiteral("PRAGMA main.user_version = %1").arg(kSchemaVersion));
    savepoint.release();
}

void detail::addPlanSupport(db::SqliteConnection &connection)
{
    connection.executeScript(detail::script(QStringLiteral("plans.sql")));
}

void loadDemoData(db::SqliteConnection &connection)
{
    db::SavepointGuard savepoint(connection, QStringLiteral("suite_demo"));
    connection.executeScript(detail::script(QStringLiteral("demo.sql")));

    auto logo = connection.prepare(
        QStringLiteral("UPDATE TAVRO_FIS.EMPRESA SET LOGOTIPO = ?1 WHERE CODIGO_EMPRESA = ?2"));
    // Logo colours for demonstration companies 1, 10 and 20, as 0xRRGGBB values.
    const std::pair<int, detail::LogoColours> logos[] = {
        {1, {0x7a1f1f, 0xf2e6d0, 0x2f5d34}},  // the meat packer: red, cream, green
        {10, {0x2e6b30, 0xe8c547, 0x23518c}}, // the farm group: green, gold, blue
        {20, {0xf5f0e6, 0xd9a21b, 0x6b3f1d}}, // the retailer
    };
    for (const auto &[company, colours] : logos) {
        // The one prepared update is reset before each rebind so it can run once per company.
        logo->reset();
        logo->bind(1, detail::demoLogo(colours));
        logo->bind(2, company);
        logo->step();
    }
    savepoint.release();
}

bool isCreated(const QString &folder)
{
    if (isServerLocation(folder))
        return isServerSuiteCreated(folder);
    const QDir dir(folder);
    for (const QString &file : databaseFiles()) {
        // Each file must exist as a regular file: a folder or a missing entry of that name means
        // the database is not made.
        if (!QFileInfo(dir.filePath(file)).isFile())
            return false;
    }
    return schemaVersion(dir.filePath(kSessionFile)) >= kCreatedVersion;
}

bool isWritable(const QString &folder)
{
    if (isServerLocation(folder))
        return true; // the server refuses what the login may not write, statement by statement
    const QDir dir(folder);
    // A missing file fails the isWritable check, so a partial folder is reported as not writable.
    if (!QFileInfo(dir.absolutePath()).isWritable())
        return false;
    for (const QString &file : databaseFiles()) {
        if (!QFileInfo(dir.filePath(file)).isWritable())
            return false;
    }
    return true;
}

void requireWholeDatabase(const QString &folder)
{
    // A complete location passes. Some database files without the rest raise the incomplete-folder
    // error. No files at all means there is no database.
    if (isCreated(folder))
        return;
    if (holdsDatabaseFiles(folder))
        throw incompleteFolder(folder);
    throw Error(QStringLiteral("A pasta %1 não contém um banco de dados do Tavro; nada foi "
                               "criado.")
                    .arg(folder));
}

bool createDemoDatabase(const QString &folder)
{
    if (isServerLocation(folder)) {
        bool made = false;
        // The session returned is dropped at once; only whether this call made the suite matters
        // here.
        openServerDatabase(folder, &made);
        return made;
    }
    if (isCreated(folder))
        return false;
    const QDir target(folder);
    if (holdsDatabaseFiles(folder))
        throw incompleteFolder(folder);

    install();
    // info names the target itself, so info.absolutePath() is its parent folder, created here if
    // it is missing.
    const QFileInfo info(QDir::cleanPath(target.absolutePath()));
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(QStringLiteral("Não foi possível criar a pasta %1").arg(info.absolutePath()));
    // The work folder sits beside the target, named after it with .criando- and six random
    // characters. QTemporaryDir removes it on destruction, so a failed build leaves nothing
    // behind.
    QTemporaryDir building(info.absoluteFilePath() + QStringLiteral(".criando-XXXXXX"));
    if (!building.isValid())
        throw Error(
            QStringLiteral("Não foi possível criar a pasta de trabalho ao lado de %1").arg(folder));
    {
        // The connection is closed at the end of this block, before the files are moved.
        auto connection = openDatabase(building.path());
        createSchema(*connection);
        loadDemoData(*connection);
    }
    moveDatabase(building.path(), info.absoluteFilePath());
    return true;
}

QString defaultDemoLocation()
{
    // TAVRO_DATABASE may name a folder or a server URI, since callers test isServerLocation on the
    // result.
    const QString configured = qEnvironmentVariable("TAVRO_DATABASE");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/tavro/demo");
}

} // namespace tavro::suite
