#pragma once

#include <QString>

// Where the module stands in the order its host must follow: loaded by the load routine,
// synchronised by a successful DBSync, ended by LibExit (or never loaded, when the load
// routine failed). An export called out of that order fails with an error that says why.
namespace ModuleState {

enum class Stage { Unloaded, Loaded, Synced };

Stage stage();

// Throw the host's error when the module is not loaded, or not synchronised yet.
void requireLoaded();
void requireSynced();

void setLoaded();
void setSynced(bool synced);
// The module ends; reason completes "O módulo não está carregado: ".
void setUnloaded(const QString &reason);

} // namespace ModuleState
