/*
 * Checks the data-aware edits against the fixture's query. It covers display versus edit text and
 * writing the field when the control is left. It also covers exit handlers and their refusals,
 * strict reading of typed numbers, read-only fields and emptied text. Destroyed controls, posting,
 * memo and date entry, and the image and text label are checked too. Most tests build an EditForm
 * and wait until its window is active. They then drive keys with QTest and compare the field
 * value, the data set state, the focused widget and db.reported, the messages shown to the user.
 */
#include "tests/platform/widgets/WidgetsFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DBDateEdit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBText.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/FieldLink.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavro;
using namespace tavro::widgets;
using namespace Qt::StringLiterals;

// A shown, active window with a data-aware edit, a memo, a date edit and a plain edit
// after them, all on the fixture's data source.
struct EditForm
{
    // editField lets a test bind the edit to another field, such as SALDO or CODIGO, while the
    // memo and date stay on OBS and NASCIMENTO.
    EditForm(WidgetsFixture &db, const QString &editField = u"NOME"_s)
    {
        auto *layout = new QVBoxLayout(&window);
        // The layout order is the Tab order, so Tab moves from the edit to the memo, then to the
        // date, then to the plain edit; the tests' focus checks rely on this.
        for (QWidget *w : std::initializer_list<QWidget *>{edit, memo, date, plain})
            layout->addWidget(w);
        edit->setDataSource(&db.source);
        edit->setDataField(editField);
        memo->setDataSource(&db.source);
        memo->setDataField(u"OBS"_s);
        date->setDataSource(&db.source);
        date->setDataField(u"NASCIMENTO"_s);
        // Callers must still wait with qWaitForWindowActive before setting focus, or the focus
        // events the edits react to may not arrive.
        window.show();
        window.activateWindow();
    }

    // Declared before the widget pointers, so the window exists first; addWidget reparents each
    // widget to it, and the window deletes them.
    QWidget window;
    DBEdit *edit = new DBEdit;
    DBMemo *memo = new DBMemo;
    DBDateEdit *date = new DBDateEdit;
    Edit *plain = new Edit;
};

