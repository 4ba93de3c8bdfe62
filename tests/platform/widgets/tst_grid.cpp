/*
 * Tests the data-bound grid views against the shared people fixture. Each slot builds a
 * WidgetsFixture, opens its query, and hands its DataSource to a DBGrid or to a view inside a
 * CxGrid. It then checks what the model, header, footer and current index show as the data set
 * moves, closes, reopens or refuses a move. Columns come from GridColumn values made by the column
 * helper. LongList adds rows up to 3,000 so that reading past the first batch can be tested. Tests
 * that send keys or mouse clicks first show their window and wait until it is exposed or active,
 * so the input reaches a real widget.
 */
#include "tests/platform/widgets/WidgetsFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/EnterAdvance.h"
#include "platform/ui/KeyPreview.h"
#include "platform/widgets/BandedHeader.h"
#include "platform/widgets/CxGrid.h"
#include "platform/widgets/CxGridDBBandedTableView.h"
#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/GridModel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace tavro;
using namespace tavro::widgets;
using namespace Qt::StringLiterals;

// Builds a column bound to one field, named "col" plus the field name. For example,
// column(u"NOME", u"Nome", 90) gives colNOME, 90 pixels wide, with a left-aligned title. Every
// other GridColumn member keeps its default, and tests set those members on the returned copy.
static GridColumn column(const QString &field,
                         const QString &title,
                         int width,
                         Qt::Alignment titleAlignment = Qt::AlignLeft)
{
    GridColumn c;
    c.name = u"col"_s + field;
    c.fieldName = field;
    c.title = title;
    c.width = width;
    c.titleAlignment = titleAlignment;
    return c;
}

namespace {

// A grid shown over 3,000 people, far more than the data set reads at first.
struct LongList
{
    LongList()
    {
        // The recursive query counts i from 4 to 3000, adding rows whose CODIGO is i and whose
        // NOME is 'P' followed by i. So from row 3 on, row r holds code r + 1 and name P(r + 1);
        // row 2500 holds 2501. The rows are inserted before the query opens, so the open sees
        // them.
        db.sqlite->executeScript(
            u"WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            " INSERT INTO TAVRO.PESSOA (CODIGO, NOME) SELECT i, 'P' || i FROM n;"_s);
        db.query.open();
        grid.setColumns({column(u"CODIGO"_s, u"Código"_s, 60), column(u"NOME"_s, u"Nome"_s, 90)});
        grid.setDataSource(&db.source);
        grid.resize(300, 300);
        // Shown so that scroll-bar and key tests have a real viewport to act on.
        grid.show();
    }

    // Declared before the grid, so the data set is built first and destroyed last, after the grid
    // that reads it.
    WidgetsFixture db;
    DBGrid grid;
};

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void modelShowsRowsColumnsAndTitles()
    {
        WidgetsFixture db;
        db.query.open();
        // With this format, 1234.5 shows as 1.234,50: a dot groups thousands and a comma marks
        // decimals, as the check below expects.
        db.field(u"SALDO"_s).setDisplayFormat(u"#,##0.00"_s);
        DBGrid grid;
        GridColumn hidden = column(u"UF"_s, u"UF"_s, 30);
        hidden.visible = false;
        GridColumn left = column(u"SALDO"_s, u"Saldo"_s, 90);
        left.alignment = Qt::AlignLeft;
        grid.setColumns({column(u"CODIGO"_s, u"Código"_s, 76, Qt::AlignHCenter),
                         column(u"NOME"_s, u"Nome"_s, 120),
                         hidden,
                         left});
        grid.setDataSource(&db.source);
        const QAbstractItemModel *model = grid.model();

        // Four columns even though UF is hidden: hiding is done by the view (isColumnHidden(2)),
        // and the column stays in the model.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"Código"_s);
        // Masking to the horizontal bits compares only the centring given to the column, whatever
        // vertical flag the model adds.
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                     & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QCOMPARE(model->index(2, 1).data().toString(), u"Carla"_s);
        QCOMPARE(model->index(0, 3).data().toString(), u"1.234,50"_s);
        // Column 0 has no cell alignment of its own and holds a number, so it is right-aligned.
        // SALDO is also a number, but the AlignLeft set on it above wins.
        QCOMPARE(grid.cellAlignment(0), Qt::AlignRight); // a number, by its type
        QCOMPARE(grid.cellAlignment(1), Qt::AlignLeft);
        QCOMPARE(grid.cellAlignment(3), Qt::AlignLeft); // its own
        QCOMPARE(grid.columnWidth(0), 76);
        QVERIFY(grid.isColumnHidden(2));
        QCOMPARE(grid.fieldOf(1), &db.field(u"NOME"_s));

        // The model follows the data set's open state: zero rows while closed, all three again
        // after reopening.
        db.query.close();
        QCOMPARE(model->rowCount(), 0);
        db.query.open();
        QCOMPARE(model->rowCount(), 3);
    }

