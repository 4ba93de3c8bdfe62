#include "company/TF_Empresa.h"

TF_Empresa::TF_Empresa(QWidget *owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_Empresa"));
    setWindowTitle(QStringLiteral("Empresa"));
}

void TF_Empresa::FormCreate()
{
}
