#include "module/error/TF_Erro.h"

#include "ui_TF_Erro.h"

#include "framework/TF_ProcessarContabilizacaoInconsistencia.h"
#include "module/core/DesignFonts.h"
#include "platform/core/Errors.h"
#include "platform/db/FailureWording.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QStyle>

#include <exception>
#include <memory>

using tavro::ui::guarded;

namespace {

const QString accountingMarker = QStringLiteral("CTB_ONLINE");

// Runs a statement that returns no rows on a query of its own.
void runBlock(const QStringList &lines)
{
    tavro::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    // The lines of the block make one line, as the database receives it.
    query.setSql({lines.join(QString())});
    query.execSql();
}

// The window's background: white, with a navy band down the left side.
QPixmap backgroundPicture(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0, 0, 128));
    band.setColorAt(1, QColor(40, 70, 160));
    painter.fillRect(QRect(0, 0, 140, size.height()), band);
    painter.setPen(QColor(0, 0, 128));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

} // namespace

TF_Erro::TF_Erro(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui::TF_Erro>())
{
    setObjectName(QStringLiteral("F_Erro"));
    setFont(FonteJanelas());
    m_ui->setupUi(this);

    setFixedSize(479, 208);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    m_ui->Image1->setPixmap(backgroundPicture(size()));
    m_ui->Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    // The keypad's Enter closes the window as well as the main one.
    m_ui->Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, guarded([this] {
                SpeedButton1Click();
            }));
    connect(m_ui->Fechar1, &QAction::triggered, this, guarded([this] { SpeedButton1Click(); }));
    connect(m_ui->Copiarinformaestcnicas1, &QAction::triggered, this, guarded([this] {
                Copiarinformaestcnicas1Click();
            }));
    connect(m_ui->Memo1,
            &QWidget::customContextMenuRequested,
            this,
            guarded([this](const QPoint &position) {
                m_ui->PopupMenu1->popup(m_ui->Memo1->mapToGlobal(position));
            }));
}

TF_Erro::~TF_Erro() = default;

QPlainTextEdit *TF_Erro::Memo1() const
{
    return m_ui->Memo1;
}

QToolButton *TF_Erro::SpeedButton1() const
{
    return m_ui->SpeedButton1;
}

QAction *TF_Erro::Copiarinformaestcnicas1() const
{
    return m_ui->Copiarinformaestcnicas1;
}

void TF_Erro::Translate(QObject *, const QString &message)
{
    // The window's modal loop runs events, and a handler may fail meanwhile: its error
    // must not take over the text the user is reading, nor be lost.
    if (m_showing) {
        m_pending.append(message);
        return;
    }
    m_showing = true;
    std::exception_ptr failure;
    for (QString next = message;;) {
        try {
            Exibe(next);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        if (m_pending.isEmpty())
            break;
        next = m_pending.takeFirst();
    }
    m_showing = false;
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::Exibe(const QString &message)
{
    if (!message.contains(accountingMarker, Qt::CaseSensitive)) {
        MostraMensagem(message);
        return;
    }
    try {
        ContabilizacaoOnline();
    } catch (const tavro::Error &error) {
        // The list could not be stored or shown: the user still learns that the operation
        // failed, and why.
        MostraMensagem(error.message());
    }
}

void TF_Erro::MostraMensagem(const QString &message)
{
    sMensagemTecnica = message;
    QString wording;
    try {
        tavro::db::Query query(this);
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(
            {QStringLiteral("select tavro.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        query.paramByName(QStringLiteral("1")).setAsString(message);
        query.open();
        wording = query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const tavro::DatabaseError &error) {
        // The wording cannot be read, most often for the very failure being shown (a lock
        // held past the busy time, a damaged or unreadable file): the module words it.
        wording = tavro::db::failureWording(tavro::db::failureOf(error));
        if (wording.isEmpty())
            wording = message;
    } catch (const tavro::Error &) {
        // Without the database's wording the raw text is still better than no window.
        wording = message;
    }
    m_ui->Memo1->setPlainText(wording);
    centreOnScreen();
    m_ui->Memo1->setFocus();
    exec();
}

void TF_Erro::ContabilizacaoOnline()
{
    runBlock({QStringLiteral("BEGIN"),
              QStringLiteral("  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
              QStringLiteral("END;")});
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> form;
    std::exception_ptr failure;
    try {
        form = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(parentWidget());
        form->FormCreate();
        form->Q_Inconsistencia->close();
        form->Q_Inconsistencia->open();
        if (!form->Q_Inconsistencia->isEmpty())
            form->exec();
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever happened above, the window goes and the stored list is emptied.
    form.reset();
    runBlock({QStringLiteral("BEGIN"),
              QStringLiteral("  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
              QStringLiteral("  DELETE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"),
              QStringLiteral("END;")});
    if (failure)
        std::rethrow_exception(failure);
}

QString TF_Erro::informacoesTecnicas() const
{
    QString memo = m_ui->Memo1->toPlainText();
    memo.replace(u'\n', QStringLiteral("\r\n"));
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"),
                            memo,
                            QString(),
                            QStringLiteral("****** Mensagem Técnica ******"),
                            sMensagemTecnica};
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

void TF_Erro::keyPressEvent(QKeyEvent *event)
{
    // The OK button and Enter are the only ways out: Esc does not close the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Erro::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
