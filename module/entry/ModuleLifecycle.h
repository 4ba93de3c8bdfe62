#pragma once

// What the module's exports do; the exported C functions only call these and keep
// exceptions from crossing into the host.

// The load routine: creates the shared dialogs, the error window and the data module,
// hidden and owned by the module's application object, and sets the date format.
void ModuleLoad();
void ModuleDBSync(void *handle);
void ModuleExEmpresa(bool modal);
void ModuleLibExit();
