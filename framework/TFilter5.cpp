/*
 * Each button's click runs clearActiveControl first and then done with its result. When the
 * focused control refuses to let go, clearActiveControl throws tavro::Abort, and the throw skips
 * done. The dialog opens at 405 by 187 and can be resized through its size grip.
 */
#include "framework/TFilter5.h"

#include "ui_TFilter5.h"

#include "platform/core/Errors.h"
#include "platform/ui/EnterAdvance.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/widgets/ControlExit.h"

#include <QToolButton>

using tavro::ui::guarded;

TFilter5::TFilter5(QWidget *owner)
    : TF_Global_Form5(owner)
    , m_ui(std::make_unique<Ui::TFilter5>())
{
    setObjectName(QStringLiteral("Filter5"));
    m_ui->setupUi(this);
    setSizeGripEnabled(true);
    resize(405, 187);
    addToolButton(m_ui->SpeedButton2);
    addToolButton(m_ui->SpeedButton1);
    connect(m_ui->SpeedButton2, &QToolButton::clicked, this, guarded([this] {
                SpeedButton2Click();
            }));
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, guarded([this] {
                SpeedButton1Click();
            }));
    new tavro::ui::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
}

TFilter5::~TFilter5() = default;

QToolButton *TFilter5::SpeedButton2() const
{
    return m_ui->SpeedButton2;
}

QToolButton *TFilter5::SpeedButton1() const
{
    return m_ui->SpeedButton1;
}

void TFilter5::clearActiveControl()
{
    // focusWidget returns the control that last had the focus even when the window is not active,
    // while hasFocus is true only in the active window; the two branches below rest on that
    // difference.
    QWidget *focus = focusWidget();
    if (!focus)
        return;
    if (focus->hasFocus()) {
        // Leaving the control runs its exit; a refusal puts the focus back into it.
        focus->clearFocus();
        // The focus-out handling may take the focus back; a control still focused after clearFocus
        // has refused.
        if (focus->hasFocus())
            throw tavro::Abort();
        return;
    }
    // The window is not the active one: no focus event would come, so leave by hand.
    if (auto *exit = tavro::widgets::ControlExit::of(focus))
        exit->leave();
    focus->clearFocus();
}

void TFilter5::SpeedButton2Click()
{
    clearActiveControl();
    // done ends the modal display with Accepted, so the caller's exec returns that value.
    done(QDialog::Accepted);
}

void TFilter5::SpeedButton1Click()
{
    clearActiveControl();
    done(QDialog::Rejected);
}

bool TFilter5::FormKeyPress(QKeyEvent *Key)
{
    // The filter variant, which also moves on out of a multi-line text box.
    return tavro::ui::applyEnterAdvance(this, Key, tavro::ui::EnterVariant::FilterDialog);
}
