/*
 * Tests TF_PesquisaGlobal5Report, which is set up through its parametrosPesquisa fields before
 * Open, rather than through arguments. Open returns an optional list of result values: no list
 * when nothing is confirmed, and a list when rows are confirmed. The tests cover the active and
 * inactive filter panel that a status column switches on, and the automatic close when only one
 * row is found. They also cover partial fetching of large results, the reset of the parameters
 * after each call, and ticking rows when several selections are allowed. Failures must reach the
 * fixture's error list and still reset the parameters.
 */
#include "tests/lookup/LookupFixture.h"

#include "lookup/ReportRowDelegate.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/Field.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/CxGridDBTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

tavro::widgets::CxGridDBTableView *grid(QDialog *dialog)
{
    return part<tavro::widgets::CxGridDBTableView>(dialog, u"cxGrid1DBTableView1"_s);
}

// Clicks the check box of a row's tick column.
void tick(QDialog *dialog, int row)
{
    auto *view = grid(dialog);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(view->model()->index(row, 0));
    // Without this feature flag, subElementRect has no check indicator to place, and the rectangle
    // would not be the box.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                    &option,
                                                    view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

const QString estados = u"select UF \"Código\", NOME \"Descrição\", ATIVO "
                        "from TAVRO.PESQ_ESTADO order by UF"_s;
// The constant SEL column is the tick column in multiple selection. The tests expect it to be
// shown as column 0 but left out of the field list.
const QString comSel = u"select 0 SEL, UF \"Código\", NOME \"Descrição\" "
                       "from TAVRO.PESQ_ESTADO order by UF"_s;

} // namespace

