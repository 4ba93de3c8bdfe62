#pragma once

#include "framework/TF_DetailGrid2.h"

namespace tavro::db {
class DataSource;
}

namespace Ui {
class TF_EmpresaDetalheSubstitutoTributario;
}

// "Detalhe Substituto Tributário": one registration of the company as tax substitute in a
// state (the state and its Inscrição Estadual), edited in the company record form's row of
// its tax substitute list, whose data source the controls are bound to.
class TF_EmpresaDetalheSubstitutoTributario : public TF_DetailGrid2
{
    Q_OBJECT

public:
    TF_EmpresaDetalheSubstitutoTributario(QWidget *owner, tavro::db::DataSource *source);
    ~TF_EmpresaDetalheSubstitutoTributario() override;

    // Where "validar_inscricao_estadual" is 1, a registration number the checker calls
    // invalid is refused: a message, the focus in DBEdit2, and a silent abort. The number
    // field's exit runs it, and so does the list's check before a row is stored.
    void verificaInscricaoEstadual();

protected:
    void FormShow() override;

private:
    // INSCRICAO_ESTADUAL, the substitute's state registration: verificaInscricaoEstadual.
    void DBEdit2Exit();

    std::unique_ptr<Ui::TF_EmpresaDetalheSubstitutoTributario> m_form;
};
