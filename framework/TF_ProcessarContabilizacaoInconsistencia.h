#pragma once

#include "framework/TF_Single_Form5.h"

#include "platform/report/Report.h"

#include <memory>

namespace Ui {
class TF_ProcessarContabilizacaoInconsistencia;
}
namespace tavro::db {
class DataSource;
class Query;
} // namespace tavro::db
namespace tavro::framework {
class QueryRowSource;
}
namespace tavro::report {
class Label;
}
namespace tavro::widgets {
class CxGrid;
class CxGridDBTableView;
} // namespace tavro::widgets

// The inconsistencies the online accounting checks stored for the failed operation:
// listed in a grid and printed as a designed report. The error window creates it, shows
// it when there are rows, and empties the table afterwards.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *owner);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    void FormCreate() override;

    QToolButton *B_Imprime() const;
    tavro::widgets::CxGridDBTableView *cxGrid1DBTableView1() const;

    tavro::db::Query *Q_Inconsistencia = nullptr;
    tavro::db::DataSource *DS_Inconsistencia = nullptr;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The printed list, read through the pipeline over DS_Inconsistencia.
    tavro::report::Report Relatorio;
    std::unique_ptr<tavro::framework::QueryRowSource> Q_Relatorio;
    tavro::report::Label *pplbEmpresa = nullptr;
    tavro::report::Label *pplbPeriodo = nullptr;

private:
    void B_ImprimeClick();
    void RelatorioBeforePrint();
    void setUpGrid();
    void setUpRelatorio();

    std::unique_ptr<Ui::TF_ProcessarContabilizacaoInconsistencia> m_ui;
};
