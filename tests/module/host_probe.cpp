// A host of the built module in a process of its own: loads libempresa.so by file name and
// runs the steps given as arguments, printing one line per step, "step<TAB>LastError()",
// then ends as a host ends (its application object, if any, destroyed on the way out).
//
//   host_probe <application> <step>...
//   application: qapplication | qguiapplication | qcoreapplication | none
//   steps: load, load-off-thread, close (dlclose), sync, sync-null, open (non-modal
//          ex_empresa), open-modal (closed by the user at once), exit (LibExit), hand-over (writes LANGUAGE=3 for DBSync),
//          rows (hand-over rows left in the session), host (what the host sees of its own
//          state: date format, Qt's "&Yes", application class, widgets, visible windows)

#include "hostapi/tavro_session.h"
#include "platform/db/Formats.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <thread>

namespace {

class Probe
{
public:
    explicit Probe(const QString &folder)
        : m_folder(folder)
    {}
    ~Probe()
    {
        if (m_session)
            tavro_session_close(m_session);
    }

    bool openSession()
    {
        tavro::suite::install();
        tavro::suite::createDemoDatabase(m_folder);
        m_session = tavro_session_open(m_folder.toUtf8().constData());
        if (!m_session)
            std::fprintf(stderr, "no session: %s\n", tavro_last_error());
        return m_session;
    }

    QString run(const QString &step)
    {
        if (step == u"load")
            return load();
        if (step == u"load-off-thread") {
            QString result;
            std::thread([&] { result = load(); }).join();
            return result;
        }
        if (step == u"close") {
            dlclose(m_module);
            m_module = nullptr;
            return {};
        }
        if (step == u"host")
            return hostState();
        if (step == u"rows")
            return QString::number(handOverRows());
        if (step == u"hand-over") {
            const char *row[] = {"*BDE*LANGUAGE", "3", "1"};
            tavro_session_execute(m_session,
                                  "insert into tavro.tavro_session (name, c_value, n_value) "
                                  "values (:1, :2, :3)",
                                  row,
                                  3);
            return QString::fromUtf8(tavro_last_error());
        }
        if (!m_module)
            return QStringLiteral("(module not open)");
        if (step == u"sync")
            m_dbSync(nullptr, tavro_session_handle(m_session), nullptr);
        else if (step == u"sync-null")
            m_dbSync(nullptr, nullptr, nullptr);
        else if (step == u"open")
            m_exEmpresa(nullptr, 0);
        else if (step == u"open-modal")
            openModal();
        else if (step == u"exit")
            m_libExit();
        else
            return QStringLiteral("(unknown step)");
        return QString::fromUtf8(m_lastError());
    }

private:
    QString load()
    {
        const QByteArray path = qgetenv("TAVRO_BIN_DIR") + "/libempresa.so";
        m_module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_module)
            return QString::fromUtf8(dlerror());
        *reinterpret_cast<void **>(&m_dbSync) = dlsym(m_module, "DBSync");
        *reinterpret_cast<void **>(&m_exEmpresa) = dlsym(m_module, "ex_empresa");
        *reinterpret_cast<void **>(&m_libExit) = dlsym(m_module, "LibExit");
        *reinterpret_cast<void **>(&m_lastError) = dlsym(m_module, "LastError");
        return QString::fromUtf8(m_lastError());
    }

    // The user closes the modal window as soon as it shows.
    void openModal()
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(10);
        m_exEmpresa(nullptr, 1);
    }

    static QString hostState()
    {
        QCoreApplication *app = QCoreApplication::instance();
        int widgets = 0;
        int visible = 0;
        if (qobject_cast<QApplication *>(app)) {
            const QWidgetList all = QApplication::allWidgets();
            widgets = int(all.size());
            for (QWidget *widget : QApplication::topLevelWidgets())
                visible += widget->isVisible() ? 1 : 0;
        }
        return QStringLiteral("%1 %2 %3 widgets=%4 visible=%5")
            .arg(tavro::db::formatSettings().shortDateFormat,
                 QCoreApplication::translate("QPlatformTheme", "&Yes"),
                 app ? QString::fromLatin1(app->metaObject()->className()) : QStringLiteral("none"))
            .arg(widgets)
            .arg(visible);
    }

    int handOverRows() const
    {
        auto reader = tavro::suite::openDatabase(m_folder);
        // Another session sees no hand-over rows through the view: the table behind it
        // holds every session's.
        auto statement = reader->prepare(QStringLiteral(
            "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION_ROW WHERE NAME LIKE '*BDE*%'"));
        statement->step();
        return int(statement->value(0).toLongLong());
    }

    QString m_folder;
    TavroSession *m_session = nullptr;
    void *m_module = nullptr;
    void (*m_dbSync)(void *, void *, void *) = nullptr;
    void (*m_exEmpresa)(void *, int) = nullptr;
    void (*m_libExit)() = nullptr;
    const char *(*m_lastError)() = nullptr;
};

int runSteps(int argc, char **argv, const QString &folder)
{
    Probe probe(folder);
    if (!probe.openSession())
        return 2;
    // A host that keeps its own date format in the shared data library.
    tavro::db::formatSettings().shortDateFormat = QStringLiteral("yyyy-mm-dd");
    for (int i = 2; i < argc; ++i) {
        const QString step = QString::fromUtf8(argv[i]);
        const QString result = probe.run(step);
        std::printf("%s\t%s\n", argv[i], qPrintable(result));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QByteArray kind = argv[1];
    QTemporaryDir dir;
    const QString folder = dir.path();
    std::unique_ptr<QCoreApplication> app;
    if (kind == "qapplication")
        app = std::make_unique<QApplication>(argc, argv);
    else if (kind == "qguiapplication")
        app = std::make_unique<QGuiApplication>(argc, argv);
    else if (kind == "qcoreapplication")
        app = std::make_unique<QCoreApplication>(argc, argv);
    else if (kind != "none")
        return 2;
    return runSteps(argc, argv, folder);
}
