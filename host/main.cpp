// tavro-host: plays the suite's host application. It opens the database session, sets
// its current company and user, writes the hand-over rows, loads the module by file
// name and calls DBSync, ex_empresa and LibExit.

#include "host/DatabaseSummary.h"
#include "host/FiscalServiceDemo.h"
#include "host/HostOptions.h"
#include "host/ModuleLoader.h"

#include "hostapi/tavro_session.h"
#include "platform/core/Settings.h"
#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/ui/LastWindowQuit.h"
#include "platform/ui/MessageService.h"
#include "suite/DatabaseFolder.h"
#include "suite/LargeDemo.h"
#include "suite/ServerSuite.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// --list only reads the database, so it needs no display and runs before one is looked for.
bool listOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--list") == 0)
            return true;
    }
    return false;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
           || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The demo needs a mail-password key; a new installation gets a random one, kept in
// the user's settings file (readable by its owner only), never in the code.
void ensureMailKey()
{
    using tavro::Settings;
    if (!Settings::value(QStringLiteral("TAVRO_MAIL_KEY"), QStringLiteral("sendmail/key")).isEmpty())
        return;
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), 8);
    Settings::setValue(QStringLiteral("sendmail/key"), QString::fromLatin1(key.toHex()));
}

void execute(TavroSession *session, const char *sql, std::initializer_list<QByteArray> values)
{
    std::vector<const char *> params;
    for (const QByteArray &value : values)
        params.push_back(value.constData());
    if (tavro_session_execute(session, sql, params.data(), int(params.size())) != 0)
        throw std::runtime_error(tavro_last_error());
}

void writeHandOverRows(TavroSession *session, const HostOptions &options, const QString &location)
{
    const QList<QPair<QString, QString>> params{
        {QStringLiteral("SERVER NAME"), tavro::suite::shownLocation(location)},
        {QStringLiteral("USER NAME"), options.user},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(options.company)},
        {QStringLiteral("LANGUAGE"), QString::number(options.language)},
    };
    int order = 0;
    for (const auto &[name, value] : params) {
        execute(session,
                "insert into tavro.tavro_session (name, c_value, n_value) values (:1, :2, :3)",
                {(QStringLiteral("*BDE*") + name).toUtf8(),
                 value.toUtf8(),
                 QByteArray::number(++order)});
    }
}

// Brings the database to a real installation's size, a line per table as it is done
// and the totals at the end: the work takes seconds and must not look like a hang.
void addLargeDemo(const QString &location)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const auto seconds = [&brazil](qint64 milliseconds) {
        return brazil.toString(milliseconds / 1000.0, 'f', 1) + QStringLiteral(" s");
    };
    err() << "Banco de tamanho real: completando as tabelas (alguns segundos)..." << Qt::endl;
    qlonglong added = 0;
    qint64 elapsed = 0;
    const auto progress = [&](const tavro::suite::LargeDemoStep &step) {
        added += step.after - step.before;
        elapsed += step.milliseconds;
        err() << "  " << step.table << ": " << brazil.toString(step.before) << " -> "
              << brazil.toString(step.after) << " linhas (+"
              << brazil.toString(step.after - step.before) << ") em " << seconds(step.milliseconds)
              << Qt::endl;
    };
    if (tavro::suite::isServerLocation(location))
        tavro::suite::addServerLargeDemoData(*tavro::suite::openServerDatabase(location),
                                             {},
                                             progress);
    else
        tavro::suite::addLargeDemoData(*tavro::suite::openDatabase(location), {}, progress);
    err() << "Banco de tamanho real: " << brazil.toString(added) << " linhas acrescentadas em "
          << seconds(elapsed) << Qt::endl;
}

// The database folder or server URI the options name, the demonstration database made there
// on first use.
QString databaseLocation(const HostOptions &options)
{
    tavro::suite::install();
    QString location = options.database;
    if (location.isEmpty())
        location = tavro::Settings::value(QStringLiteral("TAVRO_DATABASE"),
                                          QStringLiteral("database/location"),
                                          tavro::suite::defaultDemoLocation());
    if (tavro::suite::createDemoDatabase(location))
        err() << "Banco de demonstração criado em " << tavro::suite::shownLocation(location)
              << Qt::endl;
    if (options.largeDemo)
        addLargeDemo(location);
    return location;
}

