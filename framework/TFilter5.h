#pragma once

#include "framework/TF_Global_Form5.h"

class QKeyEvent;

namespace Ui {
class TFilter5;
}

// The sizeable OK/Cancel dialog base: the strip with "&OK" and "&Cancela". Either button
// first takes the focus out of the focused control, so an edit writes its value and
// runs its exit handler, then ends the modal display with its result; an exit handler
// that refuses keeps the dialog open. Enter moves on to the next field, also out of a
// multi-line text box.
class TFilter5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TFilter5(QWidget *owner);
    ~TFilter5() override;

    QToolButton *SpeedButton2() const; // "&OK"
    QToolButton *SpeedButton1() const; // "&Cancela"

protected:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    virtual bool FormKeyPress(QKeyEvent *Key);

    // No control keeps the focus: the focused one writes its value and runs its exit
    // handler. Aborts silently when the handler refused (the focus is back in it).
    void clearActiveControl();

private:
    std::unique_ptr<Ui::TFilter5> m_ui;
};
