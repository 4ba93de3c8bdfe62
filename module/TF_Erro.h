/*
 * Declares the message dialog that records and shows error texts.
 */
#pragma once

#include <QDialog>

class TF_Erro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *owner);
    void Translate(QObject *Sender, const QString &message);
    /* The text last passed to Translate. */
    QString sMensagemTecnica;
};
