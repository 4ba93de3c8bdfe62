#pragma once

#include "framework/TF_DetailGrid2.h"

namespace tavro::db {
class DataSource;
}

namespace Ui {
class TF_EmpresaDetalheBeneficioFiscalICMS;
}

// "Detalhe Benefício Fiscal ICMS": one fiscal benefit of the company, a benefit code tied
// to an ICMS tax situation (CST) and to the operations it applies to, edited in the company
// record form's row of its benefit list, whose data source the controls are bound to.
class TF_EmpresaDetalheBeneficioFiscalICMS : public TF_DetailGrid2
{
    Q_OBJECT

public:
    TF_EmpresaDetalheBeneficioFiscalICMS(QWidget *owner, tavro::db::DataSource *source);
    ~TF_EmpresaDetalheBeneficioFiscalICMS() override;

    // A benefit needs its CST: without one, a warning, the focus in edtCSTICMS and a silent
    // abort. The list's check before a row is stored runs it.
    void verificaCST();

protected:
    void FormShow() override;

private:
    void edtCSTICMSExit();
    void RG_OperacaoClick(int index);

    std::unique_ptr<Ui::TF_EmpresaDetalheBeneficioFiscalICMS> m_form;
};
