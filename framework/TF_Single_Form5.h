#pragma once

#include "framework/TF_Global_Form5.h"

class QAction;
class QKeyEvent;

namespace Ui {
class TF_Single_Form5;
}

// The simplest framework window: the strip with a "&Sair" button, Esc to close, and the
// Enter key moving on to the next field.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *owner);
    ~TF_Single_Form5() override;

    void FormCreate() override;

    QToolButton *B_Sair() const;
    QAction *Sair1() const;

protected:
    // Sees every key press meant for the form's controls before they do; true swallows
    // the key. A derived form runs this first and then its own keys.
    virtual bool FormKeyPress(QKeyEvent *Key);
    virtual void B_SairClick();
    void Sair1Click();

private:
    std::unique_ptr<Ui::TF_Single_Form5> m_ui;
};
