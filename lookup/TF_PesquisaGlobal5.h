#pragma once

#include "lookup/LookupStatement.h"

#include <QDialog>
#include <QVariant>

#include <memory>

namespace Ui {
class TF_PesquisaGlobal5;
}

namespace tavro::db {
class DataSource;
class Query;
} // namespace tavro::db

// The lookup dialog of the fiscal benefit table: the same search and ordering as
// TF_PesquisaGlobal2, with a first order of the caller's choice, the row address (ROWID)
// kept out of sight, the search button on the tool bar and a search that finds one row
// confirming it at once.
class TF_PesquisaGlobal5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget *owner);
    ~TF_PesquisaGlobal5() override;

    // As TF_PesquisaGlobal2::Open; a non-empty OrderField orders the first result by that
    // column. DefaultOperator counts in this dialog's list, where 3 is "Contendo".
    QVariant Open(const QString &SQL,
                  int ResultField,
                  int DefaultField,
                  int DefaultOperator,
                  pgStyle Style,
                  const QString &OrderField = {});

    tavro::db::Query *Query() const { return m_query; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void Word_SearchChange();
    // Opens the statement and keeps the row address out of the grid.
    void abre();

    std::unique_ptr<Ui::TF_PesquisaGlobal5> m_ui;
    tavro::db::Query *m_query;
    tavro::db::DataSource *m_dataSource;
    pgStyle m_style = pgWordSearch;
};
