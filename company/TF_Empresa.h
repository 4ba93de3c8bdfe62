#pragma once

#include "framework/TF_EntryGrid2.h"

namespace tavro::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace tavro::db

class TF_EmpresaDetalhe;

// The company list that the module's entry point opens: every company in a read-only
// grid, with the one company data set that the record form edits in place. The list owns
// the life of a company row: the defaults of a new row, the display formats, the
// decryption of the two stored mailbox passwords on entering edit, and deletion. Each list
// owns its record form and hands it what it needs, so two lists open side by side never
// share a form or a row.
class TF_Empresa : public TF_EntryGrid2
{
    Q_OBJECT

public:
    explicit TF_Empresa(QWidget *owner);
    ~TF_Empresa() override;

    void FormCreate() override;

    // Whether the account with this number is active, of the last level, and belongs to
    // the current row's company or to a company that has it among its branches.
    bool ContaContabilAtiva(double conta);

    // The record form that edits this list's companies. It belongs to the list from its
    // creation, but is made only once the list has painted its first rows (it is by far
    // the larger of the two) or when something asks for it first. Its controls, waiting
    // while it is hidden, show the list's current company once it is handed out.
    TF_EmpresaDetalhe *F_EmpresaDetalhe();

    tavro::db::Query *Q_Empresa = nullptr;
    tavro::db::DataSource *DS_Empresa = nullptr;
    tavro::db::UpdateSql *Upd_Empresa = nullptr;
    tavro::db::Query *Q_ValidaConta = nullptr;
    tavro::widgets::DBGrid *DBGrid1 = nullptr;
    // Read from the configuration at each show; 1 means on, a missing value off.
    int plano_contas_unificado = 0;
    int utiliza_fundersul = 0;

protected:
    void FormShow() override;
    void FormDestroy() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;

private:
    void Q_EmpresaAfterOpen();
    void Q_EmpresaAfterInsert();
    void Q_EmpresaAfterEdit();
    // The save rules (EmpresaSaveRules): a row that breaks one is not posted.
    void Q_EmpresaBeforePost();

    bool eventFilter(QObject *watched, QEvent *event) override;

    TF_EmpresaDetalhe *m_detalhe = nullptr;
    bool m_detalheScheduled = false;
};
