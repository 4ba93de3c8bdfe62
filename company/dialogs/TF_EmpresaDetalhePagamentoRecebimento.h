#pragma once

#include "framework/TFilter.h"

#include <memory>

class QLineEdit;

namespace tavro::db {
class DataSource;
}

namespace Ui {
class TF_EmpresaDetalhePagamentoRecebimento;
}

// "Pagamentos/Recebimentos": the company's two surcharge and two discount accounts for
// payments and for receipts, edited in place in the company row of the data source it is
// bound to. Each account is an account number of the chart, typed or picked, with its
// description beside it; the dialog is left only when every account filled in exists and
// is active. It writes nothing itself: the values are stored with the company.
class TF_EmpresaDetalhePagamentoRecebimento : public TFilter
{
    Q_OBJECT

public:
    explicit TF_EmpresaDetalhePagamentoRecebimento(QWidget *owner);
    ~TF_EmpresaDetalhePagamentoRecebimento() override;

    // Binds every data-aware control to the company data source.
    void setCompanySource(tavro::db::DataSource *source);

    // Checks the accounts typed, from the last row up: the first one missing from the
    // chart or without an active account shows its message, takes the focus and aborts.
    void ValidaContas();

protected:
    void FormShow();
    // Whether the dialog may close: false only when an account is refused.
    bool FormClose();

    void showEvent(QShowEvent *event) override;
    // Every way out (the button, the window's close button, Esc) comes through here.
    void reject() override;

private:
    // The code edits, in the order they were created (payments first).
    QList<QLineEdit *> codeEdits() const;

    std::unique_ptr<Ui::TF_EmpresaDetalhePagamentoRecebimento> m_form;
};
