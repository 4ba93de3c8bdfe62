#include "framework/TF_DetailGrid2.h"

#include "ui_TF_DetailGrid2.h"

#include "framework/UserRestrictions.h"
#include "module/core/DataRoutines.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/StoredRowConflict.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/EnterAdvance.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Translation.h"
#include "platform/ui/WaitCursor.h"
#include "platform/widgets/ControlExit.h"
#include "platform/widgets/DataGrid.h"

#include <QCloseEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include <optional>

using tavro::db::DataSetState;
using tavro::ui::guarded;
using tavro::ui::MessageAnswer;
using tavro::ui::MessageService;

namespace {

constexpr int kButtonWidth = 76;

// The menu entries view-only mode disables: the form's named entries, not the actions Qt
// makes for a menu or for a widget in a tool bar.
bool isMenuEntry(const QAction *action)
{
    return !action->objectName().isEmpty() && !action->isSeparator() && !action->menu()
           && !qobject_cast<const QWidgetAction *>(action);
}

// The sub-dialogs a form owns are windows of their own, with their own view-only mode.
bool inOtherWindow(const QObject *component, const QWidget *form)
{
    for (const QObject *object = component; object; object = object->parent()) {
        if (const auto *widget = qobject_cast<const QWidget *>(object))
            return widget->window() != form;
    }
    return false;
}

} // namespace

TF_DetailGrid2::TF_DetailGrid2(QWidget *owner)
    : TF_Global_Form5(owner)
    , m_ui(std::make_unique<Ui::TF_DetailGrid2>())
{
    setObjectName(QStringLiteral("F_DetailGrid2"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);

    addToolButton(m_ui->B_Novo, kButtonWidth);
    addToolButton(m_ui->B_Grava, kButtonWidth);
    addToolButton(m_ui->B_Sair, kButtonWidth);
    m_ui->B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    const QList<QAction *> entries = m_ui->PopupMenu1->actions();
    for (QAction *entry : entries) {
        if (entry->isSeparator())
            m_N1 = entry;
    }
    if (m_N1)
        m_N1->setObjectName(QStringLiteral("N1"));

    // The prompts stay Portuguese; only the menu entries follow the language.
    m_translation = new tavro::ui::Translation(this);
    m_translation->setObjectName(QStringLiteral("siLang_F_DetailGrid2"));
    m_translation->addText(m_ui->Adiciona1,
                           "text",
                           {QStringLiteral("&Adiciona"),
                            QStringLiteral("&Añade"),
                            QStringLiteral("&Adds")});
    m_translation->addText(m_ui->Exclui1,
                           "text",
                           {QStringLiteral("&Exclui"),
                            QStringLiteral("&Borra"),
                            QStringLiteral("&Delete")});
    m_translation->addText(m_ui->Grava1, "text", {QStringLiteral("&Grava"), {}, {}});
    m_translation->addText(m_ui->Modifica1, "text", {QStringLiteral("&Modifica"), {}, {}});
    m_translation->addText(m_ui->Novo1,
                           "text",
                           {QStringLiteral("&Novo"),
                            QStringLiteral("&Nuevo"),
                            QStringLiteral("&New")});
    m_translation->addText(m_ui->Sair1,
                           "text",
                           {QStringLiteral("&Sair"),
                            QStringLiteral("&Salir"),
                            QStringLiteral("E&xit")});
    m_translation->linkTo();

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, guarded([this](const QPoint &position) {
                m_ui->PopupMenu1->popup(mapToGlobal(position));
            }));
    connect(m_ui->B_Novo, &QToolButton::clicked, this, guarded([this] { B_NovoClick(); }));
    connect(m_ui->B_Grava, &QToolButton::clicked, this, guarded([this] { B_GravaClick(); }));
    connect(m_ui->B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));
    connect(m_ui->Novo1, &QAction::triggered, this, guarded([this] { Novo1Click(); }));
    connect(m_ui->Grava1, &QAction::triggered, this, guarded([this] { Grava1Click(); }));
    connect(m_ui->Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));
    new tavro::ui::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });

    OnCommit = [](bool) {};
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

