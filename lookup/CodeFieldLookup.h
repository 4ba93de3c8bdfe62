#pragma once

#include "platform/widgets/ControlExit.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;

namespace tavro::widgets::detail {
class DataLineEdit;
}

// Where the exit of a code edit finds the description of the typed code: column `Campo` of
// `Tabela` by `CampoChave` (and the condition `Restricao` when there is one), written
// into the record's field `descriptionField`.
struct CodeDescription
{
    QString Tabela;
    QString Campo;
    QString CampoChave;
    // The condition may depend on the record being edited (its company, for instance).
    std::function<QString()> Restricao;
    QString descriptionField;
    // Numeric codes are read as numbers (an empty code is 0), the others as text.
    bool numericCode = true;
    // Some members leave the description alone while their edit is empty.
    bool onlyWhenTyped = false;
};

// What the lookup button opens in the shared lookup dialog.
struct CodeLookup
{
    std::function<QString()> SQL;
    int ResultField = 1;
    int DefaultField = 2;
};

// The code-field pattern of the record forms, in one place: F3 in the code edit clicks its
// lookup button; the button puts the focus in the edit, opens the shared lookup dialog,
// and only with a chosen value writes it into the record's code field and runs the edit's
// exit; the exit fills the record's description field with GetValorCampo and then runs
// the member's own check, when it has one. A child of the edit.
class CodeFieldLookup : public QObject
{
    Q_OBJECT

public:
    CodeFieldLookup(tavro::widgets::detail::DataLineEdit *edit,
                    QAbstractButton *button,
                    CodeLookup lookup,
                    CodeDescription description);

    // F3 in the edit clicks the button (on unless a member says otherwise).
    bool f3Enabled() const { return m_f3; }
    void setF3Enabled(bool on) { m_f3 = on; }
    // A check run by the exit after the description; it may refuse the code by throwing.
    void setCheck(tavro::widgets::ExitHandler check) { m_check = std::move(check); }
    // Replaces what the exit does (members whose exit is not a plain description).
    void setExitSteps(tavro::widgets::ExitHandler steps) { m_exitSteps = std::move(steps); }

    // A member whose exit only fills its description.
    bool isPlain() const { return !m_check && !m_exitSteps; }

    // The button's click and the edit's exit, as the form's handlers call them.
    void buttonClick();
    void editExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillDescription();

    QPointer<tavro::widgets::detail::DataLineEdit> m_edit;
    QPointer<QAbstractButton> m_button;
    CodeLookup m_lookup;
    CodeDescription m_description;
    tavro::widgets::ExitHandler m_check;
    tavro::widgets::ExitHandler m_exitSteps;
    bool m_f3 = true;
};
