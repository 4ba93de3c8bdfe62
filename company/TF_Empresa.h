#pragma once

#include <QDialog>

// The company list window that the module's entry point opens.
class TF_Empresa : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Empresa(QWidget *owner);

    // The creation handlers; they run after F_Empresa points at this form.
    virtual void FormCreate();
};
