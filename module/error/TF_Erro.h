#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QAction;
class QPlainTextEdit;
class QToolButton;

namespace Ui {
class TF_Erro;
}

// The module's one window for errors. The database words the raw text for the user;
// the raw text stays as technical information the user can copy. Errors of the online
// accounting checks open the inconsistency window instead.
class TF_Erro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *owner);
    ~TF_Erro() override;

    // Shows an error, and returns when the user has closed the window. An error raised
    // while an earlier one is showing waits and is shown once that one is closed.
    void Translate(QObject *Sender, const QString &message);

    QPlainTextEdit *Memo1() const;
    QToolButton *SpeedButton1() const;
    QAction *Copiarinformaestcnicas1() const;

    QString sMensagemTecnica;

    // What "Copiar informações técnicas" puts on the clipboard.
    QString informacoesTecnicas() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    // One error: the accounting path or the message window.
    void Exibe(const QString &message);
    // Words the message through the database and shows the window modally.
    void MostraMensagem(const QString &message);
    void ContabilizacaoOnline();
    void centreOnScreen();

    std::unique_ptr<Ui::TF_Erro> m_ui;
    bool m_showing = false;
    QStringList m_pending; // raised while an earlier error was showing, oldest first
};
