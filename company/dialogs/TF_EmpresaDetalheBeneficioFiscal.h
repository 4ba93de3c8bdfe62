#pragma once

#include "framework/TFilter5.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>

#include <chrono>
#include <memory>

class QProgressBar;

namespace Ui {
class TF_EmpresaDetalheBeneficioFiscal;
}

namespace tavro::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace tavro::db

namespace tavro::widgets {
class CxGridDBBandedTableView;
}

struct BeneficiosFiscaisWS;

// "Códigos Benefício Fiscal Divergentes": refreshes the cache of the fiscal web service's
// benefit codes for the company's state, lists the tax situations whose code the company
// lacks ("Incluir") or holds expired ("Atualizar"), and writes the codes the user
// suggests and marks. The opener sets codigo_empresa before showing it modally.
//
// The cache is replaced only by a complete, checked answer, in one transaction; a failed
// call or a faulty answer leaves it as it was. The refresh runs once per opening, at the
// first activation: boxes and lookups that re-activate the dialog fetch nothing.
class TF_EmpresaDetalheBeneficioFiscal : public TFilter5
{
    Q_OBJECT

public:
    explicit TF_EmpresaDetalheBeneficioFiscal(QWidget *owner);
    ~TF_EmpresaDetalheBeneficioFiscal() override;

    void FormCreate() override;

    double codigo_empresa = 0;

    // How long the web service may take to answer (30 s).
    void setTempoLimiteServico(std::chrono::milliseconds tempo) { m_tempoLimite = tempo; }

    tavro::db::Query *q_Empresa = nullptr;
    tavro::db::Query *Q_BeneficioFiscal_Divergente = nullptr;
    tavro::db::Query *Q_BeneficioFiscal_WS = nullptr;
    tavro::db::UpdateSql *usq_BeneficioFiscal_WS = nullptr;
    tavro::db::DataSource *ds_Empresa = nullptr;
    tavro::db::DataSource *ds_BeneficioFiscal_Divergente = nullptr;

    QToolButton *btnAtualizar() const;
    tavro::widgets::CxGridDBBandedTableView *grdBeneficioFiscalDivergenteDBBandedTB() const;
    QProgressBar *ProgressBar1() const;

    // The text colour of a cell not selected: red on an expired row.
    QColor grdBeneficioFiscalDivergenteDBBandedTBCustomDrawCell(int row);
    // The button of the suggested-code cell, pressed in the grid.
    void grdBeneficioFiscalDivergenteDBBandedTBCodigoSugeridoPropertiesButtonClick();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void SpeedButton1Click() override;

private:
    void setUpQueries();
    void setUpGrid();

    void FormActivate();
    // Whether the dialog may close: asks while rows remain.
    bool FormClose();
    void btnAtualizarClick();
    void Q_BeneficioFiscal_DivergenteBeforePost();

    void AtualizaBeneficiosWS();
    void BuscaBeneficiosWS(QByteArray &Resposta, QString &SituacaoWS);
    void CarregaBeneficiosJson(const QByteArray &Resposta);
    void gravaBeneficiosWS(const BeneficiosFiscaisWS &lidos);
    void AbreDivergencias();
    void AplicaCorrecao();
    // Every marked row may be written; false after the row's message.
    bool verificaMarcadas();
    // The current "Atualizar" row's new operation keeps the benefit rule; false after the
    // rule's message.
    bool atualizacaoPermitida();
    void gravaMarcadas();
    void MarcaDivergencias(QChar modo);
    QString PesquisaCodigoSugerido();
    QString OperacaoBeneficio(const QString &codigo);
    struct Atualizacao
    {
        QDateTime data;
        int quantidade = 0;
    };
    Atualizacao UltimaAtualizacaoWS();
    void LimpaBeneficiosWS();

    QString ufEmpresa() const;
    QString cstAtual() const;

    std::unique_ptr<Ui::TF_EmpresaDetalheBeneficioFiscal> m_ui;
    std::chrono::milliseconds m_tempoLimite{30000};
    bool m_atualizarAoAtivar = false;
    bool m_fechando = false;
};
