#pragma once

// The module-wide references to the shared objects: one of each per loaded module,
// each a plain reference to an object the module's application object owns.

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
class TF_Erro;
class TDataModule_Library;
class TF_Empresa;
class TF_EmpresaDetalhe;

extern TF_PesquisaGlobal *F_PesquisaGlobal;
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
extern TF_Erro *F_Erro;
extern TDataModule_Library *DataModule_Library;
extern TF_Empresa *F_Empresa;
extern TF_EmpresaDetalhe *F_EmpresaDetalhe;
