#pragma once

#include "framework/TF_Global_Form5.h"

#include <QPointer>

class QAction;
class QKeyEvent;
class QMenu;

namespace tavro::db {
class Query;
}
namespace tavro::widgets {
class CxGridDBBandedTableView;
class CxGridDBTableView;
class DataGrid;
class DBGrid;
} // namespace tavro::widgets

namespace Ui {
class TF_EntryGrid2;
}

// The base of every browse window: the rows of one main query in a read-only grid under
// the toolbar "&Novo", "&Altera", "&Exclui", "&Filtro", "&Imprime", "&Sair". The base reads
// the user's restrictions at every show, filters with the filter builder, sorts by a title
// click, prints the grid's listing, and reloads one row from the database.
//
// A derived list form:
// 1. Runs the base's FormCreate, then sets MainTable to its main query and creates its
//    record form (a TF_DetailGrid2).
// 2. May call SetMaintableFiltro before the show when the filter acts on another query.
// 3. Has a grid over MainTable bound with bindListGrid (PopupMenu1, title-click sorting,
//    double click pressing B_Altera).
// 4. Overrides B_NovoClick to call the record form's NovoRegistro(MainTable).
// 5. Overrides B_AlteraClick and B_ExcluiClick: base first, then AlteraRegistro or
//    ExcluiRegistro of the record form with MainTable.
// 6. To print: enables B_Print and overrides B_PrintClick to set Grid (or cxGridTV, or
//    cxGridBandTV) and then run the base.
// 7. Overrides FormShow and FormDestroy running the base first; its destructor calls
//    FormDestroy, which then releases the record form.
class TF_EntryGrid2 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_EntryGrid2(QWidget *owner);
    ~TF_EntryGrid2() override;

    void FormCreate() override;

    void SetMaintableFiltro(tavro::db::Query *Query);
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // The filter with a condition of the program's, without showing the dialog; a
    // rejected statement ends the operation silently after the dialog's message.
    void AplicaFiltro(const QString &Condicao);
    // Brings the stored values of MainTable's current row from the database, found by
    // the unique key field named pChaveUnica, without writing anything to the table.
    void AtualizaValueFields(const QString &pChaveUnica);
    // Sorts the column's query by the column's field: ascending, then alternating.
    void OnCliqueTitulo(tavro::widgets::DataGrid *grid, int column);

    // The grid of contract point 3: the form's menu, title-click sorting and a double
    // click that presses B_Altera.
    void bindListGrid(tavro::widgets::DataGrid *grid);

    QString SQL_INICIAL_Filtro;
    // The column that identifies one row of the filtered query, when it has one; the
    // filter then reads the wide statement only for the rows it picks.
    QString CHAVE_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    QPointer<tavro::db::Query> MainTableFiltro;
    QPointer<tavro::widgets::DBGrid> Grid;
    QPointer<tavro::widgets::CxGridDBTableView> cxGridTV;
    QPointer<tavro::widgets::CxGridDBBandedTableView> cxGridBandTV;
    QPointer<tavro::db::Query> MainTable;

    QToolButton *B_Novo() const;
    QToolButton *B_Altera() const;
    QToolButton *B_Exclui() const;
    QToolButton *B_Filtro() const;
    QToolButton *B_Print() const;
    QToolButton *B_Sair() const;
    QMenu *PopupMenu1() const;
    QAction *Novo1() const;
    QAction *Altera1() const;
    QAction *Exclui1() const;
    QAction *Filtro1() const;
    QAction *Imprime1() const;
    QAction *Sair1() const;
    QAction *N3() const { return m_N3; }
    QAction *Permisses1() const;

protected:
    // Rights, SQL snapshot, menu states, opening: run at every show.
    virtual void FormShow();
    // Closes MainTable. The base's destructor runs it too.
    virtual void FormDestroy();
    virtual bool FormKeyPress(QKeyEvent *Key);
    // The base gives "&Novo" no work: the derived form supplies it.
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();

    void showEvent(QShowEvent *event) override;
    // A list has no Esc: it closes through "&Sair" (Alt+F4) only, never by the key that
    // closes a plain dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The filter dialog's run shared by the button (shown) and AplicaFiltro (hidden).
    void runFilter(const QString &condition, bool hidden);

    // A list shown at no size of its caller's opens wide enough for its columns, within the
    // screen, instead of the toolkit's small default.
    void fitToListColumns();

    std::unique_ptr<Ui::TF_EntryGrid2> m_ui;
    QAction *m_N3 = nullptr;
    QPointer<tavro::widgets::DataGrid> m_listGrid;
    bool m_fitted = false;
};