    void withoutColumnsItShowsTheFields()
    {
        WidgetsFixture db;
        db.query.open();
        DBGrid grid;
        grid.setDataSource(&db.source);
        // With no setColumns call, the model makes one column per field, titled with the field
        // name.
        QVERIFY(grid.gridModel()->hasDefaultColumns());
        QCOMPARE(grid.columnCount(), db.query.fieldCount());
        QCOMPARE(grid.column(1).title, u"NOME"_s);
        QCOMPARE(grid.model()->index(1, 1).data().toString(), u"Bruno"_s);
    }

    void gridAndDataSetShareTheCurrentRow()
    {
        WidgetsFixture db;
        db.query.open();
        DBGrid grid;
        grid.setColumns({column(u"CODIGO"_s, u"Código"_s, 60), column(u"NOME"_s, u"Nome"_s, 90)});
        grid.setDataSource(&db.source);
        // Binding puts the grid on the data set's current row, which is 0 right after opening.
        QCOMPARE(grid.currentIndex().row(), 0);

        db.query.next();
        QCOMPARE(grid.currentIndex().row(), 1);
        // The link runs both ways: choosing a grid cell moves the data set to that row.
        grid.setCurrentIndex(grid.model()->index(2, 1));
        QCOMPARE(db.query.currentRow(), 2);

        // Values edited in the data set show in its row at once.
        QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
        db.query.edit();
        db.field(u"NOME"_s).setValue(u"Carolina"_s);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(grid.model()->index(2, 1).data().toString(), u"Carolina"_s);
    }

    void scrollingPastTheFirstBatchShowsTheLateRows()
    {
        LongList list;
        auto &[db, grid] = list;
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Holds how many rows the first read brought. The next check proves the data set did not
        // read all 3,000 at once.
        const int first = grid.model()->rowCount();
        QVERIFY(first < 3000);

        // The user drags the scroll bar to the end, again and again.
        for (int i = 0; i < 40 && grid.model()->rowCount() < 3000; ++i) {
            // Each pass moves the bar to its current maximum and lets events run, so the grid can
            // ask for the next batch. The loop stops at 3,000 rows or after 40 passes.
            grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid.model()->rowCount(), 3000);
        // The rows on both sides of the first batch's end, plus two far ones. Each must hold P(row
        // + 1): for example, row 1500 holds P1501.
        for (const int row : {first - 1, first, first + 1, 1500, 2999})
            QCOMPARE(grid.model()->index(row, 1).data().toString(), u"P%1"_s.arg(row + 1));
        // The row clicked far down is the data set's current row.
        grid.setCurrentIndex(grid.model()->index(2500, 0));
        QCOMPARE(db.query.currentRow(), 2500);
        QCOMPARE(db.field(u"CODIGO"_s).asInteger(), 2501);
    }

    // Ctrl+End on a list not read to its end reads the rest and lands on its last row.
    void ctrlEndReachesTheLastRowOfALongList()
    {
        LongList list;
        auto &[db, grid] = list;
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.model()->rowCount() < 3000);

