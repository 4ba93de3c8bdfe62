#include "lookup/TF_PesquisaGlobal.h"

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa "));
}
