#pragma once

#include "tests/framework/ItemTable.h"

#include "company/TF_Empresa.h"
#include "module/core/Globals.h"
#include "platform/db/Query.h"

#include <memory>

// The suite's demo database handed to the module, and the company list made as the
// module's entry point makes it, with its record form.
struct EmpresaFixture
{
    EmpresaFixture()
    {
        db.setUser(QStringLiteral("ADMIN"));
        list = std::make_unique<TF_Empresa>(nullptr);
        list->FormCreate();
    }

    tavro::db::Query &empresa() { return *list->Q_Empresa; }
    TF_EmpresaDetalhe *recordForm() const { return list->F_EmpresaDetalhe(); }

    ItemDatabase db;
    std::unique_ptr<TF_Empresa> list;
};
