/*
 * Tests TF_PesquisaGlobal2, whose Open takes the statement and its settings as arguments and
 * returns the chosen value, or a null one on cancel. init creates both the fixture and the dialog,
 * so each test and data row works on an unfiltered dialog. A search is done as a user would do it,
 * through the search helper, and its effect is read from the query. The rows come from
 * columnValues and the statement lines from sql(). linesWith counts the WHERE lines to show that a
 * new search replaces the clause and does not add another.
 */
#include "tests/lookup/LookupFixture.h"

#include "lookup/TF_PesquisaGlobal2.h"
#include "platform/core/Errors.h"
#include "platform/widgets/DBGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Ordered by UF the rows are DO, MG, RJ, SP and XX, and XX has no name. That is why searches on
// the name can leave XX out while searches on the code reach it.
const QString estados = u"Select UF \"Código\", NOME \"Descrição\" from TAVRO.PESQ_ESTADO "
                        "order by UF"_s;

// Chooses the column, the operator and the case mode, types the value and presses Enter in
// the search line, as a user does.
void search(QDialog *dialog,
            const QString &field,
            const QString &operador,
            const QString &mode,
            const QString &value)
{
    auto *fields = part<QComboBox>(dialog, u"ComboBox1"_s);
    fields->setCurrentIndex(fields->findText(field));
    auto *operators = part<QComboBox>(dialog, u"ComboBox2"_s);
    operators->setCurrentIndex(operators->findText(operador));
    QTest::mouseClick(part<QRadioButton>(dialog, mode), Qt::LeftButton);
    auto *line = part<QLineEdit>(dialog, u"Word_Search"_s);
    // Focus goes to the line so that Return is handled by it. clear keeps a value from an earlier
    // search from being typed onto.
    line->setFocus();
    line->clear();
    typeText(line, value);
    QTest::keyClick(line, Qt::Key_Return);
}

// A case-sensitive prefix test per statement line, so only lines that begin with the text are
// counted.
int linesWith(const QStringList &sql, const QString &text)
{
    int count = 0;
    for (const QString &line : sql)
        count += line.startsWith(text) ? 1 : 0;
    return count;
}