class TestPesquisaGlobal5Report : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LookupFixture> m_fixture;
    std::unique_ptr<TF_PesquisaGlobal5Report> m_dialog;

    // Column 0 is the code in every statement used with this helper except comSel, where column 0
    // is SEL.
    QStringList shownRows() { return columnValues(m_dialog->Query(), 0); }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LookupFixture>();
        m_dialog = std::make_unique<TF_PesquisaGlobal5Report>(nullptr);
    }

    void cleanup()
    {
        m_dialog.reset();
        m_fixture.reset();
    }

    void activeFilter_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("nomeCampoAtivo");
        QTest::addColumn<bool>("filter");
        QTest::newRow("active column in the select") << estados << QString() << true;
        // A word that merely contains the name switches the filter on as well.
        QTest::newRow("inativo in a condition") << u"select UF, NOME, ATIVO from TAVRO.PESQ_ESTADO "
                                                   "where 'inativo' <> 'x' order by UF"_s
                                                << QString() << true;
        QTest::newRow("named by the caller")
            << u"select UF, NOME, ATIVO SITUACAO from TAVRO.PESQ_ESTADO order by UF"_s
            << u"SITUACAO"_s << true;
        QTest::newRow("none") << u"select UF, NOME from TAVRO.PESQ_ESTADO order by UF"_s
                              << QString() << false;
    }

    void activeFilter()
    {
        QFETCH(QString, sql);
        QFETCH(QString, nomeCampoAtivo);
        QFETCH(bool, filter);
        m_dialog->parametrosPesquisa.Sql = sql;
        m_dialog->parametrosPesquisa.nomeCampoAtivo = nomeCampoAtivo;
        // Starts as the opposite of the expected value, so the check fails if the handler never
        // runs.
        bool panel = !filter;
        QStringList first;
        QStringList inactive;
        QStringList both;
        QStringList messages;
        QStringList afterNone;
        bool redInactive = false;
        whenModal([&](QDialog *d) {
            QTest::qWait(20); // the search that showing the dialog runs
            panel = part<QWidget>(d, u"pnlAtivo"_s)->isVisible();
            // With the filter on, the first view shows only active rows with a name: DO, RJ and
            // SP.
            first = shownRows();
            if (!filter)
                return;
            // From now on the searches are on the code, which every row has.
            part<QComboBox>(d, u"ComboBox1"_s)->setCurrentIndex(0);
            auto *ativos = part<QCheckBox>(d, u"chkAtivos"_s);
            auto *inativos = part<QCheckBox>(d, u"chkInativos"_s);
            // Ticking Inativos as well adds the inactive rows MG and XX. XX now appears because
            // the search is on the code.
            QTest::mouseClick(inativos, Qt::LeftButton);
            both = shownRows();
            // Rows DO and MG of the five: an active row in black, an inactive one in red, and
            // any row selected in white.
            const ReportRowDelegate *rows = m_dialog->rowDelegate();
            // textColor takes a row and whether it is selected.
            redInactive = rows->textColor(0, false) == QColor(Qt::black)
                          && rows->textColor(1, false) == QColor(Qt::red)
                          && rows->textColor(1, true) == QColor(Qt::white);
            // Unticking Ativos leaves only MG and XX. Unticking Inativos after that would leave no
            // status, so the dialog shows its message and keeps the rows.
            QTest::mouseClick(ativos, Qt::LeftButton);
            inactive = shownRows();
            tavro::ui::ScopedMessageHook hook([&](const tavro::ui::MessageRequest &request) {
                messages << request.text;
                return tavro::ui::MessageReply{};
            });
            QTest::mouseClick(inativos, Qt::LeftButton);
            afterNone = shownRows();
        });
        const std::optional<QStringList> result = m_dialog->Open();
        QCOMPARE(m_fixture->errors, QStringList());
        // The handler never confirms, so no list comes back.
        QVERIFY(!result);
        QCOMPARE(panel, filter);
        // The empty search on the name leaves out the row without one.
        const QStringList all{u"DO"_s, u"MG"_s, u"RJ"_s, u"SP"_s};
        if (!filter) {
            QCOMPARE(first, all);
            return;
        }
        QCOMPARE(first, (QStringList{u"DO"_s, u"RJ"_s, u"SP"_s}));
        QCOMPARE(both, (QStringList{u"DO"_s, u"MG"_s, u"RJ"_s, u"SP"_s, u"XX"_s}));
        QVERIFY(redInactive);
        QCOMPARE(inactive, (QStringList{u"MG"_s, u"XX"_s}));
        const QString informe = u"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"_s;
        QCOMPARE(messages, QStringList{informe});
        QCOMPARE(afterNone, inactive);
    }

    void oneRowClosesAtOnce_data()
    {
        QTest::addColumn<bool>("multiplas");
        QTest::addColumn<QString>("sql");
        QTest::newRow("one selection") << false
                                       << u"select UF, NOME from TAVRO.PESQ_ESTADO "
                                          "where UF = 'RJ'"_s;
        // Returned although nobody ticked it.
        QTest::newRow("several selections") << true
                                            << u"select 0 SEL, UF, NOME from TAVRO.PESQ_ESTADO "
                                               "where UF = 'RJ'"_s;
    }

    void oneRowClosesAtOnce()
    {
        QFETCH(bool, multiplas);
        QFETCH(QString, sql);
        m_dialog->parametrosPesquisa.Sql = sql;
        m_dialog->parametrosPesquisa.ResultField = 2;
        m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = multiplas;
        bool stayedOpen = false;
        whenModal([&](QDialog *d) {
            // Gives the opening search time to run, find the single row and close the dialog
            // before the check.
            QTest::qWait(50);
            stayedOpen = d->isVisible();
        });
        const std::optional<QStringList> result = m_dialog->Open();
        QVERIFY(!stayedOpen);
        QVERIFY(result);
        QCOMPARE(*result, QStringList{u"Rio de Janeiro"_s});
        QCOMPARE(m_dialog->parametrosPesquisa.ResultField, QVariant(1));
    }

    // Whether a search found one row or more takes two rows to tell: a search over many
    // reads only what the grid shows, not the whole result.
    void manyRowsFoundReadOnlyWhatIsShown()
    {
        // The recursive query inserts codes 1 to 3000 with names "Nome 1" to "Nome 3000", far more
        // rows than the grid shows.
        m_fixture->execute(u"CREATE TABLE TAVRO.PESQ_MUITOS (CODIGO NUMBER(6), NOME VARCHAR2(20));"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                           " WHERE i < 3000) INSERT INTO TAVRO.PESQ_MUITOS"
                           " SELECT i, 'Nome ' || i FROM n"_s);
        m_dialog->parametrosPesquisa.Sql = u"select CODIGO, NOME from TAVRO.PESQ_MUITOS"_s;
        m_dialog->parametrosPesquisa.ResultField = 2;
        int read = -1;
        bool stayedOpen = false;
        whenModal([&](QDialog *d) {
            stayedOpen = d->isVisible();
            read = m_dialog->Query()->fetchedCount();
        });
        m_dialog->Open();
        QVERIFY(stayedOpen);
        QVERIFY(read > 1);
        QVERIFY2(read < 3000, qPrintable(QString::number(read)));
    }

    void cancelResetsTheParameters()
    {
        TParametrosPesquisa &p = m_dialog->parametrosPesquisa;
        p.Sql = estados;
        p.ResultField = 2;
        p.DefaultField = 1;
        // With these settings the dialog opens on Código and =. After Esc every parameter returns
        // to the values checked below, whatever it held before.
        p.DefaultOperator = 4;
        p.nomeCampoAtivo = u"ATIVO"_s;
        p.utilizaMultiplasSelecao = true;
        QString field;
        QString operador;
        whenModal([&](QDialog *d) {
            field = part<QComboBox>(d, u"ComboBox1"_s)->currentText();
            operador = part<QComboBox>(d, u"ComboBox2"_s)->currentText();
            QTest::keyClick(part<QWidget>(d, u"Word_Search"_s), Qt::Key_Escape);
        });
        QVERIFY(!m_dialog->Open());
        QCOMPARE(field, u"Código"_s);
        QCOMPARE(operador, u"="_s);
        QCOMPARE(p.Sql, QString());
        QCOMPARE(p.ResultField, QVariant(1));
        QCOMPARE(p.DefaultField, QVariant(2));
        QCOMPARE(p.DefaultOperator, QVariant(3));
        QCOMPARE(p.nomeCampoAtivo, QString());
        QCOMPARE(p.Style, pgWordSearch);
        QVERIFY(!p.utilizaMultiplasSelecao);
    }

    void severalSelections_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("chosen");
        // The empty search on the name shows DO, MG, RJ and SP.
        QTest::newRow("ticked rows") << u"tick"_s << QStringList{u"MG"_s, u"SP"_s};
        QTest::newRow("select all") << u"all"_s << QStringList{u"DO"_s, u"MG"_s, u"RJ"_s, u"SP"_s};
        QTest::newRow("select all, then none") << u"none"_s << QStringList{};
        QTest::newRow("invert the ticks") << u"invert"_s << QStringList{u"DO"_s, u"RJ"_s};
        QTest::newRow("double click ticks and confirms")
            << u"double"_s << QStringList{u"MG"_s, u"RJ"_s};
    }

    void severalSelections()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, chosen);
        m_dialog->parametrosPesquisa.Sql = comSel;
        m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        QStringList fields;
        bool tickShown = false;
        int currentAfterAll = -1;
        whenModal([&](QDialog *d) {
            QTest::qWait(20);
            fields.clear();
            auto *list = part<QComboBox>(d, u"ComboBox1"_s);
            for (int i = 0; i < list->count(); ++i)
                fields << list->itemText(i);
            tickShown = !grid(d)->isColumnHidden(0)
                        && part<QWidget>(d, u"pnlMultiplasSelecao"_s)->isVisible();
            auto click = [&](const QString &button) {
                QTest::mouseClick(part<QToolButton>(d, button), Qt::LeftButton);
            };
            if (how == "tick"_L1 || how == "invert"_L1) {
                tick(d, 1);
                tick(d, 3);
            }
            if (how == "invert"_L1)
                click(u"btnInverterSelecao"_s);
            if (how == "all"_L1 || how == "none"_L1) {
                // Row 2 is made current so the test can check that selecting everything does not
                // move the current row.
                m_dialog->Query()->setCurrentRow(2);
                click(u"btnSelecionarTodos"_s);
                currentAfterAll = m_dialog->Query()->currentRow();
            }
            if (how == "none"_L1)
                click(u"btnDesmarcarTodos"_s);
            if (how == "double"_L1) {
                tick(d, 1);
                auto *view = grid(d);
                const QRect cell = view->visualRect(view->model()->index(2, 1));
                // Row 1 is ticked first. The double click then ticks row 2 and confirms, so the
                // result is MG and RJ without an OK click.
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
            QTest::mouseClick(part<QToolButton>(d, u"B_OK"_s), Qt::LeftButton);
        });
        const std::optional<QStringList> result = m_dialog->Open();
        QCOMPARE(m_fixture->errors, QStringList());
        QCOMPARE(fields, (QStringList{u"Código"_s, u"Descrição"_s}));
        QVERIFY(tickShown);
        if (how == "all"_L1)
            QCOMPARE(currentAfterAll, 2);
        QVERIFY(result);
        QCOMPARE(*result, chosen);
    }

    void failureGoesToTheMessageWindow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("resultField");
        QTest::addColumn<bool>("returnsList");
        // A failure that used to look like a cancel.
        QTest::newRow("rejected select") << u"select NADA from TAVRO.NAO_EXISTE"_s << 1 << false;
        // What was collected before the failure comes back.
        QTest::newRow("result column missing") << comSel << 7 << true;
    }

    void failureGoesToTheMessageWindow()
    {
        QFETCH(QString, sql);
        QFETCH(int, resultField);
        QFETCH(bool, returnsList);
        m_dialog->parametrosPesquisa.Sql = sql;
        m_dialog->parametrosPesquisa.ResultField = resultField;
        m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        if (returnsList) {
            whenModal([&](QDialog *d) {
                QTest::qWait(20);
                QTest::mouseClick(part<QToolButton>(d, u"btnSelecionarTodos"_s), Qt::LeftButton);
                QTest::mouseClick(part<QToolButton>(d, u"B_OK"_s), Qt::LeftButton);
            });
        }
        const std::optional<QStringList> result = m_dialog->Open();
        QCOMPARE(m_fixture->errors.size(), 1);
        QCOMPARE(bool(result), returnsList);
        if (result)
            QCOMPARE(*result, QStringList());
        // Sql is reset and the query closed even after a failure, so the next call starts from
        // defaults.
        QCOMPARE(m_dialog->parametrosPesquisa.Sql, QString());
        QVERIFY(!m_dialog->Query()->isActive());
    }

    void atMostNineDataColumns()
    {
        // Ten aliased columns, while the grid shows at most nine data columns. The field list must
        // still offer all ten.
        m_dialog->parametrosPesquisa.Sql
            = u"select UF C1, UF C2, UF C3, UF C4, UF C5, UF C6, UF C7, UF C8, UF C9, NOME C10 "
              "from TAVRO.PESQ_ESTADO"_s;
        QStringList shown;
        QStringList fields;
        whenModal([&](QDialog *d) {
            auto *view = grid(d);
            for (int c = 0; c < view->columnCount(); ++c) {
                if (!view->isColumnHidden(c))
                    shown << view->column(c).title;
            }
            auto *list = part<QComboBox>(d, u"ComboBox1"_s);
            for (int i = 0; i < list->count(); ++i)
                fields << list->itemText(i);
        });
        m_dialog->Open();
        QCOMPARE(shown,
                 (QStringList{u"C1"_s,
                              u"C2"_s,
                              u"C3"_s,
                              u"C4"_s,
                              u"C5"_s,
                              u"C6"_s,
                              u"C7"_s,
                              u"C8"_s,
                              u"C9"_s}));
        // The tenth can still be searched.
        QCOMPARE(fields.size(), 10);
    }
};

QTEST_MAIN(TestPesquisaGlobal5Report)
#include "tst_pesquisaglobal5report.moc"
