/*
 * Sets up the module's Data_Base connection and its grid localizer. The constructor fills the
 * stored connection parameters from the installation settings. It also installs a connector that
 * adds a server name when the session parameters give none, and it hooks Database1AfterConnect to
 * set the role, call TAVRO.SET_NLS_PARAMETERS and set the current company. DataModuleCreate loads
 * the localizer file from the executable's folder and installs it as the shared grid localizer.
 * The destructor removes that localizer only while it is still the installed one.
 */
#include "module/core/TDataModule_Library.h"

#include "module/core/InstallationSettings.h"
#include "module/core/SessionParameters.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using tavro::db::Database;
using tavro::db::Query;

TDataModule_Library::TDataModule_Library(QObject *owner, const QString &defaultLocation)
    : QObject(owner)
    , m_defaultLocation(defaultLocation)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setParams(storedParams());
    // The installation's database when the session's parameters name none; the engine is
    // whichever the suite or the host registered.
    Database1->setConnector([this](QStringList params) {
        // The last SERVER NAME line wins, matched case-insensitively; an empty value counts as
        // none.
        const QString key = QStringLiteral("SERVER NAME=");
        QString location;
        for (const QString &line : params) {
            if (line.startsWith(key, Qt::CaseInsensitive))
                location = line.mid(key.size());
        }
        if (location.isEmpty())
            params << key + InstallationSettings::databaseLocation(m_defaultLocation);
        return Database::openRegistered(params);
    });
    Database1->afterConnect = [this](Database &database) { Database1AfterConnect(database); };

    siLangDispatcher_Main = new tavro::ui::LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Cleared only when this object's localizer is the installed one, so a localizer set by
    // someone else stays.
    if (tavro::widgets::GridLocalizer::instance() == &cxLocalizer)
        tavro::widgets::GridLocalizer::setInstance(nullptr);
}

QStringList TDataModule_Library::storedParams() const
{
    // The location and credentials are read from the installation settings each time this runs;
    // DEFAULT COMPANY starts at 1.
    return {
        QStringLiteral("SERVER NAME=") + InstallationSettings::databaseLocation(m_defaultLocation),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + InstallationSettings::databaseUser(),
        QStringLiteral("PASSWORD=") + InstallationSettings::databasePassword(),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(localizerFileName());
    // A missing or unloadable file leaves the grids without this localizer, with nothing reported.
    if (!QFileInfo::exists(path))
        return;
    if (!cxLocalizer.loadFromFile(path))
        return;
    cxLocalizer.selectLanguage(1);
    cxLocalizer.setActive(true);
    tavro::widgets::GridLocalizer::setInstance(&cxLocalizer);
}

void TDataModule_Library::Database1AfterConnect(Database &database)
{
    // One query is reused for the three statements, run in order on the connection just made.
    Query query;
    query.setDatabaseName(database.databaseName());

    // Quoted, inner quotes doubled, so a password with any character reaches the role
    // check as it is.
    QString password = InstallationSettings::rolePassword();
    password.replace(u'"', QStringLiteral("\"\""));
    // For example, a password ab"c is sent as "ab""c".
    query.setSqlText(QStringLiteral("SET ROLE TAVRO_USER IDENTIFIED BY \"") + password + u'"');
    query.execSql();

    query.setSqlText(QStringLiteral("BEGIN TAVRO.SET_NLS_PARAMETERS; END;"));
    query.execSql();

    query.setSqlText(QStringLiteral("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;"));
    // The company comes from the connection's DEFAULT COMPANY parameter, 1 as stored; a value that
    // is not a whole number also gives 1.
    query.paramByName(QStringLiteral("empresa"))
        .setAsFloat(companyFromParameter(database.param(QStringLiteral("DEFAULT COMPANY"))));
    query.execSql();
}
