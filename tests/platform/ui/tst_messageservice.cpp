/*
 * Checks MessageService. When a hook is installed, each request (kind, icon and text) goes to the
 * hook and the hook's reply is the answer; ScopedMessageHook puts the previous hook back when its
 * scope ends. Without a hook a real modal QMessageBox or QInputDialog opens. whenModal answers it
 * from a timer that fires inside the dialog's own event loop, and the tests check object names,
 * how closing is answered, that labels are plain text and that button captions are translated.
 * cleanup clears any hook so the real-window tests are not intercepted.
 */
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tavro::ui;
using namespace Qt::StringLiterals;

// Answers the next modal window once it is up, as a user would.
static void whenModal(std::function<void(QWidget *)> answer)
{
    // Parented to qApp because whenModal returns before the dialog exists; the service call that
    // follows blocks until the dialog is answered.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    // Polls every 10 ms; the modal dialog runs its own event loop, so this fires while the service
    // call is still blocked.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before answering so it answers at most one modal widget; deleteLater frees
            // it once control is back in the event loop.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

class TestMessageService : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { MessageService::setHook({}); }

    void hookAnswersInsteadOfAWindow()
    {
        QList<MessageRequest> asked;
        ScopedMessageHook hook([&](const MessageRequest &request) {
            asked << request;
            // The second member is the input text, empty here; confirm returns the No answer.
            return MessageReply{MessageAnswer::No, {}};
        });
        QCOMPARE(MessageService::confirm(u"Deseja excluir registro?"_s), MessageAnswer::No);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, MessageRequest::Kind::YesNo);
        QCOMPARE(asked[0].icon, MessageIcon::Question);
        QCOMPARE(asked[0].text, u"Deseja excluir registro?"_s);
    }

    void scopedHookPutsThePreviousOneBack()
    {
        int outerCalls = 0;
        MessageService::setHook([&](const MessageRequest &) {
            ++outerCalls;
            return MessageReply{};
        });
        {
            // While in scope, the inner hook replaces the outer one, so only the warning "y"
            // reaches the outer hook.
            ScopedMessageHook inner([](const MessageRequest &) { return MessageReply{}; });
            MessageService::warning(u"x"_s);
        }
        MessageService::warning(u"y"_s);
        QCOMPARE(outerCalls, 1);
    }

    void inputBoxThroughTheHook_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("value");
        // The hook always replies "novo"; only Ok accepts it, and Cancel leaves the old text
        // "antigo".
        QTest::newRow("ok") << int(MessageAnswer::Ok) << true << u"novo"_s;
        QTest::newRow("cancel") << int(MessageAnswer::Cancel) << false << u"antigo"_s;
    }

    void inputBoxThroughTheHook()
    {
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, value);
        ScopedMessageHook hook([&](const MessageRequest &) {
            return MessageReply{MessageAnswer(answer), u"novo"_s};
        });
        QString text = u"antigo"_s;
        // inputQuery returns whether the answer was accepted and writes into text only when it
        // was.
        QCOMPARE(MessageService::inputQuery(u"Senha"_s, u"Informe:"_s, text), accepted);
        QCOMPARE(text, value);
        // When cancelled, inputBox returns the default text it was given.
        QCOMPARE(MessageService::inputBox(u"Senha"_s, u"Informe:"_s, u"antigo"_s), value);
    }

    void realBoxIsNamedAndAnswered_data()
    {
        QTest::addColumn<bool>("withCancel");
        QTest::addColumn<int>("button"); // 0: close the box
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << false << int(QMessageBox::Yes) << int(MessageAnswer::Yes);
        QTest::newRow("no") << false << int(QMessageBox::No) << int(MessageAnswer::No);
        // Escape on a yes/no box answers No; on a box that also has Cancel, it answers Cancel.
        QTest::newRow("closed yes/no") << false << 0 << int(MessageAnswer::No);
        QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << int(MessageAnswer::Cancel);
        QTest::newRow("closed yes/no/cancel") << true << 0 << int(MessageAnswer::Cancel);
    }

    void realBoxIsNamedAndAnswered()
    {
        QFETCH(bool, withCancel);
        QFETCH(int, button);
        QFETCH(int, answer);
        QString seenName;
        QString seenText;
        whenModal([&](QWidget *modal) {
            seenName = modal->objectName();
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            seenText = box->text();
            if (button)
                box->button(QMessageBox::StandardButton(button))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        const QString text = u"Dados alterados. Deseja gravar o registro?"_s;
        // withCancel chooses between the three-button and the two-button call.
        const MessageAnswer got = withCancel ? MessageService::confirmWithCancel(text)
                                             : MessageService::confirm(text);
        QCOMPARE(int(got), answer);
        // The real box carries the object name "MessageBox".
        QCOMPARE(seenName, u"MessageBox"_s);
        QCOMPARE(seenText, text);
    }

    void realInputBoxReturnsTheTypedText()
    {
        whenModal([](QWidget *modal) {
            // The input dialog is named "InputBox" and starts with the default text in its line
            // edit.
            QCOMPARE(modal->objectName(), u"InputBox"_s);
            auto *line = modal->findChild<QLineEdit *>();
            QVERIFY(line);
            QCOMPARE(line->text(), u"abc"_s);
            line->setText(u"xyz"_s);
            // accept() makes inputBox return whatever the line edit holds, not the default.
            qobject_cast<QInputDialog *>(modal)->accept();
        });
        QCOMPARE(MessageService::inputBox(u"T"_s, u"P"_s, u"abc"_s), u"xyz"_s);
    }

    // Texts from the database may hold '<' and '&': they are shown as written.
    void textIsNeverReadAsMarkup_data()
    {
        // input chooses inputBox, with the text as the prompt, or error, with the text as the
        // message.
        QTest::addColumn<bool>("input");
        QTest::newRow("message box") << false;
        QTest::newRow("input box") << true;
    }

    void textIsNeverReadAsMarkup()
    {
        QFETCH(bool, input);
        const QString text = u"<b>ORA-00001</b>: chave <i>duplicada</i> &amp; <br>"_s;
        QStringList formats;
        whenModal([&](QWidget *modal) {
            // Every label showing the exact text is recorded, so one "plain" entry means a single
            // label shows it and as plain text; a rich label or a second label fails the check.
            for (const QLabel *label : modal->findChildren<QLabel *>()) {
                if (label->text() == text)
                    formats << (label->textFormat() == Qt::PlainText ? u"plain"_s : u"rich"_s);
            }
            // reject() closes either kind of dialog; the answer does not matter here.
            static_cast<QDialog *>(modal)->reject();
        });
        if (input)
            MessageService::inputBox(u"T"_s, text, {});
        else
            MessageService::error(text);
        QCOMPARE(formats, QStringList{u"plain"_s});
    }

    void standardButtonsSpeakTheActiveLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::newRow("portuguese") << int(Portuguese) << u"Sim"_s << u"Não"_s;
        QTest::newRow("english") << int(English) << u"Yes"_s << u"No"_s;
    }

    void standardButtonsSpeakTheActiveLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        // The active language drives Qt's translations, so the standard button captions follow it.
        LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(language);
        QStringList captions;
        whenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // '&' is removed because the captions carry a mnemonic marker.
            captions << box->button(QMessageBox::Yes)->text().remove(u'&')
                     << box->button(QMessageBox::No)->text().remove(u'&');
            box->button(QMessageBox::No)->click();
        });
        MessageService::confirm(u"?"_s);
        QCOMPARE(captions, (QStringList{yes, no}));
    }
};

QTEST_MAIN(TestMessageService)
#include "tst_messageservice.moc"