        // One Ctrl+End must both read every remaining row and move the grid and the data set to
        // the last one.
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.model()->rowCount(), 3000);
        QCOMPARE(grid.currentIndex().row(), 2999);
        QCOMPARE(db.query.currentRow(), 2999);
        QCOMPARE(db.field(u"CODIGO"_s).asInteger(), 3000);
        QCOMPARE(grid.model()->index(2999, 1).data().toString(), u"P3000"_s);
    }

    void aRefusedMoveBringsTheGridBack()
    {
        WidgetsFixture db;
        // The hook throws on every move, so the grid's request for row 2 is refused. The data set
        // stays on row 0 and the grid's index is put back there. The message reaches the fixture's
        // reported list, and setCurrentIndex returns normally.
        db.query.events.beforeScroll = [](db::Query &) { throw Error(u"Registro travado"_s); };
        db.query.open();
        DBGrid grid;
        grid.setDataSource(&db.source);
        grid.setCurrentIndex(grid.model()->index(2, 0));
        QCOMPARE(db.query.currentRow(), 0);
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(db.reported, QStringList{u"Registro travado"_s});
    }

    void titleClickDoubleClickAndPopupMenu()
    {
        WidgetsFixture db;
        db.query.open();
        QWidget window;
        // The grid sits in a layout inside a window, so the header and viewport get real sizes
        // before the mouse is used.
        auto *layout = new QVBoxLayout(&window);
        auto *grid = new DBGrid;
        layout->addWidget(grid);
        grid->setColumns({column(u"CODIGO"_s, u"Código"_s, 60), column(u"NOME"_s, u"Nome"_s, 90)});
        grid->setDataSource(&db.source);
        QMenu menu;
        menu.addAction(u"&Altera"_s);
        grid->setPopupMenu(&menu);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSignalSpy titles(grid, &DataGrid::titleClicked);
        QHeaderView *header = grid->horizontalHeader();
        // Clicks 10 pixels into the second title at half the header's height. titleClicked must
        // carry column index 1.
        QTest::mouseClick(header->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(header->sectionPosition(1) + 10, header->height() / 2));
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.at(0).at(0).toInt(), 1);

        QSignalSpy doubles(grid, &DataGrid::gridDoubleClicked);
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(doubles.size(), 1);
        // A double click on empty space below the rows still emits gridDoubleClicked, so the count
        // goes from 1 to 2.
        QTest::mouseDClick(grid->viewport(),
                           Qt::LeftButton,
                           {},
                           QPoint(5, grid->viewport()->height() - 5)); // below the rows
        QCOMPARE(doubles.size(), 2);

        // The signal is emitted directly instead of right-clicking. QTRY_VERIFY polls until the
        // menu is visible, and the menu is then closed.
        emit grid->customContextMenuRequested(cell.center());
        QTRY_VERIFY(menu.isVisible());
        menu.close();
    }

    void enterStaysInTheGridAndTheRuleMovesTheColumn()
    {
        WidgetsFixture db;
        db.query.open();
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *grid = new DBGrid;
        auto *ok = new QPushButton(u"OK"_s);
        // Being the default button, OK would accept the dialog on Return if the key ever reached
        // it.
        ok->setDefault(true);
        layout->addWidget(grid);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        grid->setColumns({column(u"CODIGO"_s, u"Código"_s, 60),
                          column(u"NOME"_s, u"Nome"_s, 90),
                          column(u"UF"_s, u"UF"_s, 30)});
        grid->setDataSource(&db.source);
        // Every key in the dialog goes to applyEnterAdvance in the RecordForm variant before any
        // other handling.
        new ui::KeyPreview(&dialog, [&](QKeyEvent *event) {
            return ui::applyEnterAdvance(&dialog, event, ui::EnterVariant::RecordForm);
        });
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        grid->setFocus();
        // Starts on row 1 in the last of the three columns, so Return must wrap to column 0 and
        // stay on row 1.
        grid->setCurrentIndex(grid->model()->index(1, 2));

        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex().column(), 0); // the last column wraps to the first
        QCOMPARE(grid->currentIndex().row(), 1);
        QVERIFY(dialog.isVisible()); // the default button never saw the key
        // A result of 0 means accept was never called.
        QCOMPARE(dialog.result(), 0);
    }

    // A key that both the grid's own entry and the window's claim: pressed in the grid it
    // fires the grid's (when enabled), elsewhere the window's; never neither.
    void ownEntryKeyWinsInTheGrid_data()
    {
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<bool>("gridEntryEnabled");
        QTest::addColumn<bool>("viaPopupMenu");
        QTest::addColumn<QString>("fired");
        QTest::newRow("in the grid") << true << true << false << u"grid"_s;
        QTest::newRow("in the grid, entry of its pop-up menu") << true << true << true << u"grid"_s;
        QTest::newRow("in the grid, its entry disabled") << true << false << false << u"window"_s;
        QTest::newRow("in another control") << false << true << false << u"window"_s;
    }

    void ownEntryKeyWinsInTheGrid()
    {
        QFETCH(bool, inGrid);
        QFETCH(bool, gridEntryEnabled);
        QFETCH(bool, viaPopupMenu);
        QFETCH(QString, fired);
        WidgetsFixture db;
        db.query.open();
        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        auto *grid = new DBGrid;
        auto *other = new QPushButton(u"Outro"_s);
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setDataSource(&db.source);
        QStringList firedEntries;
        auto *windowEntry = new QAction(u"&Novo"_s, &window);
        windowEntry->setShortcut(QKeySequence(Qt::Key_Insert));
        window.addAction(windowEntry);
        connect(windowEntry, &QAction::triggered, [&] { firedEntries << u"window"_s; });
        QMenu menu;
        auto *gridEntry = menu.addAction(u"&Adiciona"_s);
        gridEntry->setShortcut(QKeySequence(Qt::Key_Insert));
        // WidgetShortcut limits the entry's key to the widget that holds the action. In the
        // pop-up-menu row the entry is never added to the grid, so only setPopupMenu can let the
        // focused grid fire it.
        gridEntry->setShortcutContext(Qt::WidgetShortcut);
        gridEntry->setEnabled(gridEntryEnabled);
        if (!viaPopupMenu)
            grid->addAction(gridEntry);
        grid->setPopupMenu(&menu);
        connect(gridEntry, &QAction::triggered, [&] { firedEntries << u"grid"_s; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The key goes either to the grid or to a button beside it, which decides whose entry
        // should fire.
        QWidget *focused = inGrid ? static_cast<QWidget *>(grid) : other;
        focused->setFocus();
        // Focus arrives through the event loop, so the check polls until the chosen widget has it.
        QTRY_COMPARE(QApplication::focusWidget(), focused);

        QTest::keyClick(focused, Qt::Key_Insert);
        // Exactly one entry fires, and it is the one the row expects.
        QCOMPARE(firedEntries, QStringList{fired});
    }

    void checkBoxColumnWritesItsValues()
    {
        WidgetsFixture db;
        db.query.open();
        DBGrid grid;
        GridColumn check = column(u"ATIVO"_s, QString(), 41);
        check.checkBox = true;
        grid.setColumns({check, column(u"NOME"_s, u"Nome"_s, 90)});
        grid.setDataSource(&db.source);
        QAbstractItemModel *model = grid.model();
        // The check state comes from ATIVO: row 0 checked, row 1 unchecked.
        QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // Checking row 1 moves the data set to that row and writes "1" to ATIVO.
        QVERIFY(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(db.query.currentRow(), 1);
        QCOMPARE(db.field(u"ATIVO"_s).asString(), u"1"_s);

        // Once the grid is read-only, cells lose the checkable flag and setData refuses the
        // change.
        grid.setReadOnly(true);
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable));
        QVERIFY(!model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    }

    void footerCountsTheRows()
    {
        WidgetsFixture db;
        db.query.open();
        CxGrid container;
        auto *view = new CxGridDBTableView;
        GridColumn counted = column(u"CODIGO"_s, u"Empresa"_s, 76, Qt::AlignHCenter);
        counted.footerKind = SummaryKind::Count;
        // With this format the count shows as Total:3, and later as Total:1.234 for 1234 rows,
        // grouped with a dot.
        counted.footerFormat = u"Total:,0"_s;
        GridColumn summed = column(u"SALDO"_s, u"Saldo"_s, 90, Qt::AlignHCenter);
        summed.footerKind = SummaryKind::Sum;
        summed.footerFormat = u"#,##0.00"_s;
        view->setColumns({counted, column(u"NOME"_s, u"Nome"_s, 120), summed});
        view->setDataSource(&db.source);
        view->setFooterVisible(true);
        container.setView(view);
        container.resize(500, 300);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));

        QVERIFY(view->footer()->isVisible());
        QCOMPARE(view->footerText(0), u"Total:3"_s);
        QCOMPARE(view->footerText(1), QString());
        QCOMPARE(view->footerText(2), u"1.241,50"_s); // nulls left out

        db.query.close();
        // The query is closed before the script adds codes 4 to 1234, and opened again afterwards,
        // so the new open sees 1,234 rows.
        db.sqlite->executeScript(
            u"WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 1234)"
            " INSERT INTO TAVRO.PESSOA (CODIGO, NOME) SELECT i, 'P' || i FROM n;"_s);
        db.query.open();
        // The count is of the whole result: the footer reads the rows the grid had not
        // asked for yet, and the grid then holds them all.
        QCOMPARE(view->footerText(0), u"Total:1.234"_s);
        // The footer's count made the data set read every row, so the model now holds all of them
        // too.
        QCOMPARE(view->model()->rowCount(), 1234);
    }

    void columnsFitTheWidthKeepingTheirDesign()
    {
        WidgetsFixture db;
        db.query.open();
        CxGrid container;
        auto *view = new CxGridDBTableView;
        // Hidden columns take no share of the width: only 100 and 300 are fitted, in a 1 to 3
        // ratio. For example, a 580-pixel viewport would give about 145 and 435. The 3-pixel
        // tolerance allows for rounding.
        GridColumn hidden = column(u"UF"_s, u"UF"_s, 500);
        hidden.visible = false;
        view->setColumns(
            {column(u"CODIGO"_s, u"Código"_s, 100), hidden, column(u"NOME"_s, u"Nome"_s, 300)});
        view->setHeaderAlignment(Qt::AlignHCenter);
        view->setColumnAutoWidth(true);
        view->setRowSelect(true);
        view->setDataSource(&db.source);
        container.setView(view);
        container.resize(600, 300);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));

        const int available = view->viewport()->width();
        QCOMPARE(view->columnWidth(0) + view->columnWidth(2), available);
        QVERIFY(qAbs(view->columnWidth(0) * 3 - view->columnWidth(2)) <= 3);
        // Fitting changes only the shown width. The column keeps the width it was designed with.
        QCOMPARE(view->column(0).width, 100); // what a listing prints
        QCOMPARE(view->column(2).titleAlignment, Qt::AlignHCenter);
        QVERIFY(view->rowSelect());
    }

    void bandedViewListsItsBandsAndIgnoresClicksOnThem()
    {
        WidgetsFixture db;
        db.query.open();
        CxGrid container;
        auto *view = new CxGridDBBandedTableView;
        GridColumn a = column(u"CODIGO"_s, u"Código"_s, 80);
        a.band = 0;
        GridColumn b = column(u"NOME"_s, u"Nome"_s, 120);
        b.band = 1;
        view->setColumns({a, b});
        // Each band is given as caption, alignment and a flag. Column a is in band 0 and b in band
        // 1.
        view->setBands({{u"Empresa"_s, Qt::AlignHCenter, true}, {u"Dados"_s, Qt::AlignLeft, true}});
        view->setDataSource(&db.source);
        container.setView(view);
        container.resize(400, 300);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));

        QCOMPARE(view->bands().size(), 2);
        QCOMPARE(view->bands().at(1).caption, u"Dados"_s);
        QCOMPARE(view->column(1).band, 1);

        // A banded view must use a BandedHeader, or the clicks below would not test band rows.
        auto *header = qobject_cast<BandedHeader *>(view->horizontalHeader());
        QVERIFY(header);
        QSignalSpy titles(view, &DataGrid::titleClicked);
        const int x = header->sectionPosition(1) + 10;
        // A click 3 pixels from the top hits the band row and emits nothing. A click 4 pixels
        // above the bottom hits the column title and emits titleClicked(1).
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 3));
        QCOMPARE(titles.size(), 0);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() - 4));
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.at(0).at(0).toInt(), 1);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
