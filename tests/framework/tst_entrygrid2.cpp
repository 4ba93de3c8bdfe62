/*
 * Drives a list derived from TF_EntryGrid2 through Qt Test against a test item database. It checks
 * window sizing, the toolbar and popup menu, rights read at each show, key handling, the filter
 * dialog, program filters, sorting by title clicks, printing and reloading a row. init gives every
 * test slot a fresh database and a fresh ItemList on which FormCreate has already run; the list is
 * shown only inside each test, which is when rights are read and the query opened. Errors that the
 * framework sends to the exception sink are collected in m_errors so tests can count them. Modal
 * windows are answered through ModalAnswers or a polling QTimer, so a click that opens one can
 * return.
 */
#include "tests/framework/ItemTable.h"
#include "tests/framework/ModalAnswers.h"

#include "framework/TF_EntryGrid2.h"
#include "framework/TF_FiltroGlobal.h"
#include "platform/core/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/widgets/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

// The statement the list starts from. Tests compare GetSQLPrincipal with it and build the expected
// filtered text by wrapping it, so its exact text matters; with MINIMO at 2 the starting rows are
// codes 2, 3 and 10.
const QString kBase = u"SELECT CODIGO, NOME, VALOR FROM TAVRO.ITEM_TESTE WHERE CODIGO >= :MINIMO"_s;

// The smallest list a module would derive: the items from a minimum code on, in a grid,
// with the three record buttons counted instead of opening a record form.
class ItemList : public TF_EntryGrid2
{
public:
    // A null parent makes the list a top-level window; its title "Itens" is what print expects to
    // find in the PDF name "Listagem Itens.pdf".
    ItemList()
        : TF_EntryGrid2(nullptr)
    {
        setWindowTitle(u"Itens"_s);
    }

    // The base FormCreate runs first; then the query is prepared with its update object and
    // parameter, given to MainTable and the data source, and the grid is bound with bindListGrid,
    // through which the tests press Insert, Ctrl+P, double clicks and title clicks.
    void FormCreate() override
    {
        TF_EntryGrid2::FormCreate();
        Q_Item = new db::Query(this);
        prepareItemQuery(*Q_Item, m_update, kBase);
        Q_Item->paramByName(u"MINIMO"_s).setAsInteger(2);
        // Counts every open of the query; filter compares the count before and after to tell
        // whether the dialog reopened the list.
        Q_Item->events.afterOpen = [this](db::Query &) { ++opened; };
        MainTable = Q_Item;
        m_source.setDataSet(Q_Item);
        grid = new widgets::DBGrid;
        grid->setObjectName(u"DBGrid1"_s);
        grid->setDataSource(&m_source);
        QList<widgets::GridColumn> columns;
        for (const QString &name : {u"CODIGO"_s, u"NOME"_s, u"VALOR"_s}) {
            widgets::GridColumn column;
            // Name, field and title are the same text; titleClicks reads fieldName back to check
            // the sort the filter dialog is offered.
            column.name = column.fieldName = column.title = name;
            // opensFittingItsColumns overrides this width per column before the list is shown.
            column.width = 90;
            columns << column;
        }
        grid->setColumns(columns);
        clientArea()->layout()->addWidget(grid);
        bindListGrid(grid);
        // Print is enabled only here, so a list that never ran FormCreate keeps it disabled, as
        // toolbarAndMenu checks.
        B_Print()->setEnabled(true);
    }

    // Counts instead of opening a record form, and does not call the base.
    void B_NovoClick() override { ++novo; }
    // Calls the base and then counts, so altera rises once for each way "&Altera" is reached:
    // button, menu entry or double click.
    void B_AlteraClick() override
    {
        TF_EntryGrid2::B_AlteraClick();
        ++altera;
    }
    // Grid is assigned only while printsGrid is set, so print can reach the base handler with no
    // grid at all.
    void B_PrintClick() override
    {
        if (printsGrid)
            Grid = grid;
        TF_EntryGrid2::B_PrintClick();
    }

    // Walks the query from first to eof and returns the codes in the order the data set holds
    // them; the current record is left at the end.
    QStringList codes()
    {
        QStringList seen;
        for (Q_Item->first(); !Q_Item->eof(); Q_Item->next())
            seen << Q_Item->fieldByName(u"CODIGO"_s).asString();
        return seen;
    }

