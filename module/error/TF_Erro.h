#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The module's one window for errors. The database words the raw text for the user;
// the raw text stays as technical information the user can copy. Errors of the online
// accounting checks open the inconsistency window instead.
class TF_Erro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *owner);
    ~TF_Erro() override;

    void Translate(QObject *Sender, const QString &message);

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    QString sMensagemTecnica;

    // What "Copiar informações técnicas" puts on the clipboard.
    QString informacoesTecnicas() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    // Words the message through the database and shows the window modally.
    void MostraMensagem(const QString &message);
    void ContabilizacaoOnline();
    void centreOnScreen();
};