QToolButton *TF_DetailGrid2::B_Novo() const
{
    return m_ui->B_Novo;
}
QToolButton *TF_DetailGrid2::B_Grava() const
{
    return m_ui->B_Grava;
}
QToolButton *TF_DetailGrid2::B_Sair() const
{
    return m_ui->B_Sair;
}
QMenu *TF_DetailGrid2::PopupMenu1() const
{
    return m_ui->PopupMenu1;
}
QAction *TF_DetailGrid2::Novo1() const
{
    return m_ui->Novo1;
}
QAction *TF_DetailGrid2::Grava1() const
{
    return m_ui->Grava1;
}
QAction *TF_DetailGrid2::Sair1() const
{
    return m_ui->Sair1;
}
QMenu *TF_DetailGrid2::PopupMenu2() const
{
    return m_ui->PopupMenu2;
}
QAction *TF_DetailGrid2::Adiciona1() const
{
    return m_ui->Adiciona1;
}
QAction *TF_DetailGrid2::Modifica1() const
{
    return m_ui->Modifica1;
}
QAction *TF_DetailGrid2::Exclui1() const
{
    return m_ui->Exclui1;
}

void TF_DetailGrid2::FormCreate()
{
    TF_Global_Form5::FormCreate();
    OnCommit = [](bool) {};
    SavedObjects.clear();
}

