/*
 * Tests the single form base through a small subclass: the size and place of the top strip and its
 * exit button, the keys that close the form while it runs modally, and where Enter moves the
 * focus. Each test builds its own SampleForm on the stack. The modal test queues its key presses
 * on a zero-delay timer, because exec() does not return until the form closes. The Enter test is
 * driven by a data table of start widget and grid column against the expected focus, column and
 * memo text.
 */
#include "framework/TF_Single_Form5.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// A window on the single form base with the controls the Enter rule cares about, in tab
// order: edit, memo, grid (three columns), edit.
class SampleForm : public TF_Single_Form5
{
public:
    // The member initializers have created the four widgets before this body runs. Adding them to
    // the client area's layout gives them the form as parent, and with it ownership.
    SampleForm()
        : TF_Single_Form5(nullptr)
    {
        auto *layout = clientArea()->layout();
        // The order of adding is the focus order the Enter rows expect: first, memo, grid, last.
        for (QWidget *w : std::initializer_list<QWidget *>{first, memo, grid, last})
            layout->addWidget(w);
        first->setObjectName(u"first"_s);
        memo->setObjectName(u"memo"_s);
        grid->setObjectName(u"grid"_s);
        last->setObjectName(u"last"_s);
        // Two rows and three columns. The Enter rows need column 2 to be the last one, so that
        // Enter from it wraps back to column 0.
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        // Gives the grid a current cell from the start, so currentIndex().column() is valid even
        // in rows that never touch the grid.
        grid->setCurrentIndex(model.index(0, 0));
    }

    QLineEdit *first = new QLineEdit;
    QPlainTextEdit *memo = new QPlainTextEdit;
    QTableView *grid = new QTableView;
    QLineEdit *last = new QLineEdit;
    // Held by value; the grid keeps only its address, so the model must live as long as the form.
    QStandardItemModel model;
};

class TestSingleForm5 : public QObject
{
    Q_OBJECT

private slots:
    void stripSitsOnTopWithTheButtonInTheToolBar()
    {
        SampleForm form;
        // FormCreate runs before show so the strip is built when the geometry is read.
        form.FormCreate();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The 37-pixel strip is made of a 5-pixel top panel, a 30-pixel toolbar at y 5 and a
        // 3-pixel bevel at y 34. The bevel overlaps the toolbar's last row (5 + 30 = 35 > 34) and
        // ends at 34 + 3 = 37, where the client area starts.
        QCOMPARE(form.Panel_ToolBar()->geometry(), QRect(0, 0, form.width(), 37));
        QCOMPARE(form.Panel_TopToolBar()->geometry(), QRect(0, 0, form.width(), 5));
        QCOMPARE(form.ToolBar1()->geometry(), QRect(0, 5, form.width(), 30));
        QCOMPARE(form.Bevel_Panel()->geometry(), QRect(0, 34, form.width(), 3));
        QCOMPARE(form.clientArea()->y(), 37);

        // Found by object name, it must be the very object the accessor returns.
        QToolButton *sair = form.findChild<QToolButton *>(u"B_Sair"_s);
        QCOMPARE(sair, form.B_Sair());
        QCOMPARE(sair->parentWidget(), form.ToolBar1());
        QVERIFY(sair->isVisible());
        QCOMPARE(sair->text(), u"&Sair"_s);
        QCOMPARE(sair->toolTip(), u"Fechar a tela"_s);
        QCOMPARE(sair->height(), 26);
        QVERIFY(sair->autoRaise());
        QVERIFY(sair->font().bold());
        QCOMPARE(sair->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        // Esc belongs to the menu action, not to the button.
        QCOMPARE(form.Sair1()->shortcut(), QKeySequence(Qt::Key_Escape));
        QCOMPARE(form.windowTitle(), u"<Inserir um Título>"_s);
    }

    // Esc (the menu entry) and the button's accelerator both end a modal display.
    void keysCloseTheModalForm_data()
    {
        // The key and its modifiers are stored as int and cast back to Qt::Key and
        // Qt::KeyboardModifiers in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier);
    }

    void keysCloseTheModalForm()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SampleForm form;
        bool clicked = false;
        // Both keys must reach the button's click, not just hide the form.
        connect(form.B_Sair(), &QToolButton::clicked, this, [&] { clicked = true; });
        QPointer<QWidget> seen;
        // The timer is queued before exec() and fires inside the modal loop that exec() starts.
        QTimer::singleShot(0, this, [&] {
            seen = QApplication::activeModalWidget();
            // Keys follow the focus of the active window, so nothing is sent until the modal form
            // is active.
            if (!seen || !QTest::qWaitForWindowActive(seen))
                return;
            form.memo->setFocus();
            QTest::keyClick(QApplication::focusWidget(),
                            Qt::Key(key),
                            Qt::KeyboardModifiers(modifiers));
            // An accelerator clicks with a short animation; a key that did nothing leaves
            // the form up: end it so the test goes on.
            if (!QTest::qWaitFor([&] { return !form.isVisible(); }, 2000))
                form.done(42);
        });
        // Blocks until the form closes, by the key or by the fallback done(42). The fallback's 42
        // fails the Rejected check below instead of hanging the run.
        const int result = form.exec();
        QCOMPARE(seen.data(), &form);
        QVERIFY(clicked);
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // Rows are start widget and grid column against expected focus, grid column and whether the
    // memo got a newline.
    void enterMovesOnUnderTheRecordFormRule_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("columnAfter");
        QTest::addColumn<bool>("newLine");
        QTest::newRow("edit to memo") << u"first"_s << 0 << u"memo"_s << 0 << false;
        QTest::newRow("memo takes a new line") << u"memo"_s << 0 << u"memo"_s << 0 << true;
        QTest::newRow("grid next column") << u"grid"_s << 1 << u"grid"_s << 2 << false;
        // Column 2 is the last of three, so Enter wraps to column 0 and the focus stays in the
        // grid.
        QTest::newRow("grid last column wraps") << u"grid"_s << 2 << u"grid"_s << 0 << false;
        // The tool button takes no focus: the last edit wraps to the first one.
        QTest::newRow("last edit wraps past the strip")
            << u"last"_s << 0 << u"first"_s << 0 << false;
    }

    void enterMovesOnUnderTheRecordFormRule()
    {
        QFETCH(QString, start);
        QFETCH(int, startColumn);
        QFETCH(QString, focusAfter);
        QFETCH(int, columnAfter);
        QFETCH(bool, newLine);

        SampleForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Row 1 at the start column. For rows not started in the grid, the column stays at
        // startColumn, which is 0 and matches columnAfter.
        form.grid->setCurrentIndex(form.model.index(1, startColumn));
        auto *startWidget = form.findChild<QWidget *>(start);
        startWidget->setFocus();

        // The key goes straight to the start widget, which holds the focus.
        QTest::keyClick(startWidget, Qt::Key_Return);

        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(form.grid->currentIndex().column(), columnAfter);
        QCOMPARE(form.memo->toPlainText().contains(u'\n'), newLine);
        // Enter only moves the focus; it never closes the form.
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TestSingleForm5)
#include "tst_single_form5.moc"
