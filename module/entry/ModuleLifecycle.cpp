#include "module/entry/ModuleLifecycle.h"

#include "module/DataRoutines.h"
#include "module/Globals.h"
#include "module/ModuleApplication.h"
#include "module/SessionParameters.h"
#include "module/TDataModule_Library.h"
#include "module/error/TF_Erro.h"

#include "company/TF_Empresa.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/Database.h"
#include "platform/db/Formats.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"

namespace {

// Frees a shared object, emptying its reference first.
template <typename T>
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

} // namespace

void ModuleLoad()
{
    ModuleApplication::ensureQtApplication();
    QWidget *owner = ModuleApplication::instance().owner();
    F_PesquisaGlobal = new TF_PesquisaGlobal(owner);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(owner);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(owner);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(owner);
    F_Erro = new TF_Erro(owner);
    DataModule_Library = new TDataModule_Library(owner);
    tavro::db::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void ModuleDBSync(void *handle)
{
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
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        languageFromParameter(database->param(QStringLiteral("LANGUAGE"))));
}

void ModuleExEmpresa(bool modal)
{
    auto *form = new TF_Empresa(ModuleApplication::instance().owner());
    F_Empresa = form;
    try {
        form->FormCreate();
    } catch (...) {
        F_Empresa = nullptr;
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
        ~Destroy()
        {
            if (F_Empresa == form)
                F_Empresa = nullptr;
            delete form;
        }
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
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    release(F_Erro);
    release(DataModule_Library);
    tavro::ui::setExceptionSink({});
}
