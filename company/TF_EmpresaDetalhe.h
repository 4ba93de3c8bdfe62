#pragma once

#include "framework/TF_DetailGrid2.h"

namespace tavro::db {
class DataSource;
}

namespace Ui {
class TF_EmpresaDetalhe;
}

// The company record form "Detalhes da Empresa": its controls edit the list's current
// company row in place, through the list's data source.
class TF_EmpresaDetalhe : public TF_DetailGrid2
{
    Q_OBJECT

public:
    explicit TF_EmpresaDetalhe(QWidget *owner);
    ~TF_EmpresaDetalhe() override;

    // Binds every data-aware control of the form to the company data source.
    void setCompanySource(tavro::db::DataSource *source);

protected:
    // The code of a company already stored is not edited: the modify statement never
    // writes it, so a changed code would be silently lost.
    void FormShow() override;

private:
    std::unique_ptr<Ui::TF_EmpresaDetalhe> m_detail;
};
