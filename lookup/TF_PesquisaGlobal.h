#pragma once

#include <QDialog>

// A shared lookup dialog, created hidden when the module loads.
class TF_PesquisaGlobal : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget *owner);
};
