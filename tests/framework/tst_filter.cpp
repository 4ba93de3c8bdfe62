/*
 * Qt tests for the TFilter and TFilter5 dialogs. They check each form's title, size and button
 * captions, how each button ends the modal display, and what Enter does in a multi-line editor.
 * The Dialog template adds three widgets to either base: an edit whose ControlExit handler counts
 * its calls and can throw Abort, a memo, and a last edit. ModalAnswers holds callbacks keyed by
 * object name that act on a dialog once it is shown modally. Each test then checks allAnswered so
 * that no queued answer is left unused.
 */
#include "tests/framework/ModalAnswers.h"

#include "framework/TFilter.h"
#include "framework/TFilter5.h"
#include "platform/core/Errors.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/widgets/ControlExit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A dialog of each base with an edit that has an exit handler and a memo.
template<typename Base>
struct Dialog : Base
{
    // The three widgets are created in the order edit, memo, last, and Qt's default focus chain
    // follows creation order; enterInMemo relies on that order when Enter moves the focus to the
    // next field.
    explicit Dialog()
        : Base(nullptr)
    {
        edit = new QLineEdit(this->clientArea());
        edit->setObjectName(u"edit"_s);
        // The exit is tied to the edit; filter5Buttons expects its handler to run when a TFilter5
        // button takes the focus out of the edit.
        exit = new tavro::widgets::ControlExit(edit);
        exit->setHandler([this] {
            ++exits;
            // With refuse set, the handler throws tavro::Abort, which is expected to keep the
            // focus in the edit and the dialog open.
            if (refuse)
                throw tavro::Abort();
        });
        memo = new QPlainTextEdit(this->clientArea());
        last = new QLineEdit(this->clientArea());
        this->clientArea()->layout()->addWidget(edit);
        this->clientArea()->layout()->addWidget(memo);
        this->clientArea()->layout()->addWidget(last);
    }

    QLineEdit *edit;
    QPlainTextEdit *memo;
    QLineEdit *last;
    tavro::widgets::ControlExit *exit;
    // Incremented by the exit handler on each call, so a test can check that leaving the edit
    // really ran it.
    int exits = 0;
    bool refuse = false;
};

} // namespace

class TestFilter : public QObject
{
    Q_OBJECT

private slots:
    void filterForm()
    {
        TFilter dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), u"Filter"_s);
        // Exact pixel sizes are part of the form's expected layout, alongside the bold,
        // tooltip-less 76x25 buttons.
        QCOMPARE(dialog.size(), QSize(356, 148));
        for (QToolButton *button : {dialog.B_OK(), dialog.B_Cancela()}) {
            QCOMPARE(button->size(), QSize(76, 25));
            QVERIFY(button->font().bold());
            QCOMPARE(button->toolTip(), QString());
        }
        QCOMPARE(dialog.B_OK()->text(), u"&OK"_s);
        QCOMPARE(dialog.B_Cancela()->text(), u"&Cancela"_s);
    }

    void filter5Form()
    {
        TFilter5 dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), u"Filter5"_s);
        QCOMPARE(dialog.size(), QSize(405, 187));
        QCOMPARE(dialog.SpeedButton2()->text(), u"&OK"_s);
        QCOMPARE(dialog.SpeedButton1()->text(), u"&Cancela"_s);
    }

    // Both buttons of TFilter only close: the modal display ends with the cancel result.
    void filterButtonsClose_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancela") << false;
    }

    void filterButtonsClose()
    {
        QFETCH(bool, ok);
        TFilter dialog(nullptr);
        dialog.setObjectName(u"dialog"_s);
        ModalAnswers answers;
        // The answer runs once the dialog named "dialog" is shown modally and clicks the button
        // chosen by the row.
        answers.add(u"dialog"_s, [&dialog, ok](QWidget *) {
            (ok ? dialog.B_OK() : dialog.B_Cancela())->click();
        });
        // Both rows expect Rejected, so even OK does not accept in TFilter.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(answers.allAnswered());
    }

    // TFilter5's buttons take the focus out of the edit first, so its exit runs; a
    // refusing exit keeps the dialog open with the focus in the edit.
    void filter5Buttons_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << true << false << int(QDialog::Accepted);
        QTest::newRow("Cancela") << false << false << int(QDialog::Rejected);
        QTest::newRow("OK refused") << true << true << -1;
        QTest::newRow("Cancela refused") << false << true << -1;
    }

    void filter5Buttons()
    {
        QFETCH(bool, ok);
        QFETCH(bool, refuse);
        QFETCH(int, result);
        // A no-op sink keeps the Abort thrown by a refusing exit from being reported; the sink is
        // set back to empty at the end.
        tavro::ui::setExceptionSink([](const QString &) {});
        Dialog<TFilter5> dialog;
        dialog.setObjectName(u"dialog"_s);
        dialog.refuse = refuse;
        bool openAfterRefusal = false;
        ModalAnswers answers;
        answers.add(u"dialog"_s, [&](QWidget *) {
            // The window is activated and the edit focused so that the click has a focus to take
            // away; QTRY_VERIFY waits because activation arrives through the event loop.
            dialog.activateWindow();
            dialog.edit->setFocus();
            QTRY_VERIFY(dialog.edit->hasFocus());
            (ok ? dialog.SpeedButton2() : dialog.SpeedButton1())->click();
            if (!refuse)
                return;
            // After a refused click the dialog must still be visible with the focus in the edit.
            // refuse is then cleared so that ending the dialog cannot throw again, and done(-1)
            // gives the -1 result the refused rows expect.
            openAfterRefusal = dialog.isVisible() && dialog.edit->hasFocus();
            dialog.refuse = false;
            dialog.done(-1);
        });
        QCOMPARE(dialog.exec(), result);
        QVERIFY(answers.allAnswered());
        // Every row, Cancela included, must have run the exit at least once.
        QVERIFY(dialog.exits >= 1);
        QCOMPARE(openAfterRefusal, refuse);
        tavro::ui::setExceptionSink({});
    }

    // Enter in the memo: a new line in TFilter, the next field in TFilter5.
    void enterInMemo()
    {
        Dialog<TFilter> filter;
        filter.show();
        QVERIFY(QTest::qWaitForWindowActive(&filter));
        filter.memo->setFocus();
        QTest::keyClick(filter.memo, Qt::Key_Return);
        QVERIFY(filter.memo->hasFocus());
        // In TFilter, Return in the memo inserts a line break and the focus stays there.
        QCOMPARE(filter.memo->toPlainText(), u"\n"_s);
        filter.edit->setFocus();
        // Return in the single-line edit moves the focus to the next widget in the chain, the
        // memo.
        QTest::keyClick(filter.edit, Qt::Key_Return);
        QVERIFY(filter.memo->hasFocus());

        Dialog<TFilter5> filter5;
        filter5.show();
        QVERIFY(QTest::qWaitForWindowActive(&filter5));
        filter5.memo->setFocus();
        QTest::keyClick(filter5.memo, Qt::Key_Return);
        // In TFilter5 the memo does not take Return: the focus moves on to last and the memo stays
        // empty.
        QVERIFY(filter5.last->hasFocus());
        QCOMPARE(filter5.memo->toPlainText(), QString());
    }
};

QTEST_MAIN(TestFilter)
#include "tst_filter.moc"
