#pragma once

#include "framework/TF_Global_Form5.h"
#include "platform/db/TransactionGuard.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;

namespace tavro::db {
class Query;
}
namespace tavro::ui {
class Translation;
}

namespace Ui {
class TF_DetailGrid2;
}

// The base of every record form: a modal window whose data-aware controls edit the
// caller's current row in place. The caller opens it with NovoRegistro, AlteraRegistro,
// ConsultaRegistro or ExcluiRegistro and its query (cached updates, an update object, on
// the module's connection). Saving posts, applies the cached updates and commits inside
// one transaction; closing with unsaved changes asks first; what is left unsaved when the
// window closes is cancelled. A user who may not change rows sees the row view-only.
//
// A derived record form:
// 1. Runs the base's FormCreate, then creates its own sub-dialogs.
// 2. Overrides FormShow: sets FirstTabField, runs the base, then prepares its pages and
//    opens its child queries with the key of MainTable's row.
// 3. Binds its data-aware controls to the caller's data source.
// 4. Opens other record forms for child rows from its own buttons or PopupMenu2.
class TF_DetailGrid2 : public TF_Global_Form5
{
    Q_OBJECT

public:
    // A control state kept while the form is view-only. Entry 0 is the form itself,
    // whose show handler is detached meanwhile.
    struct SavedObject
    {
        QPointer<QObject> component;
        QString className;
        bool enabled = true;
        bool readOnly = false;
    };

    explicit TF_DetailGrid2(QWidget *owner);
    ~TF_DetailGrid2() override;

    void FormCreate() override;

    // The entry operations, each with the caller's query. Altering or deleting in a
    // query without rows does nothing; a refused delete leaves its row the current one.
    void NovoRegistro(tavro::db::Query *MTable);
    void AlteraRegistro(tavro::db::Query *MTable);
    void ConsultaRegistro(tavro::db::Query *MTable);
    void ExcluiRegistro(tavro::db::Query *MTable);

    // MainTable into the insert state.
    virtual void Novo();
    // MainTable into the edit state (a row already editing stays so).
    void Altera();
    // Post, apply the cached updates, OnCommit, commit; on any failure the transaction is
    // rolled back, the row goes back into edit with the user's values and the error goes
    // on to the caller.
    virtual void Grava();
    // Discards every cached update of MainTable.
    void Cancela();
    // Saving from the toolbar or a shortcut leaves the focus where it is: the focused
    // data-aware edit (plain, masked, date, number or memo) writes its text and runs its
    // exit handler, once.
    void ExecutaOnExit();

    int SavedObjectsCount() const { return int(SavedObjects.size()); }
    bool isShowHandlerAttached() const { return m_showHandlerAttached; }

    std::vector<SavedObject> SavedObjects;
    bool SaveObjectsNow = false;
    QPointer<tavro::db::Query> MainTable;
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // How a save or delete takes part in a transaction already open: by default it joins
    // it and leaves the commit to its owner (with none open it begins and commits its
    // own); a form whose rows must be stored whatever becomes of other work owns its own.
    tavro::db::TransactionGuard::Mode WriteTransaction = tavro::db::TransactionGuard::Mode::Join;
    // Called after the cached updates are applied and before the commit; Exclusao is true
    // for a deletion.
    std::function<void(bool Exclusao)> OnCommit;

    QToolButton *B_Novo() const;
    QToolButton *B_Grava() const;
    QToolButton *B_Sair() const;
    QMenu *PopupMenu1() const;
    QAction *Novo1() const;
    QAction *Grava1() const;
    QAction *N1() const { return m_N1; }
    QAction *Sair1() const;
    QMenu *PopupMenu2() const;
    QAction *Adiciona1() const;
    QAction *Modifica1() const;
    QAction *Exclui1() const;
    tavro::ui::Translation *siLang_F_DetailGrid2() const { return m_translation; }

protected:
    virtual void FormShow();
    // View-only mode begins here, at the first activation after a view-only opening.
    virtual void FormActivate();
    // Whether the form may close now (the unsaved-changes prompt).
    virtual bool FormClose();
    virtual bool FormKeyPress(QKeyEvent *Key);
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    void Novo1Click();
    void Grava1Click();
    void Sair1Click();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool event(QEvent *event) override;

private:
    // Runs the show handler. What it writes into the row (its rules normalising a value)
    // is the opening's, not the user's: closing without typing asks nothing for it.
    void runShowHandler();
    // Whether the user changed the row: RegistroAlterado, with the opening's writes as
    // the values their fields are measured against.
    bool changedByUser();
    void readRestrictions();
    void restoreSavedStates();
    void saveAndDisableStates();
    // Shows the form modally, then cancels a pending edit or insert of MainTable (and
    // reads its row again when a save was refused for another user's change).
    void showModally();
    // Runs change (post or delete) on MainTable, applies its cached updates and commits,
    // all in one transaction taken as WriteTransaction says; on any failure rolls back
    // what it owns, runs recover and rethrows. The
    // cache is cleared only once the commit is done.
    void writeInOneTransaction(const std::function<void()> &change,
                               bool deleting,
                               const std::function<void()> &recover);
    // Drops MainTable's cached changes and opens it again on the same row (by the update
    // object's key, else by place): another user changed or deleted that row.
    void showStoredRow();

    std::unique_ptr<Ui::TF_DetailGrid2> m_ui;
    QAction *m_N1 = nullptr;
    tavro::ui::Translation *m_translation = nullptr;
    bool m_showHandlerAttached = true;
    bool m_storedRowChanged = false; // a save was refused for another user's change
    // The values the last opening's show handler wrote, by field index.
    QHash<int, QVariant> m_openingWrites;
};
