/*
 * Holds the module's stage, and the reason it ended, in one function-local static that every
 * export shares. The require functions throw tavro::Error when an export comes out of order. The
 * setters move the stage, and setSynced(false) falls back to Loaded.
 */
#include "module/entry/ModuleState.h"

#include "platform/core/Errors.h"

namespace ModuleState {

namespace {

struct State
{
    Stage stage = Stage::Unloaded;
    // requireLoaded reports this text until the load routine first succeeds.
    QString reason = QStringLiteral("a rotina de carga não foi executada.");
};

State &state()
{
    static State current;
    return current;
}

} // namespace

Stage stage()
{
    return state().stage;
}

void requireLoaded()
{
    if (state().stage == Stage::Unloaded)
        throw tavro::Error(QStringLiteral("O módulo não está carregado: ") + state().reason);
}

void requireSynced()
{
    requireLoaded();
    if (state().stage != Stage::Synced) {
        throw tavro::Error(QStringLiteral("O módulo ainda não recebeu a sessão do banco de "
                                          "dados: chame DBSync, com sucesso, antes de "
                                          "ex_empresa."));
    }
}

void setLoaded()
{
    state().stage = Stage::Loaded;
}

void setSynced(bool synced)
{
    state().stage = synced ? Stage::Synced : Stage::Loaded;
}

void setUnloaded(const QString &reason)
{
    state().stage = Stage::Unloaded;
    state().reason = reason;
}

} // namespace ModuleState
