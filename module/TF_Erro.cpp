/*
 * A message window whose Translate keeps the last message as its technical text and shows it as an
 * error.
 */
#include "TF_Erro.h"

#include "platform/ui/MessageService.h"

TF_Erro::TF_Erro(QWidget *owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
}

void TF_Erro::Translate(QObject *, const QString &message)
{
    sMensagemTecnica = message;
    tavro::ui::MessageService::error(message);
}