void TF_DetailGrid2::readRestrictions()
{
    const UserRestrictions rights = LeRestricoesUsuario();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

void TF_DetailGrid2::NovoRegistro(tavro::db::Query *MTable)
{
    readRestrictions();
    restoreSavedStates();
    MainTable = MTable;
    SaveObjectsNow = false;
    try {
        Novo();
    } catch (...) {
        // A new row whose after-insert rule failed is not left half made in the list.
        if (MainTable && MainTable->isEditing())
            MainTable->cancel();
        throw;
    }
    showModally();
}

void TF_DetailGrid2::AlteraRegistro(tavro::db::Query *MTable)
{
    // A list without rows has none to alter.
    if (!MTable || MTable->isEmpty())
        return;
    MainTable = MTable;
    readRestrictions();
    m_showHandlerAttached = true;
    SaveObjectsNow = NO_Update;
    Altera();
    showModally();
}

void TF_DetailGrid2::ConsultaRegistro(tavro::db::Query *MTable)
{
    MainTable = MTable;
    const QList<QObject *> saving{m_ui->B_Grava, m_ui->B_Novo, m_ui->Grava1, m_ui->Novo1};
    for (QObject *control : saving)
        control->setProperty("enabled", false);
    const auto enableAgain = qScopeGuard([&saving] {
        for (QObject *control : saving)
            control->setProperty("enabled", true);
    });
    exec();
}

void TF_DetailGrid2::ExcluiRegistro(tavro::db::Query *MTable)
{
    // A list without rows has none to delete: nothing is asked.
    if (!MTable || MTable->isEmpty())
        return;
    if (MessageService::confirm(QStringLiteral("Deseja excluir registro?")) != MessageAnswer::Yes)
        return;
    MainTable = MTable;
    // A delete the database refuses brings the row back, and the user stays on it.
    const int chosen = MainTable->currentRow();
    writeInOneTransaction([this] { MainTable->remove(); },
                          true,
                          [this, chosen] {
                              Cancela();
                              MainTable->setCurrentRow(chosen);
                          });
}

void TF_DetailGrid2::writeInOneTransaction(const std::function<void()> &change,
                                           bool deleting,
                                           const std::function<void()> &recover)
{
    std::optional<tavro::db::TransactionGuard> transaction;
    {
        // The write lock is taken here: behind another session's write it waits its turn,
        // up to the busy time, and a refusal leaves the row in edit as the user left it.
        const tavro::ui::WaitCursor waiting;
        transaction.emplace(MainTable->database()->connection(), WriteTransaction);
    }
    try {
        change();
        MainTable->applyUpdates();
        OnCommit(deleting);
        const tavro::ui::WaitCursor waiting; // readers of other sessions finish first
        transaction->commit();
    } catch (...) {
        // Whatever step failed, nothing of this change stays written.
        transaction.reset();
        recover();
        try {
            throw;
        } catch (const tavro::db::StoredRowConflict &) {
            // The user keeps what was typed while the form is open; the list then shows
            // the row as the other user left it.
            m_storedRowChanged = true;
            if (deleting)
                showStoredRow();
            throw;
        }
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid2::showModally()
{
    {
        const auto cancelPending = qScopeGuard([this] {
            if ((MainTable && MainTable->isEditing()))
                MainTable->cancel();
        });
        exec();
    }
    if (m_storedRowChanged)
        showStoredRow();
}

void TF_DetailGrid2::showStoredRow()
{
    m_storedRowChanged = false;
    if (!MainTable)
        return;
    tavro::db::Query &list = *MainTable;
    list.cancelUpdates();
    const QStringList keys = list.updateObject() ? list.updateObject()->keyFields() : QStringList();
    QVariantList values;
    for (const QString &key : keys)
        values << list.fieldByName(key).value();
    const int row = list.currentRow();
    list.close();
    list.open();
    if (keys.isEmpty() || !list.locate(keys.join(u';'), values))
        list.setCurrentRow(row); // a deleted row's place: the next one, or the last
}

void TF_DetailGrid2::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid2::Altera()
{
    if (!(MainTable && MainTable->isEditing()))
        MainTable->edit();
}

void TF_DetailGrid2::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetailGrid2::Grava()
{
    ExecutaOnExit();
    // A failed save puts the row back into edit: the cache still holds the user's values.
    writeInOneTransaction([this] { MainTable->post(); }, false, [this] { Altera(); });
}

void TF_DetailGrid2::ExecutaOnExit()
{
    // Every data-aware edit the user types into (plain, masked, date, number, memo) holds
    // its text until it is left: it writes it and runs its checks now, as leaving would.
    // Check boxes, radio groups and lists write at once and have nothing pending.
    tavro::widgets::ControlExit *exit = tavro::widgets::ControlExit::of(focusWidget());
    if (!exit || !exit->onWrite)
        return;
    // The focus stays in the edit, so leaving it later is a new exit.
    exit->leave();
}

void TF_DetailGrid2::B_NovoClick()
{
    Grava();
    Novo();
    if (m_showHandlerAttached)
        runShowHandler();
}

void TF_DetailGrid2::B_GravaClick()
{
    Grava();
    close();
}

void TF_DetailGrid2::B_SairClick()
{
    close();
}

void TF_DetailGrid2::Novo1Click()
{
    m_ui->B_Novo->click();
}
void TF_DetailGrid2::Grava1Click()
{
    m_ui->B_Grava->click();
}
void TF_DetailGrid2::Sair1Click()
{
    m_ui->B_Sair->click();
}

void TF_DetailGrid2::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    if (!event->spontaneous() && m_showHandlerAttached)
        tavro::ui::runGuarded([this] { runShowHandler(); });
}

void TF_DetailGrid2::runShowHandler()
{
    m_openingWrites.clear();
    const bool editing = MainTable && MainTable->isEditing();
    QList<QVariant> before;
    for (int i = 0; editing && i < MainTable->fieldCount(); ++i)
        before << MainTable->field(i)->value();
    // Also what a handler that fails half-way wrote.
    const auto rememberWrites = qScopeGuard([&] {
        if (!editing || !MainTable || !MainTable->isEditing())
            return;
        for (int i = 0; i < before.size() && i < MainTable->fieldCount(); ++i) {
            const QVariant now = MainTable->field(i)->value();
            if (comparableText(now) != comparableText(before.at(i)))
                m_openingWrites.insert(i, now);
        }
    });
    FormShow();
}

bool TF_DetailGrid2::changedByUser()
{
    return RegistroAlterado(MainTable, m_openingWrites);
}

bool TF_DetailGrid2::event(QEvent *event)
{
    const bool handled = TF_Global_Form5::event(event);
    if (event->type() == QEvent::WindowActivate)
        tavro::ui::runGuarded([this] { FormActivate(); });
    return handled;
}

void TF_DetailGrid2::FormShow()
{
    try {
        if (FirstTabField && FirstTabField->isEnabled()
            && FirstTabField->focusPolicy() != Qt::NoFocus)
            FirstTabField->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // A field that cannot take the focus leaves it where it is.
    }
}

void TF_DetailGrid2::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    saveAndDisableStates();
    SaveObjectsNow = false;
}

void TF_DetailGrid2::saveAndDisableStates()
{
    m_showHandlerAttached = false;
    // States saved by an earlier view-only opening and not restored yet are the ones from
    // before view-only mode began: saving again would keep the disabled ones instead.
    const bool keepSaved = !SavedObjects.empty();
    if (!keepSaved)
        SavedObjects.push_back({this, QString::fromLatin1(metaObject()->className())});

    const QList<QObject *> components = findChildren<QObject *>();
    for (QObject *component : components) {
        if (inOtherWindow(component, this))
            continue;
        if (auto *button = qobject_cast<QToolButton *>(component)) {
            if (button == m_ui->B_Sair || button->objectName().startsWith(QLatin1String("qt_")))
                continue;
            if (!keepSaved)
                SavedObjects.push_back(
                    {button, QStringLiteral("TSpeedButton"), button->isEnabled()});
            button->setEnabled(false);
        } else if (auto *entry = qobject_cast<QAction *>(component)) {
            if (entry == m_ui->Sair1 || !isMenuEntry(entry))
                continue;
            if (!keepSaved)
                SavedObjects.push_back({entry, QStringLiteral("TMenuItem"), entry->isEnabled()});
            entry->setEnabled(false);
        } else if (auto *grid = qobject_cast<tavro::widgets::DataGrid *>(component)) {
            if (!keepSaved)
                SavedObjects.push_back({grid, QStringLiteral("TDBGrid"), true, grid->isReadOnly()});
            grid->setReadOnly(true);
        }
    }
}

void TF_DetailGrid2::restoreSavedStates()
{
    if (SavedObjects.empty())
        return;
    m_showHandlerAttached = true;
    for (size_t i = 1; i < SavedObjects.size(); ++i) {
        const SavedObject &saved = SavedObjects[i];
        if (!saved.component)
            continue;
        if (saved.className == QLatin1String("TDBGrid"))
            static_cast<tavro::widgets::DataGrid *>(saved.component.data())
                ->setReadOnly(saved.readOnly);
        else
            saved.component->setProperty("enabled", saved.enabled);
    }
    SavedObjects.clear();
}

bool TF_DetailGrid2::FormClose()
{
    if (!MainTable || NO_Update || !MainTable->cachedUpdates())
        return true;
    // A value typed into the focused edit counts as a change before it is written.
    if ((MainTable && MainTable->isEditing())) {
        if (auto *exit = tavro::widgets::ControlExit::of(focusWidget()); exit && exit->onWrite)
            exit->onWrite();
    }
    if (!MainTable->updatesPending() && !changedByUser())
        return true;
    switch (MessageService::confirmWithCancel(
        QStringLiteral("Dados alterados. Deseja gravar o registro?"))) {
    case MessageAnswer::Yes:
        return tavro::ui::runGuarded([this] { Grava(); });
    case MessageAnswer::No:
        Cancela();
        return true;
    default:
        return false;
    }
}

void TF_DetailGrid2::closeEvent(QCloseEvent *event)
{
    bool mayClose = true;
    if (!tavro::ui::runGuarded([&] { mayClose = FormClose(); }))
        mayClose = false;
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TF_DetailGrid2::reject()
{
    // Esc reaching the dialog itself closes the form as "&Sair" does: asking first.
    close();
}

bool TF_DetailGrid2::FormKeyPress(QKeyEvent *Key)
{
    return tavro::ui::applyEnterAdvance(this, Key, tavro::ui::EnterVariant::RecordForm);
}
