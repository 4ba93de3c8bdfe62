/*
 * Checks `applyEnterAdvance` for each `EnterVariant` in a window with two line edits, a plain-text
 * memo and a two-row grid. A `KeyPreview` on the window passes every key event to
 * `applyEnterAdvance` first. The tests press Return or Enter and then check where focus went,
 * which grid column became current, and whether the memo received a newline. Other keys must reach
 * the focused widget unchanged.
 */
#include "platform/ui/EnterAdvance.h"
#include "platform/ui/KeyPreview.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace tavro::ui;
using namespace Qt::StringLiterals;

// Lets `EnterVariant` be used as a `QTest` data column and fetched with `QFETCH`.
Q_DECLARE_METATYPE(tavro::ui::EnterVariant)

// A form in tab order: edit, memo, grid (three columns, the middle one hidden), edit.
struct Form
{
    explicit Form(EnterVariant variant)
    {
        // The layout reparents each widget to `window`, which then deletes them; insertion order
        // sets the tab order that Enter follows.
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{first, memo, grid, last})
            layout->addWidget(w);
        first->setObjectName(u"first"_s);
        memo->setObjectName(u"memo"_s);
        grid->setObjectName(u"grid"_s);
        last->setObjectName(u"last"_s);
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        // Hiding column 1 lets the record and filter cases check that advancing skips it, going
        // from column 0 straight to column 2.
        grid->setColumnHidden(1, true);
        grid->setCurrentIndex(model.index(0, 0));
        // The callback captures `this`, so `Form` must outlive the window's event handling; it is
        // built on the stack and never copied.
        new KeyPreview(&window, [this, variant](QKeyEvent *event) {
            return applyEnterAdvance(&window, event, variant);
        });
        window.show();
        window.activateWindow();
    }

    QWidget window;
    QLineEdit *first = new QLineEdit;
    QPlainTextEdit *memo = new QPlainTextEdit;
    QTableView *grid = new QTableView;
    QLineEdit *last = new QLineEdit;
    QStandardItemModel model;
};

class TestEnterAdvance : public QObject
{
    Q_OBJECT

private slots:
    void enterFollowsTheVariant_data()
    {
        QTest::addColumn<EnterVariant>("variant");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("columnAfter");
        QTest::addColumn<bool>("newLine");

        const auto list = EnterVariant::ListForm;
        const auto record = EnterVariant::RecordForm;
        const auto filter = EnterVariant::FilterDialog;
        QTest::newRow("list: edit") << list << u"first"_s << 0 << u"memo"_s << 0 << false;
        QTest::newRow("list: memo") << list << u"memo"_s << 0 << u"grid"_s << 0 << false;
        QTest::newRow("list: grid") << list << u"grid"_s << 0 << u"last"_s << 0 << false;
        // In the list variant, Enter on the last control wraps focus around to the first.
        QTest::newRow("list: last wraps") << list << u"last"_s << 0 << u"first"_s << 0 << false;
        QTest::newRow("record: edit") << record << u"first"_s << 0 << u"memo"_s << 0 << false;
        // In the record variant, Enter inside the memo inserts a newline instead of moving on.
        QTest::newRow("record: memo new line")
            << record << u"memo"_s << 0 << u"memo"_s << 0 << true;
        QTest::newRow("record: grid skips hidden column")
            << record << u"grid"_s << 0 << u"grid"_s << 2 << false;
        QTest::newRow("record: grid last column wraps")
            << record << u"grid"_s << 2 << u"grid"_s << 0 << false;
        QTest::newRow("filter: memo moves on")
            << filter << u"memo"_s << 0 << u"grid"_s << 0 << false;
        QTest::newRow("filter: grid last column wraps")
            << filter << u"grid"_s << 2 << u"grid"_s << 0 << false;
        QTest::newRow("filter: edit") << filter << u"last"_s << 0 << u"first"_s << 0 << false;
    }

    void enterFollowsTheVariant()
    {
        QFETCH(EnterVariant, variant);
        QFETCH(QString, start);
        QFETCH(int, startColumn);
        QFETCH(QString, focusAfter);
        QFETCH(int, columnAfter);
        QFETCH(bool, newLine);

        Form form(variant);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // Row 1 is chosen so that the row check after the key press catches advancing that also
        // changes the row.
        form.grid->setCurrentIndex(form.model.index(1, startColumn));
        auto *startWidget = form.window.findChild<QWidget *>(start);
        startWidget->setFocus();
        // Watches `first` for `returnPressed` whichever widget starts the case, so the row-count
        // check after the press holds in every row.
        QSignalSpy returnPressed(form.first, &QLineEdit::returnPressed);

        QTest::keyClick(startWidget, Qt::Key_Return);

        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(form.grid->currentIndex().column(), columnAfter);
        QCOMPARE(form.grid->currentIndex().row(), 1);
        QCOMPARE(form.memo->toPlainText().contains(u'\n'), newLine);
        QCOMPARE(returnPressed.size(), 0); // an edit never sees the Enter it moved on
    }

    void withoutFocusTheFilterDoesNothingAndTheListFocusesTheFirstControl()
    {
        for (const auto variant : {EnterVariant::FilterDialog, EnterVariant::ListForm}) {
            Form form(variant);
            QVERIFY(QTest::qWaitForWindowActive(&form.window));
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            QVERIFY(!QApplication::focusWidget());
            // The keypad Enter key is sent to the window itself, since no widget has focus.
            QTest::keyClick(&form.window, Qt::Key_Enter);
            QWidget *after = QApplication::focusWidget();
            if (variant == EnterVariant::FilterDialog)
                QVERIFY(!after);
            else
                QCOMPARE(after, form.first);
        }
    }

    void otherKeysPassThrough()
    {
        Form form(EnterVariant::ListForm);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.first->setFocus();
        QTest::keyClicks(form.first, u"ab"_s);
        // With Control held, Return is not treated as advance: focus stays and the typed text is
        // unchanged.
        QTest::keyClick(form.first, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(form.first->text(), u"ab"_s);
        QCOMPARE(QApplication::focusWidget(), form.first);
    }
};

QTEST_MAIN(TestEnterAdvance)
#include "tst_enteradvance.moc"