// Same header click as in the other lookup test: 5 pixels into the section, in viewport
// coordinates.
void clickTitle(QDialog *dialog, int column)
{
    auto *grid = part<tavro::widgets::DBGrid>(dialog, u"DBGrid1"_s);
    QHeaderView *header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestPesquisaGlobal2 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LookupFixture> m_fixture;
    std::unique_ptr<TF_PesquisaGlobal2> m_dialog;

private slots:
    void init()
    {
        m_fixture = std::make_unique<LookupFixture>();
        m_dialog = std::make_unique<TF_PesquisaGlobal2>(nullptr);
    }

    void cleanup()
    {
        // Destroys the dialog, and with it its query, while the fixture still exists. The fixture
        // is released after it.
        m_dialog.reset();
        m_fixture.reset();
    }

    void searchNarrowsTheRows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        const QString upper = u"RadioMaiuscula"_s;
        const QString lower = u"RadioMinuscula"_s;
        const QString exact = u"RadioIdentico"_s;
        const QString nome = u"Descrição"_s;
        QTest::newRow("contendo, capitals")
            << nome << u"Contendo"_s << upper << u"ra"_s << QStringList{u"DO"_s, u"MG"_s};
        // The leading and trailing spaces are trimmed, so "  rio " becomes RIO under the capitals
        // mode and starts only Rio de Janeiro.
        QTest::newRow("iniciado") << nome << u"Iniciado"_s << upper << u"  rio "_s
                                  << QStringList{u"RJ"_s};
        QTest::newRow("finalizado, small letters")
            << nome << u"Finalizado"_s << lower << u"PAULO"_s << QStringList{u"SP"_s};
        QTest::newRow("identical refuses other case")
            << nome << u"Contendo"_s << exact << u"rio"_s << QStringList{};
        QTest::newRow("identical")
            << nome << u"Contendo"_s << exact << u"Rio"_s << QStringList{u"RJ"_s};
        QTest::newRow("equal") << u"Código"_s << u"="_s << upper << u"mg"_s << QStringList{u"MG"_s};
        // The exact mode compares the codes as typed. Ordered by UF, RJ and everything after it
        // are RJ, SP and XX. The "different" row must keep XX as well.
        QTest::newRow("greater or equal")
            << u"Código"_s << u">="_s << exact << u"RJ"_s << QStringList{u"RJ"_s, u"SP"_s, u"XX"_s};
        QTest::newRow("different") << u"Código"_s << u"<>"_s << exact << u"SP"_s
                                   << QStringList{u"DO"_s, u"MG"_s, u"RJ"_s, u"XX"_s};
        // An empty value matches every row whose column holds something.
        QTest::newRow("empty contendo") << nome << u"Contendo"_s << upper << QString()
                                        << QStringList{u"DO"_s, u"MG"_s, u"RJ"_s, u"SP"_s};
        // Only a to z change case: a small accented letter stays small, so it misses the
        // database's capitals; typed as a capital it matches.
        QTest::newRow("small accent kept")
            << nome << u"Iniciado"_s << upper << u"são"_s << QStringList{};
        QTest::newRow("capital accent")
            << nome << u"Iniciado"_s << upper << u"sÃo"_s << QStringList{u"SP"_s};
        QTest::newRow("accent not matched by its capital")
            << nome << u"Iniciado"_s << exact << u"SÃO"_s << QStringList{};
        QTest::newRow("quote in the value")
            << nome << u"Contendo"_s << upper << u"d'o"_s << QStringList{u"DO"_s};
        // These rows must find nothing and record no error: the quotes and the comment marker are
        // matched as part of the value and change nothing else in the statement.
        QTest::newRow("hostile value")
            << nome << u"Contendo"_s << exact << u"x' OR 'a'='a"_s << QStringList{};
        QTest::newRow("hostile value with a comment")
            << u"Código"_s << u"="_s << exact << u"SP' --"_s << QStringList{};
    }

    void searchNarrowsTheRows()
    {
        QFETCH(QString, field);
        QFETCH(QString, operador);
        QFETCH(QString, mode);
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        QStringList rows;
        QWidget *focused = nullptr;
        whenModal([&](QDialog *dialog) {
            search(dialog, field, operador, mode, value);
            // Read inside the handler, because confirming or closing the dialog closes the query.
            rows = columnValues(m_dialog->Query(), 0);
            focused = QApplication::focusWidget();
        });
        m_dialog->Open(estados, 1, 2, 1, pgWordSearch);
        QCOMPARE(m_fixture->errors, QStringList());
        QCOMPARE(rows, found);
        // Enter in the search panel moves on to the grid.
        QCOMPARE(focused, m_dialog->findChild<QWidget *>(u"DBGrid1"_s));
    }

    void confirmingReturnsTheResultColumn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter in the grid") << u"enter"_s;
        QTest::newRow("double click") << u"double"_s;
        QTest::newRow("OK button") << u"button"_s;
    }

    void confirmingReturnsTheResultColumn()
    {
        QFETCH(QString, how);
        whenModal([&](QDialog *dialog) {
            auto *grid = part<tavro::widgets::DBGrid>(dialog, u"DBGrid1"_s);
            grid->setFocus();
            // Down moves from DO to MG. All three ways of confirming must then return the name
            // column of MG's row, Minas Gerais. The double-click targets row 1 for the same
            // reason.
            QTest::keyClick(grid, Qt::Key_Down);
            if (how == "enter"_L1) {
                QTest::keyClick(grid, Qt::Key_Return);
            } else if (how == "double"_L1) {
                const QRect cell = grid->visualRect(grid->model()->index(1, 0));
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            } else {
                QTest::mouseClick(part<QToolButton>(dialog, u"B_OK"_s), Qt::LeftButton);
            }
        });
        const QVariant result = m_dialog->Open(estados, 2, 1, 1, pgWordSearch);
        QCOMPARE(result.toString(), u"Minas Gerais"_s);
        // Confirming closes the query, so a later Open starts from a closed cursor.
        QVERIFY(!m_dialog->Query()->isActive());
    }

    void cancelAndEmptyResultReturnNull_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << u"esc"_s;
        QTest::newRow("Cancela") << u"cancela"_s;
        QTest::newRow("OK on no rows") << u"empty"_s;
    }

    void cancelAndEmptyResultReturnNull()
    {
        QFETCH(QString, how);
        whenModal([&](QDialog *dialog) {
            if (how == "esc"_L1) {
                QTest::keyClick(part<QWidget>(dialog, u"DBGrid1"_s), Qt::Key_Escape);
            } else if (how == "cancela"_L1) {
                QTest::mouseClick(part<QToolButton>(dialog, u"B_Cancela"_s), Qt::LeftButton);
            } else {
                // ZZ matches no code, so OK with no current row must give the same null result as
                // a cancel.
                search(dialog, u"Código"_s, u"="_s, u"RadioIdentico"_s, u"ZZ"_s);
                QTest::mouseClick(part<QToolButton>(dialog, u"B_OK"_s), Qt::LeftButton);
            }
        });
        const QVariant result = m_dialog->Open(estados, 1, 2, 1, pgWordSearch);
        QVERIFY(result.isNull());
        QVERIFY(!m_dialog->isVisible());
    }

    void plainListHasNoSearch()
    {
        QStringList sqlAfterF3;
        bool panelShown = true;
        QWidget *focused = nullptr;
        whenModal([&](QDialog *dialog) {
            panelShown = part<QWidget>(dialog, u"Panel1"_s)->isVisible()
                         || part<QWidget>(dialog, u"B_Pesquisa"_s)->isVisible();
            focused = QApplication::focusWidget();
            auto *grid = part<tavro::widgets::DBGrid>(dialog, u"DBGrid1"_s);
            QTest::keyClick(grid, Qt::Key_F3);
            sqlAfterF3 = m_dialog->Query()->sql();
            QTest::keyClick(grid, Qt::Key_Return);
        });
        const QVariant result = m_dialog->Open(estados, 1, 2, 1, pgSingle);
        QVERIFY(!panelShown);
        QCOMPARE(focused, m_dialog->findChild<QWidget *>(u"DBGrid1"_s));
        // In pgSingle F3 must not add a WHERE clause. Return then confirms the first row, and with
        // result column 1 that returns DO.
        QCOMPARE(linesWith(sqlAfterF3, u"WHERE"_s), 0);
        QCOMPARE(result.toString(), u"DO"_s);
    }

    void searchAndOrderKeepEachOther()
    {
        QStringList afterOrder;
        QStringList rowsAfterOrder;
        QStringList sql;
        QStringList rows;
        whenModal([&](QDialog *dialog) {
            // Contendo a under capitals keeps DO, MG, RJ and SP. Ordering by Descrição gives MG,
            // RJ, SP, DO, following Minas, Rio, São and Terra.
            search(dialog, u"Descrição"_s, u"Contendo"_s, u"RadioMaiuscula"_s, u"a"_s);
            clickTitle(dialog, 1);
            afterOrder = m_dialog->Query()->sql();
            rowsAfterOrder = columnValues(m_dialog->Query(), 0);
            // F3 searches again, anywhere in the window.
            search(dialog, u"Descrição"_s, u"Contendo"_s, u"RadioMaiuscula"_s, u"o"_s);
            QTest::keyClick(part<QWidget>(dialog, u"DBGrid1"_s), Qt::Key_F3);
            sql = m_dialog->Query()->sql();
            rows = columnValues(m_dialog->Query(), 0);
        });
        m_dialog->Open(estados, 1, 2, 1, pgWordSearch);
        QCOMPARE(m_fixture->errors, QStringList());
        QCOMPARE(linesWith(afterOrder, u"WHERE"_s), 1);
        QCOMPARE(afterOrder.last(), u"ORDER BY \"Descrição\""_s);
        QCOMPARE(rowsAfterOrder, (QStringList{u"MG"_s, u"RJ"_s, u"SP"_s, u"DO"_s}));
        QCOMPARE(linesWith(sql, u"WHERE"_s), 1);
        QCOMPARE(sql.last(), u"ORDER BY \"Descrição\""_s);
        QCOMPARE(rows, (QStringList{u"RJ"_s, u"SP"_s, u"DO"_s}));
    }

    void quotedColumnNameCannotBreakTheStatement()
    {
        QStringList rows;
        QStringList ordered;
        whenModal([&](QDialog *dialog) {
            clickTitle(dialog, 1);
            ordered = columnValues(m_dialog->Query(), 0);
            // The combo box shows the alias with its quotes undoubled. The statement must quote it
            // again both for ORDER BY and for the search, or the search would record an error.
            search(dialog, u"Nome \"X\""_s, u"Iniciado"_s, u"RadioIdentico"_s, u"Rio"_s);
            rows = columnValues(m_dialog->Query(), 0);
        });
        m_dialog->Open(u"select UF, NOME \"Nome \"\"X\"\"\" from TAVRO.PESQ_ESTADO"_s,
                       1,
                       2,
                       1,
                       pgWordSearch);
        QCOMPARE(m_fixture->errors, QStringList());
        // Ordered by the quoted column; the row without a name goes last on Oracle and on
        // the server, first on the embedded engine.
        QCOMPARE(ordered.size(), 5);
        // Takes out the row without a name, whose place depends on the engine, before comparing
        // the order.
        ordered.removeOne(u"XX"_s);
        QCOMPARE(ordered, (QStringList{u"MG"_s, u"RJ"_s, u"SP"_s, u"DO"_s}));
        QCOMPARE(rows, QStringList{u"RJ"_s});
    }

    void failedSearchLeavesTheDialogOpen()
    {
        bool open = false;
        int rows = -1;
        bool cursorRestored = false;
        QStringList rowsAfterRetry;
        whenModal([&](QDialog *dialog) {
            // The table goes away under the dialog (no statement of it is left running).
            m_dialog->Query()->close();
            m_fixture->execute(u"ALTER TABLE TAVRO.PESQ_ESTADO RENAME TO PESQ_ESTADO_FORA"_s);
            search(dialog, u"Código"_s, u"="_s, u"RadioIdentico"_s, u"SP"_s);
            open = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
            rows = dialog->findChild<tavro::widgets::DBGrid *>(u"DBGrid1"_s)->model()->rowCount();
            // A null override cursor means no wait cursor was left behind by the failed search.
            cursorRestored = QGuiApplication::overrideCursor() == nullptr;
            m_fixture->execute(u"ALTER TABLE TAVRO.PESQ_ESTADO_FORA RENAME TO PESQ_ESTADO"_s);
            search(dialog, u"Código"_s, u"="_s, u"RadioIdentico"_s, u"SP"_s);
            rowsAfterRetry = columnValues(m_dialog->Query(), 0);
        });
        m_dialog->Open(estados, 1, 2, 1, pgWordSearch);
        // Exactly one error: the failed search. The retry after renaming back must succeed and
        // find SP.
        QCOMPARE(m_fixture->errors.size(), 1);
        QVERIFY(open);
        QCOMPARE(rows, 0);
        QVERIFY(cursorRestored);
        QCOMPARE(rowsAfterRetry, QStringList{u"SP"_s});
    }

    void rejectedSelectRaisesFromOpen()
    {
        // The select fails while opening, so Open throws before the dialog is shown. That is why
        // this test sets no modal handler.
        QVERIFY_THROWS_EXCEPTION(tavro::DatabaseError,
                                 m_dialog->Open(u"select NADA from TAVRO.NAO_EXISTE"_s,
                                                1,
                                                1,
                                                1,
                                                pgWordSearch));
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(!m_dialog->Query()->isActive());
    }

    void searchStaysOnScreenButNewCallStartsUnfiltered()
    {
        whenModal([&](QDialog *dialog) {
            search(dialog, u"Descrição"_s, u"Contendo"_s, u"RadioMinuscula"_s, u"rio"_s);
        });
        m_dialog->Open(estados, 1, 2, 1, pgWordSearch);
        QString text;
        bool minusculas = false;
        QStringList rows;
        QWidget *focused = nullptr;
        QString field;
        QString operador;
        whenModal([&](QDialog *dialog) {
            // The search line, the case mode and the grid keep the first call's values on screen.
            // The rows are read from the query, and there must be five, unfiltered. The field and
            // operator follow the second call's arguments, not the first call's choices.
            text = part<QLineEdit>(dialog, u"Word_Search"_s)->text();
            minusculas = part<QRadioButton>(dialog, u"RadioMinuscula"_s)->isChecked();
            rows = columnValues(m_dialog->Query(), 0);
            focused = QApplication::focusWidget();
            field = part<QComboBox>(dialog, u"ComboBox1"_s)->currentText();
            operador = part<QComboBox>(dialog, u"ComboBox2"_s)->currentText();
        });
        m_dialog->Open(estados, 1, 1, 2, pgWordSearch);
        QCOMPARE(text, u"rio"_s);
        QVERIFY(minusculas);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(focused, m_dialog->findChild<QWidget *>(u"Word_Search"_s));
        QCOMPARE(field, u"Código"_s);
        QCOMPARE(operador, u"Iniciado"_s);
    }
};

QTEST_MAIN(TestPesquisaGlobal2)
#include "tst_pesquisaglobal2.moc"
