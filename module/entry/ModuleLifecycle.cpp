#include "module/entry/ModuleLifecycle.h"

#include "module/core/DataRoutines.h"
#include "module/core/DesignFonts.h"
#include "module/core/Globals.h"
#include "module/core/ModuleApplication.h"
#include "module/core/SessionParameters.h"
#include "module/core/TDataModule_Library.h"
#include "module/entry/ModuleState.h"
#include "module/error/TF_Erro.h"

#include "company/TF_Empresa.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/core/BoundaryGuard.h"
#include "platform/core/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Formats.h"
#include "platform/db/Session.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/CancelWindow.h"
#include "suite/SuiteDatabase.h"

#include <QCoreApplication>

namespace {

// Frees a shared object, emptying its reference first.
template<typename T>
void release(T *&reference)
{
    T *object = reference;
    reference = nullptr;
    delete object;
}

// The server's time for the modal window's check. A failure goes back to the host as the
// export's error, which no user reads: the message window tells the user as well.
QDateTime serverTimeForCheck()
{
    try {
        return GetDataServidor();
    } catch (...) {
        tavro::ui::reportException(std::current_exception());
        throw;
    }
}

// From now on a statement of the host's session that runs long offers the user to cancel
// it. The watch belongs to the data module, and goes with it.
void watchLongStatements(void *handle)
{
    delete DataModule_Library->findChild<tavro::widgets::CancelWindow *>();
    const tavro::db::Session *session = tavro::db::Session::fromHandle(handle);
    if (session && session->connection)
        new tavro::widgets::CancelWindow(session->connection,
                                         ModuleApplication::instance().owner(),
                                         DataModule_Library);
}

// The shared objects, in the order LibExit frees them; the exception hook goes with them.
void releaseSharedObjects()
{
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    release(F_Erro);
    release(DataModule_Library);
    tavro::ui::setExceptionSink({});
}

void hostApplicationGoing();

// Gives the host back what the module changed. While a window of the module is still open
// its owner stays, and with it the watch on the host's application, which ends the
// windows while Qt is still there.
void endModule()
{
    releaseSharedObjects();
    qRemovePostRoutine(hostApplicationGoing);
    if (!ModuleApplication::instance().end())
        qAddPostRoutine(hostApplicationGoing);
}

// The host's application is being destroyed, LibExit called or not: what the module still
// holds goes now, while Qt and the objects it uses are alive, and not at static destruction.
void hostApplicationGoing()
{
    releaseSharedObjects();
    ModuleApplication::instance().applicationGoing();
    if (ModuleState::stage() != ModuleState::Stage::Unloaded)
        ModuleState::setUnloaded(QStringLiteral("a aplicação do host foi encerrada."));
}

} // namespace

void ModuleLoad()
{
    // A load never ended by LibExit (the host unloaded the library without it) ends
    // first, windows included: this load starts afresh.
    if (ModuleState::stage() != ModuleState::Stage::Unloaded) {
        releaseSharedObjects();
        ModuleApplication::instance().destroyWindows();
        endModule();
    }
    try {
        ModuleApplication::instance().begin();
        qRemovePostRoutine(hostApplicationGoing);
        qAddPostRoutine(hostApplicationGoing);
        QWidget *owner = ModuleApplication::instance().owner();
        F_PesquisaGlobal = new TF_PesquisaGlobal(owner);
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(owner);
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(owner);
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(owner);
        F_Erro = new TF_Erro(owner);
        DataModule_Library = new TDataModule_Library(owner, tavro::suite::defaultDemoLocation());
        tavro::db::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
        SubstituiFontesProjeto();
    } catch (...) {
        const QString reason = tavro::errorText(std::current_exception());
        endModule();
        ModuleState::setUnloaded(QStringLiteral("a rotina de carga falhou: ") + reason);
        throw;
    }
    ModuleState::setLoaded();
}

void ModuleDBSync(void *handle)
{
    ModuleState::requireLoaded();
    // Without a handle the connection would open a session of its own, and the hand-over
    // rows of another session would be read and deleted.
    if (!handle) {
        throw tavro::Error(QStringLiteral("DBSync recebeu um handle de sessão nulo: informe a "
                                          "sessão aberta do banco de dados."));
    }
    // Until this call ends well, the connection is in no state to open windows on.
    ModuleState::setSynced(false);
    ModuleApplication::instance().createHandle();
    tavro::ui::setExceptionSink([](const QString &message) {
        if (F_Erro)
            F_Erro->Translate(nullptr, message);
    });
    tavro::db::Database *database = DataModule_Library->Database1;
    database->closeDataSets();
    database->close();
    database->setHandle(handle);
    const QString params = ImportaParametrosSessao();
    database->setHandle(nullptr);
    database->setParamsText(params);
    database->setHandle(handle);
    watchLongStatements(handle);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        languageFromParameter(database->param(QStringLiteral("LANGUAGE"))));
    ModuleState::setSynced(true);
}

void ModuleExEmpresa(bool modal)
{
    ModuleState::requireSynced();
    auto *form = new TF_Empresa(ModuleApplication::instance().owner());
    try {
        form->FormCreate();
    } catch (...) {
        delete form;
        throw;
    }
    if (!modal) {
        form->show();
        return;
    }
    struct Destroy
    {
        TF_Empresa *form;
        ~Destroy() { delete form; }
    } destroy{form};
    const QDateTime server = serverTimeForCheck();
    const QDateTime local = ModuleApplication::localNow();
    constexpr qint64 threeHours = 3 * 60 * 60;
    if (server.addSecs(-threeHours) > local || server.addSecs(threeHours) < local) {
        tavro::ui::MessageService::warning(
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    form->exec();
}

void ModuleLibExit()
{
    ModuleState::requireLoaded();
    endModule();
    ModuleState::setUnloaded(QStringLiteral("LibExit já o encerrou."));
}
