#pragma once

#include "framework/TF_Global_Form5.h"

class QKeyEvent;

namespace Ui {
class TFilter;
}

// The plain OK/Cancel dialog base: the strip with "&OK" and "&Cancela". Both buttons
// only close the form, so a modal display ends with the cancel result; a derived dialog
// does its work in its own OK and close handlers. Enter moves on to the next field.
class TFilter : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TFilter(QWidget *owner);
    ~TFilter() override;

    QToolButton *B_OK() const;
    QToolButton *B_Cancela() const;

protected:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual bool FormKeyPress(QKeyEvent *Key);

private:
    std::unique_ptr<Ui::TFilter> m_ui;
};
