#pragma once

#include <QDialog>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace Ui {
class TF_PesquisaGlobal;
}

namespace tavro::db {
class DataSource;
class Query;
} // namespace tavro::db

// The oldest lookup dialog. The caller prepares Query (a statement with the parameter
// WordSearch), ResultField and WordSearch, then calls Open; the search fills the parameter
// and a column title orders the rows, ascending and descending by turns.
class TF_PesquisaGlobal : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget *owner);
    ~TF_PesquisaGlobal() override;

    tavro::db::Query *Query() const { return m_query; }
    // The column (from 1) whose value Open returns.
    int ResultField = 1;
    // Whether the user searches through the parameter WordSearch.
    bool WordSearch = false;
    // Every column of the row last confirmed.
    QVariantList Results;

    // The value of column ResultField of the confirmed row; Null on a cancel or when the
    // result has no rows.
    QVariant Open();
    // Column index (from 1) of the row last confirmed; Null when there is none.
    QVariant GetResults(int index) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);
    // The statement with its parameters' values kept.
    void setStatement(const QStringList &lines);

    std::unique_ptr<Ui::TF_PesquisaGlobal> m_ui;
    tavro::db::Query *m_query;
    tavro::db::DataSource *m_dataSource;
    bool m_descending = true; // the next title click turns it to ascending
};
