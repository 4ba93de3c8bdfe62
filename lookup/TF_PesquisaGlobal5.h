#pragma once

#include <QDialog>

// A shared lookup dialog, created hidden when the module loads.
class TF_PesquisaGlobal5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget *owner);
};
