#pragma once

#include "lookup/LookupStatement.h"

#include <QDialog>
#include <QVariant>

#include <memory>

namespace Ui {
class TF_PesquisaGlobal2;
}

namespace tavro::db {
class DataSource;
class Query;
} // namespace tavro::db

// The lookup dialog nearly every code field opens: runs the caller's SELECT, lets the user
// narrow it with a search and order it by a column title, and returns one column of the
// row the user confirms. Created once when the module loads and reused by every call.
class TF_PesquisaGlobal2 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget *owner);
    ~TF_PesquisaGlobal2() override;

    // The value of column ResultField (from 1) of the confirmed row; Null on a cancel or
    // when the result has no rows. A statement the database rejects throws.
    QVariant Open(
        const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    tavro::db::Query *Query() const { return m_query; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);

    std::unique_ptr<Ui::TF_PesquisaGlobal2> m_ui;
    tavro::db::Query *m_query;
    tavro::db::DataSource *m_dataSource;
};
