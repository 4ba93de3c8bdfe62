#include "lookup/TF_PesquisaGlobal2.h"

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setWindowTitle(QStringLiteral("Pesquisa "));
}
