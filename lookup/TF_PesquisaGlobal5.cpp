#include "lookup/TF_PesquisaGlobal5.h"

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
}
