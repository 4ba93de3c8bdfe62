/*
 * Drives two generations of lookup dialog, TF_PesquisaGlobal5 and the older TF_PesquisaGlobal,
 * against the states table of the fixture database. Each test first hands whenModal a lambda that
 * runs while the dialog is modal. That lambda reads widgets and query rows into locals captured by
 * reference and works the dialog with simulated clicks and keys. The test then calls Open, which
 * does not return until the dialog closes, and only afterwards compares what was recorded. init
 * builds a fresh LookupFixture and cleanup destroys it, so every test function and data row gets
 * its own fixture, whose errors list must stay empty.
 */
#include "tests/lookup/LookupFixture.h"

#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/db/Field.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DBGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Clicks a grid header section 5 pixels inside its left edge and halfway down the header, so the
// click lands on the section and not on a boundary. sectionViewportPosition gives viewport
// coordinates, which is why the click goes to the header's viewport and not to the header itself.
void clickTitle(QDialog *dialog, int column)
{
    auto *grid = part<tavro::widgets::DBGrid>(dialog, u"DBGrid1"_s);
    QHeaderView *header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Returns the combo box texts in list order, so comparisons also check the order of the fields.
QStringList items(QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Puts ROWID first, so in the query UF and NOME are zero-based columns 1 and 2. The tests check
// that the dialog hides that column and leaves it out of the field list.
const QString comRowid = u"select ROWID, UF \"Código\", NOME \"Descrição\" "
                         "from TAVRO.PESQ_ESTADO"_s;

} // namespace

class TestLookupGenerations : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test, so database changes and recorded errors never carry over from one
    // test to the next.
    std::unique_ptr<LookupFixture> m_fixture;

private slots:
    // QtTest calls init before each test function and before each data row, so a data-driven test
    // also starts from a clean fixture.
    void init() { m_fixture = std::make_unique<LookupFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // --- TF_PesquisaGlobal5

    void fiveOrdersHidesRowIdAndCountsOperatorsItsWay()
    {
        TF_PesquisaGlobal5 dialog(nullptr);
        QStringList fields;
        QString field;
        QString operador;
        QStringList rows;
        QStringList shownTitles;
        QStringList afterTitle;
        // locateEnabled starts true and locateEnabledTyped starts false, the opposite of what is
        // expected, so the final checks fail if the handler never runs.
        bool locateEnabled = true;
        bool locateEnabledTyped = false;
        bool wholeTextSelected = false;
        whenModal([&](QDialog *d) {
            auto *list = part<QComboBox>(d, u"ComboBox1"_s);
            fields = items(list);
            field = list->currentText();
            operador = part<QComboBox>(d, u"ComboBox2"_s)->currentText();
            rows = columnValues(dialog.Query(), 2); // after the row address and the code
            auto *grid = part<tavro::widgets::DBGrid>(d, u"DBGrid1"_s);
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (!grid->isColumnHidden(c))
                    shownTitles << grid->column(c).title;
            }
            // Read before the line is cleared below, because clearing would drop the selection
            // made when the dialog was shown.
            wholeTextSelected = part<QLineEdit>(d, u"Word_Search"_s)->selectedText() == "ant"_L1;
            auto *locate = part<QToolButton>(d, u"B_Localiza"_s);
            // With the search line empty the locate button must be disabled. Typing a single
            // letter must enable it, which shows that the button follows the text as it changes.
            part<QLineEdit>(d, u"Word_Search"_s)->clear();
            locateEnabled = locate->isEnabled();
            QTest::keyClicks(part<QLineEdit>(d, u"Word_Search"_s), u"a"_s);
            locateEnabledTyped = locate->isEnabled();
            // The ROWID column stays hidden after every opening.
            clickTitle(d, 2);
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (!grid->isColumnHidden(c))
                    afterTitle << grid->column(c).title;
            }
        });
        // A previous text is selected whole on showing.
        dialog.findChild<QLineEdit *>(u"Word_Search"_s)->setText(u"ant"_s);
        // DefaultField 3 names "Descrição" before ROWID leaves the list.
        dialog.Open(comRowid, 2, 3, 3, pgWordSearch, u" Descrição "_s);
        QCOMPARE(m_fixture->errors, QStringList());
        QCOMPARE(fields, (QStringList{u"Código"_s, u"Descrição"_s}));
        QCOMPARE(field, u"Descrição"_s);
        QCOMPARE(operador, u"Contendo"_s);
        // The row without a name goes last on Oracle and on the server, first on the
        // embedded engine.
        QCOMPARE(rows.size(), 5);
        // removeOne drops the empty name wherever the engine placed it, so the comparison that
        // follows does not depend on where NULLs sort.
        rows.removeOne(QString());
        QCOMPARE(rows,
                 (QStringList{u"Minas Gerais"_s,
                              u"Rio de Janeiro"_s,
                              u"São Paulo"_s,
                              u"Terra d'Oeste"_s}));
        QCOMPARE(shownTitles, (QStringList{u"Código"_s, u"Descrição"_s}));
        QCOMPARE(afterTitle, shownTitles);
        QVERIFY(wholeTextSelected);
        QVERIFY(!locateEnabled);
        QVERIFY(locateEnabledTyped);
    }

    void fiveSearchConfirmsASingleRow_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QVariant>("result");
        // janeiro matches only Rio de Janeiro, so the dialog closes by itself and returns RJ. The
        // letter a matches all four names, so the dialog stays open and the OK click returns the
        // current row.
        QTest::newRow("one row closes with it") << u"janeiro"_s << true << QVariant(u"RJ"_s);
        QTest::newRow("several rows: the first is current") << u"a"_s << false << QVariant(u"DO"_s);
    }

    void fiveSearchConfirmsASingleRow()
    {
        QFETCH(QString, value);
        QFETCH(bool, closed);
        QFETCH(QVariant, result);
        TF_PesquisaGlobal5 dialog(nullptr);
        bool closedBySearch = false;
        whenModal([&](QDialog *d) {
            auto *grid = part<tavro::widgets::DBGrid>(d, u"DBGrid1"_s);
            grid->setFocus();
            // End moves the current row to the last row, XX, before the search. The row "several
            // rows: the first is current" expects DO, which proves the search puts the current row
            // back on the first row it finds.
            QTest::keyClick(grid, Qt::Key_End);
            typeAndEnter(d, value);
            closedBySearch = !d->isVisible();
            if (!closedBySearch)
                QTest::mouseClick(part<QToolButton>(d, u"B_OK"_s), Qt::LeftButton);
        });
        const QVariant chosen = dialog.Open(comRowid + u" order by UF"_s, 2, 3, 3, pgWordSearch);
        QCOMPARE(closedBySearch, closed);
        QCOMPARE(chosen, result);
    }

    void fivePlainListFocusesTheGrid()
    {
        TF_PesquisaGlobal5 dialog(nullptr);
        QWidget *focused = nullptr;
        // Starts true so the check fails if the handler never runs. In pgSingle the locate button
        // must stay hidden.
        bool locateShown = true;
        whenModal([&](QDialog *d) {
            focused = QApplication::focusWidget();
            locateShown = part<QWidget>(d, u"B_Localiza"_s)->isVisible();
        });
        dialog.Open(comRowid, 2, 2, 3, pgSingle);
        QCOMPARE(focused, dialog.findChild<QWidget *>(u"DBGrid1"_s));
        QVERIFY(!locateShown);
    }

    // --- TF_PesquisaGlobal

    void oldSearchFillsItsParameter_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        // The statement compares upper(NOME), so the typed value must be uppercased and trimmed. "
        // ra " becomes RA, which Terra d'Oeste and Minas Gerais contain. mi starts only Minas
        // Gerais, s ends only Minas Gerais, and d'o reaches the parameter with its quote.
        QTest::newRow("conteúdo") << u"RadioConteudo"_s << u" ra "_s
                                  << QStringList{u"DO"_s, u"MG"_s};
        QTest::newRow("iniciado por") << u"RadioIniciado"_s << u"mi"_s << QStringList{u"MG"_s};
        QTest::newRow("finalizado por") << u"RadioFinalizado"_s << u"s"_s << QStringList{u"MG"_s};
        QTest::newRow("quote") << u"RadioConteudo"_s << u"d'o"_s << QStringList{u"DO"_s};
    }

    void oldSearchFillsItsParameter()
    {
        QFETCH(QString, mode);
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        TF_PesquisaGlobal dialog(nullptr);
        dialog.Query()->setSql({u"select UF, NOME from TAVRO.PESQ_ESTADO"_s,
                                u"where upper(NOME) like :WordSearch order by UF"_s});
        // Preset to % so the first opening lists every row before the handler sets the real
        // pattern.
        dialog.Query()->paramByName(u"WordSearch"_s).setAsString(u"%"_s);
        dialog.WordSearch = true;
        dialog.ResultField = 2;
        QString textOnShow = u"?"_s;
        QStringList rows;
        whenModal([&](QDialog *d) {
            textOnShow = part<QLineEdit>(d, u"Word_Search"_s)->text();
            QTest::mouseClick(part<QRadioButton>(d, mode), Qt::LeftButton);
            typeAndEnter(d, value);
            rows = columnValues(dialog.Query(), 0);
            QTest::keyClick(part<QWidget>(d, u"DBGrid1"_s), Qt::Key_Return);
        });
        dialog.findChild<QLineEdit *>(u"Word_Search"_s)->setText(u"old"_s);
        const QVariant chosen = dialog.Open();
        QCOMPARE(m_fixture->errors, QStringList());
        QCOMPARE(textOnShow, QString());
        QCOMPARE(rows, found);
        // GetResults counts columns from 1 here: 1 is UF and 2 is NOME. 3 lies past the
        // statement's two columns and gives a null value.
        QCOMPARE(chosen, dialog.GetResults(2));
        QCOMPARE(dialog.GetResults(1).toString(), found.first());
        QVERIFY(dialog.GetResults(3).isNull());
    }

    void oldTitleClickAlternatesAndRestoresAFailedOrder()
    {
        TF_PesquisaGlobal dialog(nullptr);
        // A compound statement can be ordered only by a column it names: its unnamed
        // second column makes the new order fail (the server names it and the third alike,
        // after the function, and then cannot tell which is meant).
        dialog.Query()->setSql(
            {u"select UF, upper(NOME), upper(UF) from TAVRO.PESQ_ESTADO where ATIVO = 1"_s,
             u"union select UF, upper(NOME), upper(UF) from TAVRO.PESQ_ESTADO"
             " where NOME like :WordSearch"_s,
             u"order by 2"_s});
        dialog.Query()->paramByName(u"WordSearch"_s).setAsString(u"%a%"_s);
        QStringList ascending;
        QStringList descending;
        QStringList messages;
        QStringList before;
        QStringList after;
        QStringList rowsAfter;
        whenModal([&](QDialog *d) {
            clickTitle(d, 0);
            ascending = columnValues(dialog.Query(), 0);
            clickTitle(d, 0);
            descending = columnValues(dialog.Query(), 0);
            // The hook is installed only after the two successful orderings, so it records only
            // the message from the failed order. It returns a default reply so that no real
            // message box blocks the test.
            tavro::ui::ScopedMessageHook hook([&](const tavro::ui::MessageRequest &request) {
                messages << request.text;
                return tavro::ui::MessageReply{};
            });
            before = dialog.Query()->sql();
            clickTitle(d, 1);
            after = dialog.Query()->sql();
            rowsAfter = columnValues(dialog.Query(), 0);
        });
        dialog.Open();
        QCOMPARE(m_fixture->errors, QStringList());
        QCOMPARE(ascending, (QStringList{u"DO"_s, u"MG"_s, u"RJ"_s, u"SP"_s}));
        QCOMPARE(descending, (QStringList{u"SP"_s, u"RJ"_s, u"MG"_s, u"DO"_s}));
        QCOMPARE(messages, QStringList{u"Erro no filtro!"_s});
        // The statement text and the rows must be the ones from before the failed click, showing
        // that the dialog reopens with the previous descending order.
        QCOMPARE(after, before);
        QCOMPARE(rowsAfter, descending);
    }
};

QTEST_MAIN(TestLookupGenerations)
#include "tst_lookupgenerations.moc"