    db::Query *Q_Item = nullptr;
    widgets::DBGrid *grid = nullptr;
    // Cleared by print to leave Grid unassigned.
    bool printsGrid = true;
    // Incremented by the afterOpen handler set in FormCreate.
    int opened = 0;
    int novo = 0;
    int altera = 0;

private:
    db::UpdateSql m_update;
    db::DataSource m_source;
};

// Counts the occurrences of marker in text; titleClicks uses it to show that repeated clicks do
// not stack wrappers or markers.
int markers(const QString &text, const QString &marker)
{
    return int(text.count(marker));
}

} // namespace

// Each slot runs between init and cleanup, so no list, database or error survives from one test to
// the next.
class TestEntryGrid2 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ItemDatabase> m_db;
    std::unique_ptr<ItemList> m_list;
    // Filled by the exception sink installed in init.
    QStringList m_errors;

    // Rights, query opening and sizing all happen at show, so tests call this after arranging
    // their data and before acting.
    void showList()
    {
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }

    // Clicks 5 pixels inside the left edge of the column's header section, at half the header's
    // height, in viewport coordinates because sectionViewportPosition is measured in the viewport.
    void clickTitle(int column)
    {
        QHeaderView *header = m_list->grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Runs the filter button with the dialog answered by answer.
    void filterWith(const std::function<void(TF_FiltroGlobal *)> &answer)
    {
        // The answer is registered before the click; allAnswered then proves the window named
        // F_FiltroGlobal actually appeared.
        ModalAnswers answers;
        answers.add(u"F_FiltroGlobal"_s,
                    [answer](QWidget *window) { answer(qobject_cast<TF_FiltroGlobal *>(window)); });
        m_list->B_Filtro()->click();
        QVERIFY(answers.allAnswered());
    }

private slots:
    // The database and user come first, and the sink is set before the list exists so that errors
    // raised during construction are caught. FormCreate is called by hand because the list is not
    // shown here; ADMIN is a user the data rows show as unrestricted.
    void init()
    {
        m_db = std::make_unique<ItemDatabase>();
        m_db->setUser(u"ADMIN"_s);
        m_errors.clear();
        ui::setExceptionSink([this](const QString &message) { m_errors << message; });
        m_list = std::make_unique<ItemList>();
        m_list->FormCreate();
    }

    // Torn down in the reverse order of creation, and the sink reset to an empty function.
    void cleanup()
    {
        m_list.reset();
        m_db.reset();
        ui::setExceptionSink({});
    }

    // A list shown at no size of its caller's opens wide enough for all its columns (the
    // screen allowing) and tall; one its caller sized keeps that size.
    void opensFittingItsColumns_data()
    {
        // Three columns of 90 give 270 pixels; three of 600 give 1800.
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<bool>("sizedByCaller");
        QTest::newRow("narrow columns") << 90 << false;
        QTest::newRow("columns wider than the screen") << 600 << false;
        QTest::newRow("sized by its caller") << 90 << true;
    }

    void opensFittingItsColumns()
    {
        QFETCH(int, columnWidth);
        QFETCH(bool, sizedByCaller);
        // Widths are set before showing, since the size is chosen at show.
        for (int column = 0; column < 3; ++column)
            m_list->grid->setColumnWidth(column, columnWidth);
        if (sizedByCaller)
            m_list->resize(300, 200);
        showList();
        const QRect screen = m_list->screen()->availableGeometry();
        if (sizedByCaller) {
            QCOMPARE(m_list->size(), QSize(300, 200));
            return;
        }
        QVERIFY(m_list->width() <= screen.width());
        QVERIFY(m_list->height() <= screen.height());
        // At least 70 percent of the available height, in integer arithmetic.
        QVERIFY(m_list->height() >= screen.height() * 70 / 100);
        // Under 80 percent of the screen width the viewport must fit every column; otherwise the
        // window must take at least 90 percent. On a 1920-pixel screen, 270 < 1536 needs a
        // viewport of at least 270, and 1800 >= 1536 needs a width of at least 1728.
        const int columns = m_list->grid->horizontalHeader()->length();
        if (columns < screen.width() * 8 / 10)
            QVERIFY(m_list->grid->viewport()->width() >= columns);
        else
            QVERIFY(m_list->width() >= screen.width() * 9 / 10);
    }

    void toolbarAndMenu()
    {
        // Pairs each toolbar button with its menu entry, caption, hint and shortcut, so both are
        // checked against the same caption.
        struct Entry
        {
            QToolButton *button;
            QString caption, hint;
            bool enabled;
            QAction *entry;
            QKeySequence shortcut;
        };
        const QList<Entry> entries{
            {m_list->B_Novo(),
             u"&Novo"_s,
             u"Cria um novo registro"_s,
             true,
             m_list->Novo1(),
             QKeySequence(Qt::Key_Insert)},
            {m_list->B_Altera(),
             u"&Altera"_s,
             u"Altera o registro corrente"_s,
             true,
             m_list->Altera1(),
             QKeySequence(Qt::ALT | Qt::Key_Return)},
            {m_list->B_Exclui(),
             u"&Exclui"_s,
             u"Exclui o registro corrente"_s,
             true,
             m_list->Exclui1(),
             QKeySequence(Qt::CTRL | Qt::Key_Delete)},
            {m_list->B_Filtro(),
             u"&Filtro"_s,
             u"Filtra os dados"_s,
             true,
             m_list->Filtro1(),
             QKeySequence(Qt::CTRL | Qt::Key_F)},
            {m_list->B_Print(),
             u"&Imprime"_s,
             u"Imprime relatório de conferência"_s,
             false,
             m_list->Imprime1(),
             QKeySequence(Qt::CTRL | Qt::Key_P)},
            {m_list->B_Sair(),
             u"&Sair"_s,
             u"Fechar a tela"_s,
             true,
             m_list->Sair1(),
             QKeySequence(Qt::ALT | Qt::Key_F4)},
        };
        // A list that never ran FormCreate, showing the state the base constructor leaves.
        ItemList fresh;
        QCOMPARE(fresh.objectName(), u"F_EntryGrid2"_s);
        QCOMPARE(fresh.B_Print()->isEnabled(), false);
        for (const Entry &e : entries) {
            QCOMPARE(e.button->text(), e.caption);
            QCOMPARE(e.button->toolTip(), e.hint);
            QCOMPARE(e.entry->text(), e.caption);
            QCOMPARE(e.entry->shortcut(), e.shortcut);
        }
        // Left to right, with a divider after "&Exclui" and after "&Imprime".
        QStringList order;
        // Separators become "|" and buttons their objectName, found through widgetForAction.
        for (QAction *action : fresh.ToolBar1()->actions()) {
            auto *button = qobject_cast<QToolButton *>(fresh.ToolBar1()->widgetForAction(action));
            order << (action->isSeparator() ? u"|"_s : button->objectName());
        }
        QCOMPARE(order.join(u' '), u"B_Novo B_Altera B_Exclui | B_Filtro B_Print | B_Sair"_s);
        QStringList menu;
        // Separators are written as "-" followed by their objectName, so unnamed ones give "-" and
        // the one named N3 gives "-N3".
        for (QAction *action : fresh.PopupMenu1()->actions())
            menu << (action->isSeparator() ? u"-"_s + action->objectName() : action->objectName());
        QCOMPARE(menu.join(u' '),
                 u"Novo1 Altera1 Exclui1 - Filtro1 Imprime1 - Sair1 -N3 Permisses1"_s);
        QCOMPARE(fresh.Permisses1()->text(), u"Permissões"_s);
        QVERIFY(fresh.Permisses1()->shortcut().isEmpty());
        // The entries click their buttons.
        fresh.FormCreate();
        // Triggering the menu entries reaches the overridden handlers exactly once each.
        fresh.Novo1()->trigger();
        fresh.Altera1()->trigger();
        QCOMPARE(fresh.novo, 1);
        QCOMPARE(fresh.altera, 1);
    }

    void showReadsRights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<bool>("exclui");
        // Each user name matches a row, or no row, of the rights table in the test database; a
        // user with no row gets every right, and a view-only user turns "&Altera" into
        // "&Visualiza".
        QTest::newRow("no restriction") << u"ADMIN"_s << true << u"&Altera"_s << true;
        QTest::newRow("view only") << u"CONSULTA"_s << false << u"&Visualiza"_s << false;
        QTest::newRow("no delete") << u"ESTAGIARIO"_s << true << u"&Altera"_s << false;
        QTest::newRow("no insert") << u"FISCAL"_s << false << u"&Altera"_s << false;
        QTest::newRow("user without a row") << u"NINGUEM"_s << true << u"&Altera"_s << true;
    }

    // The rights are read at every show; "&Altera" stays enabled, and a disabled "&Novo"
    // takes its Ins shortcut with it.
    void showReadsRights()
    {
        QFETCH(QString, user);
        QFETCH(bool, novo);
        QFETCH(QString, middle);
        QFETCH(bool, exclui);
        // Set before show, because that is when rights are read.
        m_db->setUser(user);
        showList();
        QCOMPARE(m_list->B_Novo()->isEnabled(), novo);
        QCOMPARE(m_list->Novo1()->isEnabled(), novo);
        QCOMPARE(m_list->B_Exclui()->isEnabled(), exclui);
        QCOMPARE(m_list->Exclui1()->isEnabled(), exclui);
        QCOMPARE(m_list->B_Altera()->text(), middle);
        QVERIFY(m_list->B_Altera()->isEnabled());
        QVERIFY(m_list->Altera1()->isEnabled());
        // Show also opens the query and records its statement as the main one and the query as the
        // filter's table.
        QVERIFY(m_list->Q_Item->isActive());
        QCOMPARE(m_list->GetSQLPrincipal(), kBase);
        QCOMPARE(m_list->MainTableFiltro.data(), m_list->Q_Item);

        m_list->grid->setFocus();
        // Insert in the grid reaches B_NovoClick only when "&Novo" is enabled, so the count is 1
        // or 0.
        QTest::keyClick(m_list->grid, Qt::Key_Insert);
        QCOMPARE(m_list->novo, novo ? 1 : 0);
        // A double click on the rows presses "&Altera".
        QTest::mouseDClick(m_list->grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(m_list->altera, 1);

        // Read anew at the next show.
        m_list->hide();
        m_db->setUser(u"ADMIN"_s);
        showList();
        QVERIFY(m_list->B_Novo()->isEnabled());
        QCOMPARE(m_list->B_Altera()->text(), u"&Altera"_s);
    }

    // Enter anywhere in a list moves on to the next control and goes no further.
    void enterMovesOn()
    {
        // Added to the layout after the grid, so they come after it in the focus chain.
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        m_list->clientArea()->layout()->addWidget(first);
        m_list->clientArea()->layout()->addWidget(second);
        showList();
        // Baseline, because Return alone must not press "&Altera", whose shortcut is Alt+Return.
        int altera = m_list->altera;
        m_list->grid->setFocus();
        QTest::keyClick(m_list->grid, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), second);
        QCOMPARE(m_list->altera, altera);
        QVERIFY(m_list->isVisible());
    }

    // A list closes through "&Sair" and its Alt+F4 only: Esc, which closes a plain dialog,
    // leaves it open wherever the focus is.
    void onlySairCloses_data()
    {
        // Stored as int so QFETCH can read them back and cast them to Qt::Key and the modifiers.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<bool>("open");
        QTest::newRow("Esc in the grid") << int(Qt::Key_Escape) << 0 << true << true;
        QTest::newRow("Esc on the form") << int(Qt::Key_Escape) << 0 << false << true;
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier) << true << false;
    }

    void onlySairCloses()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, inGrid);
        QFETCH(bool, open);
        showList();
        // The window must be active for key events and shortcuts to reach it.
        m_list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_list.get()));
        QWidget *target = m_list.get();
        if (inGrid) {
            m_list->grid->setFocus();
            target = m_list->grid;
        } else if (QWidget *focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_list->isVisible(), open);
    }

    void failingRightsQueryReachesTheErrorWindow()
    {
        // Without the rights table the rights query fails at show: exactly one error must reach
        // the sink, and the main query must stay unopened.
        m_db->exec(u"DROP TABLE TAVRO.RESTRICAO_USUARIO"_s);
        showList();
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(!m_list->Q_Item->isActive());
    }

    void filter_data()
    {
        // Empty means the list is unfiltered before the dialog runs.
        QTest::addColumn<QString>("current"); // the criterion the list already holds
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("reopened");
        QTest::addColumn<QStringList>("codes");
        const QStringList all{u"2"_s, u"3"_s, u"10"_s};
        // 'Carla' is the name of code 3 here, so excluding it leaves 2 and 10; cancelling keeps
        // all three.
        QTest::newRow("accepted") << QString() << u"NOME <> 'Carla'"_s << true << true
                                  << QStringList{u"2"_s, u"10"_s};
        QTest::newRow("cancelled") << QString() << u"NOME <> 'Carla'"_s << false << false << all;
        // The same text the list already holds: nothing reopens, and the rows stay those of CODIGO
        // > 2.
        QTest::newRow("the statement the list holds")
            << u"CODIGO > 2"_s << u"CODIGO > 2"_s << true << false << QStringList{u"3"_s, u"10"_s};
        // Compared exactly: the value's case changes what the list shows.
        QTest::newRow("a value changed only in its case")
            << u"NOME <> 'carla'"_s << u"NOME <> 'Carla'"_s << true << true
            << QStringList{u"2"_s, u"10"_s};
    }

    // The filter acts on the statement of the show, keeps the query's parameters and is
    // remembered only when it changed the statement.
    void filter()
    {
        QFETCH(QString, current);
        QFETCH(QString, criterion);
        QFETCH(bool, accept);
        QFETCH(bool, reopened);
        QFETCH(QStringList, codes);
        showList();
        // Mirrors the wrapper the framework builds around the statement; the comparison trims only
        // the ends, so inner spacing must match exactly.
        const auto filteredBy = [](const QString &condition) {
            return u"SELECT * FROM ( "_s + kBase + u") X where ("_s + condition + u')';
        };
        // Puts the list in an already filtered state by hand, setting MINIMO again before the
        // open.
        if (!current.isEmpty()) {
            m_list->Q_Item->setSqlText(filteredBy(current));
            m_list->Q_Item->paramByName(u"MINIMO"_s).setAsInteger(2);
            m_list->Q_Item->open();
        }
        const QString before = m_list->Q_Item->sqlText();
        const int opened = m_list->opened;

        filterWith([&](TF_FiltroGlobal *dialog) {
            dialog->MemoWhere()->setPlainText(criterion);
            (accept ? dialog->B_OK() : dialog->B_Cancela())->click();
        });

        // Exactly one open when the statement changed, none otherwise.
        QCOMPARE(m_list->opened - opened, reopened ? 1 : 0);
        QCOMPARE(m_list->codes(), codes);
        // Empty unless the dialog changed the statement, including the row whose statement was set
        // by hand rather than through the dialog.
        QCOMPARE(m_list->GetCriterioFiltro(), reopened ? criterion : QString());
        QCOMPARE(m_list->Q_Item->sqlText().trimmed(),
                 reopened ? filteredBy(criterion) : before.trimmed());
        // The parameter keeps its value through the rewrite.
        QCOMPARE(m_list->Q_Item->paramByName(u"MINIMO"_s).value.toInt(), 2);
        // No wait cursor may be left behind, whichever way the dialog closed.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The dialog gets back what was accepted last: criterion and sort selection.
    void filterRemembersCriterionAndSort()
    {
        showList();
        filterWith([](TF_FiltroGlobal *dialog) {
            dialog->MemoWhere()->setPlainText(u"VALOR > 6"_s);
            dialog->setOrderSelectionText(u"NOME,\"VALOR desc\""_s);
            dialog->B_OK()->click();
        });
        // VALOR > 6 drops code 10, and sorting by NOME puts 3 before 2.
        QCOMPARE(m_list->codes(), (QStringList{u"3"_s, u"2"_s}));
        // The sort selection is kept verbatim for the next opening of the dialog.
        QCOMPARE(m_list->ULTIMO_ORDER_BY_Filtro, u"NOME,\"VALOR desc\""_s);
        QString shownCriterion, shownOrder;
        // The second opening only reads what the dialog shows, then cancels so nothing changes.
        filterWith([&](TF_FiltroGlobal *dialog) {
            shownCriterion = dialog->MemoWhere()->toPlainText();
            shownOrder = dialog->orderSelectionText();
            dialog->B_Cancela()->click();
        });
        QCOMPARE(shownCriterion, u"VALOR > 6"_s);
        QCOMPARE(shownOrder, u"NOME,\"VALOR desc\""_s);
    }

    // A re-open that fails reaches the error window with the hourglass gone and the new
    // statement kept.
    void failedReopenRestoresTheCursor()
    {
        showList();
        // Every later open throws, so the reopen after the accepted filter fails once the new
        // statement is in place.
        m_list->Q_Item->events.beforeOpen = [](db::Query &) {
            throw tavro::DatabaseError(u"ORA-00942: table or view does not exist"_s);
        };
        filterWith([](TF_FiltroGlobal *dialog) {
            dialog->MemoWhere()->setPlainText(u"CODIGO = 3"_s);
            dialog->B_OK()->click();
        });
        // Exactly one error, with the message text passed through unchanged.
        QCOMPARE(m_errors, QStringList{u"ORA-00942: table or view does not exist"_s});
        QVERIFY(!QApplication::overrideCursor());
        // The failed statement stays on the query instead of being rolled back.
        QVERIFY(m_list->Q_Item->sqlText().contains(u"where (CODIGO = 3)"_s));
    }

    // The program's condition joins the user's criterion; a rejected one leaves the list.
    void aplicaFiltro()
    {
        showList();
        filterWith([](TF_FiltroGlobal *dialog) {
            dialog->MemoWhere()->setPlainText(u"VALOR > 6"_s);
            dialog->B_OK()->click();
        });
        // The program condition is applied together with the user's criterion: VALOR > 6 keeps 2
        // and 3, and CODIGO < 5 keeps both.
        m_list->AplicaFiltro(u"CODIGO < 5"_s);
        QCOMPARE(m_list->codes(), (QStringList{u"2"_s, u"3"_s}));
        QCOMPARE(m_list->ULTIMA_CONDICAO_EXTRA, u"CODIGO < 5"_s);
        QCOMPARE(m_list->GetCriterioFiltro(), u"VALOR > 6"_s);

        const QString before = m_list->Q_Item->sqlText();
        QString message;
        ModalAnswers answers;
        // Reads and accepts the error box the rejected condition raises.
        answers.add(u"MessageBox"_s, [&message](QWidget *window) {
            message = qobject_cast<QMessageBox *>(window)->text();
            qobject_cast<QMessageBox *>(window)->accept();
        });
        // An unknown column ends in Abort after the message, leaving both the statement and the
        // last extra condition as they were.
        QVERIFY_THROWS_EXCEPTION(tavro::Abort, m_list->AplicaFiltro(u"SEM_COLUNA = 1"_s));
        QVERIFY(message.startsWith(u"Erro no filtro!"_s));
        QCOMPARE(m_list->Q_Item->sqlText(), before);
        QCOMPARE(m_list->ULTIMA_CONDICAO_EXTRA, u"CODIGO < 5"_s);
    }

    // A filter on a list still half read does not read the rest of it first: an accepted
    // criterion gives its rows, and a refused one leaves the list reading on from where it
    // was, every row once.
    void filterOnAHalfReadList_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << u"VALOR >= 395"_s << true;
        QTest::newRow("refused") << u"SEM_COLUNA = 1"_s << false;
    }

    void filterOnAHalfReadList()
    {
        QFETCH(QString, criterion);
        QFETCH(bool, accepted);
        // Adds codes 100 to 399, 300 rows with VALOR equal to the code, so the list is not read in
        // full at show.
        m_db->exec(u"WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n"
                   " WHERE i < 399) INSERT INTO TAVRO.ITEM_TESTE SELECT i, 'Item ' || i, i"
                   " FROM n;"_s);
        showList();
        db::Query &list = *m_list->Q_Item;
        QVERIFY(list.canFetchMore());
        const QString before = list.sqlText();
        // Stays at zero if AplicaFiltro never reads the remaining rows before applying the
        // condition.
        QSignalSpy readOn(&list, &db::Query::rowsFetched);
        QString message;
        ModalAnswers answers;
        answers.add(u"MessageBox"_s, [&message](QWidget *window) {
            message = qobject_cast<QMessageBox *>(window)->text();
            qobject_cast<QMessageBox *>(window)->accept();
        });
        if (accepted) {
            m_list->AplicaFiltro(criterion);
        } else {
            QVERIFY_THROWS_EXCEPTION(tavro::Abort, m_list->AplicaFiltro(criterion));
            QVERIFY(message.startsWith(u"Erro no filtro!"_s));
            QCOMPARE(list.sqlText(), before);
            QVERIFY(list.canFetchMore());
        }
        QCOMPARE(readOn.count(), 0);

        QStringList expected;
        if (accepted) {
            // VALOR >= 395 keeps codes 395 to 399.
            for (int code = 395; code <= 399; ++code)
                expected << QString::number(code);
        } else {
            // The refused condition leaves the original three rows plus all 300 added ones, each
            // once.
            expected << u"2"_s << u"3"_s << u"10"_s;
            for (int code = 100; code <= 399; ++code)
                expected << QString::number(code);
        }
        // Sorted by number because the reading order is not what is under test; duplicates or gaps
        // would still fail the comparison.
        QStringList codes = m_list->codes();
        std::sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) {
            return a.toInt() < b.toInt();
        });
        QCOMPARE(codes, expected);
    }

    void titleClicks_data()
    {
        // Builds rows in which column 1 is NOME and column 2 is VALOR.
        QTest::addColumn<bool>("filterFirst");  // a filter with a criterion and a sort
        QTest::addColumn<QList<int>>("clicks"); // grid columns clicked, in order
        QTest::addColumn<QString>("orderLine");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("first click ascending")
            << false << QList<int>{1} << u"ORDER BY \"NOME\" ASC /* ORDER ASC */"_s
            << QStringList{u"3"_s, u"10"_s, u"2"_s};
        QTest::newRow("second click descending")
            << false << QList<int>{1, 1} << u"ORDER BY \"NOME\" DESC /* ORDER DESC */"_s
            << QStringList{u"2"_s, u"10"_s, u"3"_s};
        QTest::newRow("third click ascending again")
            << false << QList<int>{1, 1, 1} << u"ORDER BY \"NOME\" ASC /* ORDER ASC */"_s
            << QStringList{u"3"_s, u"10"_s, u"2"_s};
        // Clicking a new title restarts at ascending, whatever the count of clicks on the previous
        // one.
        QTest::newRow("another title starts ascending")
            << false << QList<int>{2, 2, 1} << u"ORDER BY \"NOME\" ASC /* ORDER ASC */"_s
            << QStringList{u"3"_s, u"10"_s, u"2"_s};
        // The filter's "VALOR desc" is dropped, and ascending VALOR puts 3 before 2.
        QTest::newRow("after a sorted filter")
            << true << QList<int>{2} << u"ORDER BY \"VALOR\" ASC /* ORDER ASC */"_s
            << QStringList{u"3"_s, u"2"_s};
    }

    // Any number of clicks leave one marker and one wrapping; a filter's where stays and
    // its order by goes.
    void titleClicks()
    {
        QFETCH(bool, filterFirst);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, orderLine);
        QFETCH(QStringList, codes);
        showList();
        if (filterFirst) {
            filterWith([](TF_FiltroGlobal *dialog) {
                dialog->MemoWhere()->setPlainText(u"VALOR > 6"_s);
                dialog->setOrderSelectionText(u"\"VALOR desc\""_s);
                dialog->B_OK()->click();
            });
        }
        for (int column : clicks)
            clickTitle(column);

        const QString sql = m_list->Q_Item->sqlText();
        // The last line of the statement holds the sort clause with its direction comment.
        QCOMPARE(m_list->Q_Item->sql().last(), orderLine);
        QCOMPARE(markers(sql, u"/* Clausula ORDER BY */"_s), 1);
        QCOMPARE(markers(sql, u"SELECT * FROM ("_s), 1);
        // The marker and one sort clause.
        QCOMPARE(markers(sql.toLower(), u"order by"_s), 2);
        // A filter's where part survives the re-sorting.
        QCOMPARE(sql.contains(u"where (VALOR > 6)"_s), filterFirst);
        QCOMPARE(m_list->codes(), codes);
        QCOMPARE(m_list->Q_Item->paramByName(u"MINIMO"_s).value.toInt(), 2);
        // The filter dialog then offers the clicked field, without its direction.
        const QString field = m_list->grid->column(clicks.last()).fieldName;
        QCOMPARE(m_list->ULTIMO_ORDER_BY_Filtro, u'"' + field + u'"');
        QVERIFY(!QApplication::overrideCursor());
    }

    void print_data()
    {
        QTest::addColumn<bool>("gridGiven");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("previewed");
        // With no grid assigned, the handler shows neither a message nor a preview.
        QTest::newRow("no grid assigned") << false << false << QString() << false;
        QTest::newRow("nothing to print")
            << true << true << u"Não há registros para imprimir."_s << false;
        QTest::newRow("rows") << true << false << QString() << true;
    }

    // "&Imprime" lists the grid, titled and named after the window, or says why not.
    void print()
    {
        QFETCH(bool, gridGiven);
        QFETCH(bool, emptyList);
        QFETCH(QString, message);
        QFETCH(bool, previewed);
        // Must be set before the Ctrl+P below reaches B_PrintClick.
        m_list->printsGrid = gridGiven;
        if (emptyList)
            m_list->Q_Item->paramByName(u"MINIMO"_s).setAsInteger(100);
        showList();

        QString seenMessage;
        QString pdfName;
        bool seenPreview = false;
        // Polls every 5 milliseconds for the active modal window: accepts a message box, or
        // records the preview's PDF name and rejects it. It stops when it leaves scope at the end
        // of the test.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seenMessage = box->text();
                box->accept();
            } else if (auto *preview = qobject_cast<report::ReportPreview *>(modal)) {
                seenPreview = true;
                pdfName = preview->printer()->outputFileName();
                preview->reject();
            }
        });
        answer.start(5);
        // Ctrl+P in the grid is the "&Imprime" shortcut.
        QTest::keyClick(m_list->grid, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(seenMessage, message);
        QCOMPARE(seenPreview, previewed);
        if (previewed)
            QVERIFY2(pdfName.endsWith(u"/Listagem Itens.pdf"_s), qPrintable(pdfName));
        // No row may reach the error window, not even the empty list.
        QVERIFY(m_errors.isEmpty());
    }

    void reload_data()
    {
        QTest::addColumn<QString>("behind"); // what another session did to the row
        QTest::addColumn<QString>("nome");
        // Another session renames code 3, or deletes it (its child rows first), behind the list's
        // back.
        QTest::newRow("changed") << u"UPDATE TAVRO.ITEM_TESTE SET NOME = 'Carlota' WHERE CODIGO = 3"_s
                                 << u"Carlota"_s;
        QTest::newRow("vanished") << u"DELETE FROM TAVRO.ITEM_TESTE_FILHO;"
                                     "DELETE FROM TAVRO.ITEM_TESTE WHERE CODIGO = 3"_s
                                  << u"Carla"_s;
    }

    // The current row takes the stored values without anything written; a key that is
    // gone changes nothing.
    void reload()
    {
        QFETCH(QString, behind);
        QFETCH(QString, nome);
        showList();
        // Makes code 3 the current row.
        QVERIFY(m_list->Q_Item->locate(u"CODIGO"_s, {3}));
        // Snapshot to show that the reload leaves the update statements untouched.
        const QStringList modify = m_list->Q_Item->updateObject()->modifySql();
        m_db->exec(behind);
        // Called after behind has run, so only the reload meets the refusal; the reload must still
        // succeed without writing anything.
        m_db->refuseItemUpdates();

        // Reloads the current row by its CODIGO; when the key is gone, the row keeps the name it
        // already had.
        m_list->AtualizaValueFields(u"CODIGO"_s);

        QCOMPARE(m_list->Q_Item->fieldByName(u"NOME"_s).asString(), nome);
        QCOMPARE(m_list->Q_Item->fieldByName(u"CODIGO"_s).asInteger(), 3);
        // The row stays in Browse with nothing pending, so no edit was started to carry the new
        // values.
        QCOMPARE(m_list->Q_Item->state(), db::DataSetState::Browse);
        QVERIFY(!m_list->Q_Item->updatesPending());
        QCOMPARE(m_list->Q_Item->updateObject()->modifySql(), modify);
        // Reloading neither adds nor removes rows, even when the stored row is gone.
        QCOMPARE(m_list->codes(), (QStringList{u"2"_s, u"3"_s, u"10"_s}));
    }
};

// QTEST_MAIN creates the QApplication that the widgets, timers and modal windows need.
QTEST_MAIN(TestEntryGrid2)

#include "tst_entrygrid2.moc"
