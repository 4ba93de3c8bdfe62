/*
 * Ties a data-bound code edit to its lookup button and the shared lookup dialog. The constructor
 * makes this object the edit's event filter and exit handler and wires the button's click, so F3,
 * the button and leaving the edit all end up in buttonClick or editExit. A chosen value flows from
 * the dialog into the record's code field, then through the exit into the description field and
 * the member's check. The edit and button are held as QPointers, so each method first checks they
 * still exist.
 */
#include "lookup/CodeFieldLookup.h"

#include "lookup/TF_PesquisaGlobal2.h"
#include "module/core/DataRoutines.h"
#include "module/core/Globals.h"
#include "platform/core/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/widgets/DataLineEdit.h"

#include <QAbstractButton>
#include <QKeyEvent>

// Parented to the edit, so this object is deleted with it; the QPointers turn null if the edit or
// button is destroyed first.
CodeFieldLookup::CodeFieldLookup(tavro::widgets::detail::DataLineEdit *edit,
                                 QAbstractButton *button,
                                 CodeLookup lookup,
                                 CodeDescription description)
    : QObject(edit)
    , m_edit(edit)
    , m_button(button)
    , m_lookup(std::move(lookup))
    , m_description(std::move(description))
{
    edit->installEventFilter(this);
    // From now on, leaving the edit runs editExit, which picks between the member's own steps and
    // the description fill.
    edit->setExitHandler([this] { editExit(); });
    // Guarded so a throw from buttonClick, such as the missing dialog, is caught at the slot
    // instead of escaping through Qt's signal dispatch.
    connect(button, &QAbstractButton::clicked, this, tavro::ui::guarded([this] { buttonClick(); }));
}

// Returning the base result lets the key reach the edit; m_button is tested because its QPointer
// is null once the button is gone.
bool CodeFieldLookup::eventFilter(QObject *watched, QEvent *event)
{
    // The key goes on to the edit as well: F3 is not consumed.
    if (m_f3 && watched == m_edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3 && m_button) {
        m_button->click();
    }
    return QObject::eventFilter(watched, event);
}

void CodeFieldLookup::buttonClick()
{
    if (!m_edit)
        return;
    // The focus moves only when the edit can take it; a disabled or hidden edit leaves the focus
    // where it is.
    if (m_edit->isEnabled() && m_edit->isVisible())
        m_edit->setFocus();
    if (!F_PesquisaGlobal2)
        throw tavro::Error(QStringLiteral("O diálogo de pesquisa não foi criado."));
    // With no SQL provider the dialog gets an empty statement; ResultField and DefaultField are
    // column numbers counted from 1, and pgWordSearch shows the search panel.
    const QVariant result = F_PesquisaGlobal2->Open(m_lookup.SQL ? m_lookup.SQL() : QString(),
                                                    m_lookup.ResultField,
                                                    m_lookup.DefaultField,
                                                    1,
                                                    pgWordSearch);
    // A null result means nothing was chosen, so the record is left untouched.
    if (result.isNull())
        return;
    tavro::db::DataSource *source = m_edit->dataSource();
    tavro::db::Field *code = m_edit->field();
    // The value is written only when the edit is bound to a source and field and source->edit()
    // succeeds.
    if (!source || !code || !source->edit())
        return;
    code->setValue(result);
    // Running the exit here fills the description and runs the check just as leaving the edit by
    // hand does.
    m_edit->runExitHandler();
}

void CodeFieldLookup::editExit()
{
    // Replacement steps run alone: neither the description fill nor m_check runs after them.
    if (m_exitSteps) {
        m_exitSteps();
        return;
    }
    fillDescription();
    if (m_check)
        m_check();
}

void CodeFieldLookup::fillDescription()
{
    tavro::db::Field *code = m_edit ? m_edit->field() : nullptr;
    if (!code || m_description.descriptionField.isEmpty())
        return;
    if (m_description.onlyWhenTyped && m_edit->text().isEmpty())
        return;
    tavro::db::Query *record = code->dataSet();
    // The description follows the code only while the record is edited.
    if (!record || !record->isEditing())
        return;
    // The key is passed as the column is typed: asFloat for numeric codes, asString for the
    // others.
    const QVariant value = m_description.numericCode ? QVariant(code->asFloat())
                                                     : QVariant(code->asString());
    // Built at each exit, so a condition that reads the current record sees it as it is now.
    const QString restricao = m_description.Restricao ? m_description.Restricao() : QString();
    const QVariant description = GetValorCampo(m_description.Tabela,
                                               m_description.Campo,
                                               m_description.CampoChave,
                                               restricao,
                                               value);
    record->fieldByName(m_description.descriptionField).setValue(description);
}