class TestDataEdits : public QObject
{
    Q_OBJECT

private slots:
    // Unfocused, the edit shows the field's display text; focused, it shows the plain edit text.
    // Example: 1234.5 with format #,##0.00 shows as 1.234,50 and edits as 1234,5.
    void showsDisplayTextAndEditsTheEditText()
    {
        WidgetsFixture db;
        db.query.open();
        db.field(u"SALDO"_s).setDisplayFormat(u"#,##0.00"_s);
        EditForm form(db, u"SALDO"_s);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.plain->setFocus(); // the window gave the edit the focus first
        QCOMPARE(form.edit->text(), u"1.234,50"_s);
        // A numeric field's edit is aligned to the right.
        QCOMPARE(form.edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        form.edit->setFocus();
        QCOMPARE(form.edit->text(), u"1234,5"_s);
        form.plain->setFocus();
        QCOMPARE(form.edit->text(), u"1.234,50"_s);
        db.query.next();
        QCOMPARE(form.edit->text(), QString()); // Bruno has no balance
    }

    void leavingWritesThenRunsTheExitHandler_data()
    {
        // Mode 2 throws Abort, which keeps the user in the edit like an Error but reports no
        // message.
        QTest::addColumn<int>("handler"); // 0 accepts, 1 raises an error, 2 aborts
        QTest::addColumn<bool>("keepsFocus");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("accepted") << 0 << false << QStringList();
        // An Error's message reaches db.reported; an Abort does not.
        QTest::newRow("refused with an error") << 1 << true << QStringList{u"Código inexistente"_s};
        QTest::newRow("refused after its own message") << 2 << true << QStringList();
    }

    void leavingWritesThenRunsTheExitHandler()
    {
        QFETCH(int, handler);
        QFETCH(bool, keepsFocus);
        QFETCH(QStringList, reported);
        WidgetsFixture db;
        db.query.open();
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QStringList seenByHandler;
        // The handler reads the field, which shows whether the typed text was written before it
        // ran.
        form.edit->setExitHandler([&] {
            seenByHandler << db.field(u"NOME"_s).asString();
            if (handler == 1)
                throw Error(u"Código inexistente"_s);
            if (handler == 2)
                throw Abort();
        });

        form.edit->setFocus();
        form.edit->selectAll();
        QTest::keyClicks(form.edit, u"Beatriz"_s);
        // Typing puts the row in Edit, but the field is written only when the edit is left.
        QCOMPARE(db.query.state(), db::DataSetState::Edit);
        QTest::keyClick(form.edit, Qt::Key_Tab);

        QCOMPARE(seenByHandler, QStringList{u"Beatriz"_s}); // written before it ran
        // A refusal keeps the focus in the edit; otherwise it moves to the memo, next in Tab
        // order.
        QCOMPARE(QApplication::focusWidget(),
                 keepsFocus ? static_cast<QWidget *>(form.edit) : form.memo);
        QCOMPARE(db.reported, reported);
        if (keepsFocus) {
            // The user is still in the edit and can go on typing.
            QTest::keyClicks(form.edit, u"x"_s);
            // Typing after a refusal replaces the edit's text instead of adding to it.
            QCOMPARE(form.edit->text(), u"x"_s);
        }
    }

    // A number typed is read with the module's separators, strictly; what the field cannot
    // hold is refused with the field named, and the user stays in the edit with the row in
    // edit.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("message");
        // %1 is the text as typed.
        const QString notNumber = u"'%1' não é um valor numérico válido"_s;
        const QString beyond = u"'%1' está fora dos limites do campo CODIGO"_s;
        QTest::newRow("thousands and decimals")
            << u"SALDO"_s << u"1.234,5"_s << QVariant(1234.5) << QString();
        QTest::newRow("decimal comma") << u"SALDO"_s << u"1,5"_s << QVariant(1.5) << QString();
        QTest::newRow("negative") << u"SALDO"_s << u"-0,25"_s << QVariant(-0.25) << QString();
        // Here the dot only groups thousands, and "5" is not a group of three, so the entry is
        // refused rather than read as 1.5.
        QTest::newRow("dot grouping nothing")
            << u"SALDO"_s << u"1.5"_s << QVariant() << notNumber.arg(u"1.5"_s);
        QTest::newRow("groups of two")
            << u"SALDO"_s << u"1.23,5"_s << QVariant() << notNumber.arg(u"1.23,5"_s);
        QTest::newRow("whole number with thousands")
            << u"CODIGO"_s << u"1.234"_s << QVariant(qlonglong(1234)) << QString();
        // Too large for a qlonglong, so it is reported as beyond the field's limits, not as not
        // numeric.
        QTest::newRow("beyond a 64-bit integer")
            << u"CODIGO"_s << u"99999999999999999999"_s << QVariant()
            << beyond.arg(u"99999999999999999999"_s);
        // 1e308, inf and nan all parse as numbers but cannot fit a whole-number field, so each
        // gets the limits message.
        QTest::newRow("exponent") << u"CODIGO"_s << u"1e308"_s << QVariant()
                                  << beyond.arg(u"1e308"_s);
        QTest::newRow("infinity") << u"CODIGO"_s << u"inf"_s << QVariant() << beyond.arg(u"inf"_s);
        QTest::newRow("not a number")
            << u"CODIGO"_s << u"nan"_s << QVariant() << beyond.arg(u"nan"_s);
        // A fraction in an integer field gets its own message naming the field.
        QTest::newRow("fraction in a whole number")
            << u"CODIGO"_s << u"1,5"_s << QVariant()
            << u"'1,5' não é um número inteiro: o campo CODIGO aceita apenas números inteiros"_s;
        // Infinity is out of bounds even for a fraction field.
        QTest::newRow("infinity in a fraction field")
            << u"SALDO"_s << u"inf"_s << QVariant()
            << u"'inf' está fora dos limites do campo SALDO"_s;
    }

