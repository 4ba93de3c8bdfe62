#pragma once

#include "lookup/LookupStatement.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace Ui {
class TF_PesquisaGlobal5Report;
}

namespace tavro::db {
class DataSource;
class Field;
class Query;
class UpdateSql;
} // namespace tavro::db

class ReportRowDelegate;

// What the caller of the report lookup fills before Open.
struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField;         // from 1 over the data columns
    QVariant DefaultField;        // from 1
    QVariant DefaultOperator;     // from 1: "Iniciado", "Finalizado", "Contendo", ...
    QString nomeCampoAtivo;       // the column telling active (1) from inactive (0) rows
    pgStyle Style = pgWordSearch; // this dialog always searches
    bool utilizaMultiplasSelecao = false;
};

// The lookup dialog of the report filters: the caller fills parametrosPesquisa, the user may
// tick several rows, and a result with an active column gets a filter for active and
// inactive rows. The grid shows at most nine data columns.
class TF_PesquisaGlobal5Report : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget *owner);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;
    void InicializaParametros();

    // The chosen rows' ResultField as texts; nothing when the user cancels. A failure goes
    // to the message window and what was collected until then is returned.
    std::optional<QStringList> Open();

    tavro::db::Query *Query() const { return m_query; }
    ReportRowDelegate *rowDelegate() const { return m_delegate; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontaConsulta();
    void B_LocalizaClick();
    void Word_SearchChange();
    void GridDblClick();
    void B_OKClick();
    void B_CancelaClick();
    // Walks every row setting SEL to what mark says from its current value.
    void marcaTodos(int (*mark)(qint64 current));
    tavro::db::Field *campoSelecao() const;
    bool linhaInativa(int row) const;
    // Adds the chosen rows to chosen, one by one.
    void resultado(QStringList &chosen) const;
    tavro::db::Field *campoResultado(int index) const;
    QStringList statementLines() const;
    void ajustaColunas(bool multiplas);

    std::unique_ptr<Ui::TF_PesquisaGlobal5Report> m_ui;
    tavro::db::Query *m_query;
    tavro::db::UpdateSql *m_updateSql;
    tavro::db::DataSource *m_dataSource;
    ReportRowDelegate *m_delegate;
};
