#include "lookup/TF_PesquisaGlobal5Report.h"

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
}