    void typedNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, message);
        WidgetsFixture db;
        db.query.open();
        // Saved so a refused entry can be shown to leave the field unchanged.
        const QVariant before = db.field(field).value();
        EditForm form(db, field);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus();
        form.edit->selectAll();
        QTest::keyClicks(form.edit, typed);
        QTest::keyClick(form.edit, Qt::Key_Tab);

        QCOMPARE(db.reported, message.isEmpty() ? QStringList() : QStringList{message});
        // The row stays in Edit whether the entry was accepted or refused.
        QCOMPARE(db.query.state(), db::DataSetState::Edit);
        QCOMPARE(db.field(field).value(), message.isEmpty() ? stored : before);
        QCOMPARE(QApplication::focusWidget(),
                 message.isEmpty() ? static_cast<QWidget *>(form.memo) : form.edit);
        if (!message.isEmpty())
            QCOMPARE(form.edit->text(), typed); // as typed, to be corrected
    }

    // Losing focus to another window is not leaving the control. Nothing is written and the
    // handler does not run. Back in the form, the edit has the focus again, and Tab then writes
    // "Ana!" and runs the handler once.
    void anotherWindowTakingTheFocusIsNoExit()
    {
        WidgetsFixture db;
        db.query.open();
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        int exits = 0;
        form.edit->setExitHandler([&] { ++exits; });
        form.edit->setFocus();
        QTest::keyClicks(form.edit, u"!"_s);

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(exits, 0);
        QCOMPARE(db.field(u"NOME"_s).asString(), u"Ana"_s);

        form.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QCOMPARE(QApplication::focusWidget(), form.edit);
        QTest::keyClick(form.edit, Qt::Key_Tab);
        QCOMPARE(exits, 1);
        QCOMPARE(db.field(u"NOME"_s).asString(), u"Ana!"_s);
    }

    // The handler shows a modal message box and the form is activated again, which would hand the
    // focus to the memo. The memo's exit handler must not run, the focus must go back to the edit,
    // and nothing is reported.
    void aRefusingHandlerWithAMessageBoxEntersNoOtherControl()
    {
        WidgetsFixture db;
        db.query.open();
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        int memoExits = 0;
        form.memo->setExitHandler([&] { ++memoExits; });
        form.edit->setExitHandler([&] {
            // Queued at zero delay so it runs inside the message box's own event loop and closes
            // it; warning blocks until then.
            QTimer::singleShot(0, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->accept();
            });
            ui::MessageService::warning(u"Nome já cadastrado"_s);
            // The window manager gives the form back its activation, and with it the
            // focus to the control the user was going to.
            form.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form.window));
            throw Abort();
        });
        form.edit->setFocus();
        QTest::keyClicks(form.edit, u"x"_s);
        QTest::keyClick(form.edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.edit);
        QCOMPARE(memoExits, 0);
        QVERIFY(db.reported.isEmpty());
    }

    // With the field read-only, and then with auto-edit off, typed keys are undone. The text stays
    // as it was and the row never leaves Browse.
    void typingIntoWhatCannotBeEditedGoesBack()
    {
        WidgetsFixture db;
        db.query.open();
        db.field(u"NOME"_s).setReadOnly(true);
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus();
        QTest::keyClicks(form.edit, u"zz"_s);
        QCOMPARE(form.edit->text(), u"Ana"_s);
        QCOMPARE(db.query.state(), db::DataSetState::Browse);

        db.field(u"NOME"_s).setReadOnly(false);
        db.source.setAutoEdit(false);
        QTest::keyClicks(form.edit, u"zz"_s);
        QCOMPARE(form.edit->text(), u"Ana"_s);
        QCOMPARE(db.query.state(), db::DataSetState::Browse);
    }

    // Deleting all the text stores null, not an empty string.
    void anEmptiedEditStoresNull()
    {
        WidgetsFixture db;
        db.query.open();
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus();
        form.edit->selectAll();
        QTest::keyClick(form.edit, Qt::Key_Delete);
        QTest::keyClick(form.edit, Qt::Key_Tab);
        QVERIFY(db.field(u"NOME"_s).isNull());
    }

    // runExitHandler writes the pending text and runs the handler directly. The handler's Error
    // reaches the caller instead of being reported, and the focus does not move.
    void leaveWritesAndRunsTheHandlerWithoutMovingTheFocus()
    {
        WidgetsFixture db;
        db.query.open();
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        int exits = 0;
        form.edit->setExitHandler([&] {
            ++exits;
            throw Error(u"recusado"_s);
        });
        form.edit->setFocus();
        QTest::keyClicks(form.edit, u"!"_s);
        QVERIFY_THROWS_EXCEPTION(Error, form.edit->runExitHandler());
        QCOMPARE(exits, 1);
        QCOMPARE(db.field(u"NOME"_s).asString(), u"Ana!"_s);
        QCOMPARE(QApplication::focusWidget(), form.edit);
        QVERIFY(db.reported.isEmpty());
        // ControlExit::of on the edit gives the same object as the edit's own controlExit.
        QCOMPARE(ControlExit::of(form.edit), form.edit->controlExit());
    }

    void aControlDestroyedWithTheFocusWritesNothingAndRunsNoExit_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::newRow("edit") << false;
        QTest::newRow("memo") << true;
    }

    // Destroying the focused control moves the focus away from it; by then neither its
    // pending text nor its exit handler may run, and its data set carries on without it.
    void aControlDestroyedWithTheFocusWritesNothingAndRunsNoExit()
    {
        QFETCH(bool, memo);
        WidgetsFixture db;
        db.query.open();
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QWidget *control = memo ? static_cast<QWidget *>(form.memo) : form.edit;
        // The same control seen through its ExitHandling interface, to install the handler.
        ExitHandling *exit = memo ? static_cast<ExitHandling *>(form.memo) : form.edit;
        int exits = 0;
        exit->setExitHandler([&] { ++exits; });
        control->setFocus();
        QTest::keyClicks(control, u"xyz"_s);

        // Deleted while focused and holding unwritten text.
        delete control;
        // Moving away and back shows that nothing was written to the row later either.
        db.query.next();
        db.query.prior();

        QCOMPARE(exits, 0);
        QCOMPARE(db.field(u"NOME"_s).asString(), u"Ana"_s);
        QVERIFY(db.field(u"OBS"_s).isNull());
        QVERIFY(db.reported.isEmpty());
    }

    // updateRecords writes the pending text of controls linked to the query, here the memo that
    // still has the focus, so post stores it.
    void pendingTextIsWrittenBeforeAPost()
    {
        WidgetsFixture db;
        db.query.open();
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.memo->setFocus();
        QTest::keyClicks(form.memo, u"observacao"_s);
        FieldLink::updateRecords(&db.query);
        db.query.post();
        QCOMPARE(db.field(u"OBS"_s).asString(), u"observacao"_s);
    }

    void memoAndDateWriteOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("refused");
        // Digits typed from the start fill the date's day, month and year: 15031999 becomes
        // 15/03/1999.
        QTest::newRow("date") << u"15031999"_s << QVariant(QDateTime(QDate(1999, 3, 15), {}))
                              << false;
        QTest::newRow("no such date")
            << u"31022020"_s << QVariant(QDateTime(QDate(1980, 2, 3), {})) << true;
    }

    void memoAndDateWriteOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(bool, refused);
        WidgetsFixture db;
        db.query.open();
        EditForm form(db);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QCOMPARE(form.date->displayText(), u"03/02/1980"_s);

        form.memo->setFocus();
        QTest::keyClicks(form.memo, u"linha 1"_s);
        // Return inside the memo starts a new line instead of leaving; only Tab leaves it and
        // writes.
        QTest::keyClick(form.memo, Qt::Key_Return);
        QTest::keyClicks(form.memo, u"linha 2"_s);
        QTest::keyClick(form.memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.date);
        QCOMPARE(db.field(u"OBS"_s).asString(), u"linha 1\nlinha 2"_s);

        form.date->setCursorPosition(0);
        QTest::keyClicks(form.date, typed);
        QTest::keyClick(form.date, Qt::Key_Tab);
        QCOMPARE(db.field(u"NASCIMENTO"_s).value(), stored);
        QCOMPARE(QApplication::focusWidget() == form.date, refused);
        QCOMPARE(db.reported.size(), refused ? 1 : 0);
    }

    // The text label shows the field's display text, and the image control stores an image as a
    // bitmap in the field.
    void imageStoresABitmapAndTextLabelFollows()
    {
        WidgetsFixture db;
        db.query.open();
        db.field(u"SALDO"_s).setDisplayFormat(u"#,##0.00"_s);
        DBText label;
        label.setDataSource(&db.source);
        label.setDataField(u"SALDO"_s);
        QCOMPARE(label.text(), u"1.234,50"_s);

        DBImage image;
        image.setDataSource(&db.source);
        image.setDataField(u"FOTO"_s);
        QVERIFY(image.image().isNull());
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        image.setImage(picture);
        // Setting an image puts the row in Edit.
        QCOMPARE(db.query.state(), db::DataSetState::Edit);
        // BM is the signature at the start of a BMP file.
        QVERIFY(db.field(u"FOTO"_s).asBytes().startsWith("BM"));
        QCOMPARE(image.image().size(), QSize(12, 8));

        db.query.post();
        // The next row has no picture or balance, so both controls follow the record and go empty.
        db.query.next();
        QVERIFY(image.image().isNull());
        QCOMPARE(label.text(), QString());
        // A read-only image control throws Error on setImage and leaves the field null.
        image.setReadOnly(true);
        QVERIFY_THROWS_EXCEPTION(Error, image.setImage(picture));
        QVERIFY(db.field(u"FOTO"_s).isNull());
    }
};

QTEST_MAIN(TestDataEdits)
#include "tst_dataedits.moc"