int list(const HostOptions &options)
{
    const QString location = databaseLocation(options);
    QTextStream(stdout) << describeDatabase(location) << Qt::flush;
    return 0;
}

// The demo's fiscal web service, answering from this process's event loop while the
// module's window is open.
std::unique_ptr<FiscalServiceDemo> startFiscalServiceDemo()
{
    using tavro::Settings;
    ensureFiscalServiceCredentials();
    // The module's own default path, when the installation names none.
    auto service = std::make_unique<FiscalServiceDemo>(
        Settings::value(QStringLiteral("TAVRO_FISCAL_WS_PATH"),
                        QStringLiteral("fiscal_ws/path"),
                        QStringLiteral("/datasnap/rest/TServicoFiscal/BeneficioICMS/")),
        Settings::value(QStringLiteral("TAVRO_FISCAL_WS_USER"), QStringLiteral("fiscal_ws/user")),
        Settings::value(QStringLiteral("TAVRO_FISCAL_WS_PASSWORD"),
                        QStringLiteral("fiscal_ws/password")));
    if (!service->listen())
        throw std::runtime_error(
            ("serviço fiscal de demonstração: " + service->server().errorString()).toStdString());
    err() << "Serviço fiscal de demonstração em " << service->server().baseUrl()
          << " (usuário e senha: fiscal_ws/user e fiscal_ws/password em " << Settings::filePath()
          << ")" << Qt::endl;
    return service;
}

int run(const HostOptions &options)
{
    const QString location = databaseLocation(options);
    ensureMailKey();
    std::unique_ptr<FiscalServiceDemo> fiscalService;
    if (options.fiscalServiceDemo)
        fiscalService = startFiscalServiceDemo();

    TavroSession *session = tavro_session_open(location.toUtf8().constData());
    if (!session)
        throw std::runtime_error(tavro_last_error());
    struct Close
    {
        TavroSession *session;
        ~Close() { tavro_session_close(session); }
    } close{session};

    execute(session,
            "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:1); END;",
            {QByteArray::number(options.company)});
    execute(session, "BEGIN TAVRO.PKG_TAVRO.SET_USUARIO(:1); END;", {options.user.toUtf8()});
    if (tavro::suite::isWritable(location))
        writeHandOverRows(session, options, location);
    else
        err() << "A pasta " << location << " não permite gravação: o banco abre somente para "
              << "consulta, no idioma e empresa padrão do módulo." << Qt::endl;

    ModuleLoader module(options.module);
    module.dbSync(tavro_session_handle(session));
    if (options.modal) {
        module.exEmpresa(true);
    } else {
        // The module's windows have an owner window of its own, which Qt's quit on the
        // last window closed does not count: the host watches them itself.
        tavro::ui::LastWindowQuit quitWithLastWindow;
        module.exEmpresa(false);
        if (tavro::ui::LastWindowQuit::anyWindowShown())
            QApplication::exec();
    }
    module.libExit();
    return 0;
}

// A user who started the host from a menu sees no standard error: with a screen to show
// it on, the failure is shown in a message box as well.
bool showsWindows()
{
    const QString platform = QGuiApplication::platformName();
    return qobject_cast<QApplication *>(QCoreApplication::instance())
           && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

template<typename Fn>
int reportingErrors(Fn &&fn)
{
    try {
        return fn();
    } catch (const std::exception &error) {
        const QString message = QString::fromUtf8(error.what());
        err() << "tavro-host: " << message << Qt::endl;
        if (showsWindows())
            tavro::ui::MessageService::error(message);
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (listOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("Tavro"));
        return reportingErrors([&] { return list(parseHostOptions(app.arguments())); });
    }
    if (!hasDisplay()) {
        std::fputs("tavro-host: não há display gráfico (DISPLAY não definido).\n"
                   "Execute sob um servidor X virtual, por exemplo:\n"
                   "  xvfb-run -a build/bin/tavro-host\n"
                   "ou, sem janela alguma: QT_QPA_PLATFORM=offscreen build/bin/tavro-host\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tavro"));
    return reportingErrors([&] { return run(parseHostOptions(app.arguments())); });
}
