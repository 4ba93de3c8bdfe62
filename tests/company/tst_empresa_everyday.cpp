#include "tests/common/CsvReader.h"
#include "tests/common/GridText.h"
#include "tests/company/EmpresaTestCase.h"

#include "framework/ListExport.h"
#include "framework/ListStatus.h"
#include "platform/core/Settings.h"
#include "platform/db/Query.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/GridModel.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

// The company windows as someone who uses them all day meets them: the list tells its
// order, count and filter and exports what it shows; the record form reads in order.
class TestEmpresaEveryday : public EmpresaTestCase
{
    Q_OBJECT

    tavro::widgets::DBGrid *grid() const { return m_fx->list->DBGrid1; }
    int column(const QString &field) const { return grid()->columnIndex(u"DBGrid1"_s + field); }
    QString statusText() const
    {
        return m_fx->list->findChild<ListStatus *>()->statusLine()->text();
    }

    // The record form's control that holds the focus, as the page lays it out (a radio
    // button or the edit inside a date edit stand for their control).
    static QWidget *pageControl(QWidget *page)
    {
        QWidget *focused = QApplication::focusWidget();
        while (focused && focused->parentWidget() != page)
            focused = focused->parentWidget();
        return focused;
    }

private slots:
    void init()
    {
        // Each test starts with no window remembered.
        QFile::remove(tavro::Settings::filePath());
        setUpCompanyTest();
    }
    void cleanup() { tearDownCompanyTest(); }

    void listTellsItsOrderCountAndFilter()
    {
        showListAt(1);
        QTRY_COMPARE(statusText(), u"7 registros"_s);
        QHeaderView *header = grid()->horizontalHeader();
        QVERIFY(!header->isSortIndicatorShown());

        const int city = column(u"CIDADE"_s);
        emit grid()->titleClicked(city);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), city);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        const QString firstCity = m_fx->empresa().fieldByName(u"CIDADE"_s).asString();
        emit grid()->titleClicked(city);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        m_fx->empresa().first();
        QVERIFY(m_fx->empresa().fieldByName(u"CIDADE"_s).asString() >= firstCity);

        m_fx->list->AplicaFiltro(u"UF = 'MS'"_s);
        const int shown = m_fx->empresa().recordCount();
        QVERIFY(shown > 0 && shown < 7);
        QTRY_COMPARE(statusText(), u"Filtrada: %1 de 7 registros"_s.arg(shown));
        // The filter's statement has its own order: no title claims it.
        QVERIFY(!header->isSortIndicatorShown());
    }

    void exportsWhatTheListShows()
    {
        // A name with what a CSV cell must carry: accents, quotes, ';' and a line break.
        const QString awkward = u"Frigorífico \"Boi; Bom\"\nFilial"_s;
        {
            tavro::db::Query rename;
            rename.setDatabaseName(u"Data_Base"_s);
            rename.setSqlText(u"UPDATE TAVRO_FIS.EMPRESA SET RAZAO_SOCIAL = :NOME"
                              " WHERE CODIGO_EMPRESA = 1"_s);
            rename.paramByName(u"NOME"_s).setAsString(awkward);
            rename.execSql();
        }
        showListAt(1);
        QAction *action = m_fx->list->findChild<QAction *>(u"Exportar1"_s);
        QVERIFY(action);
        QCOMPARE(action->text(), u"Exportar..."_s);
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QVERIFY(m_fx->list->PopupMenu1()->actions().contains(action));

        // Filtered, ordered by name descending, the state dragged to second place.
        tavro::db::Query &empresa = m_fx->empresa();
        m_fx->list->AplicaFiltro(u"UF IN ('MS', 'GO')"_s);
        emit grid()->titleClicked(column(u"RAZAO_SOCIAL"_s));
        emit grid()->titleClicked(column(u"RAZAO_SOCIAL"_s));
        grid()->horizontalHeader()->moveSection(column(u"UF"_s), 1);

        QTemporaryDir dir;
        const QString file = dir.filePath(u"empresas.csv"_s);
        QVERIFY(m_fx->list->findChild<ListExport *>()->exportTo(file));
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = readSemicolonCsv(QString::fromUtf8(csv.readAll().mid(3)));
        QCOMPARE(rows, shownGridTable(*grid()));
        QCOMPARE(rows.first().at(1), u"Uf"_s);
        QCOMPARE(rows.size() - 1, empresa.recordCount());
        QVERIFY(rows.size() - 1 < 7);
        const auto named = std::find_if(rows.begin(), rows.end(), [&](const QStringList &row) {
            return row.contains(awkward);
        });
        QVERIFY2(named != rows.end(), "the company with the awkward name was not exported");
    }

    void exportFailureIsTold()
    {
        showListAt(1);
        QVERIFY(!m_fx->list->findChild<ListExport *>()->exportTo(u"/nao/existe/empresas.csv"_s));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().startsWith(u"Não foi possível exportar para /nao/existe"_s));
    }

    void dadosTabsInReadingOrder()
    {
        showListAt(1);
        alterCompany([&](QWidget *window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            auto *page = window->findChild<QWidget *>(u"Page_Dados"_s);
            auto *first = window->findChild<QWidget *>(u"E_ENDERECO"_s);
            QVERIFY(page && first);
            first->setFocus();
            QStringList visited{first->objectName()};
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *now = pageControl(page);
                if (!now)
                    break;
                QVERIFY2(now->isVisible() && now->isEnabled(), qPrintable(now->objectName()));
                if (now->objectName() == visited.last())
                    continue; // the next button of a group inside one control
                visited << now->objectName();
            }
            const QStringList reading{u"E_ENDERECO"_s,
                                      u"E_NUMERO"_s,
                                      u"E_BAIRRO"_s,
                                      u"E_CIDADE"_s,
                                      u"E_UF"_s,
                                      u"E_CEP"_s,
                                      u"E_CODIGO_PAIS"_s,
                                      u"E_FONE"_s,
                                      u"E_FAX"_s,
                                      u"E_E_MAIL"_s,
                                      u"E_HOME_PAGE"_s,
                                      u"DBRadioGroup1"_s,
                                      u"DBEdit12"_s,
                                      u"DBEdit13"_s,
                                      u"E_INSCRICAO_MUNICIPAL"_s,
                                      u"E_CODIGO_EAN"_s,
                                      u"E_NOME_FANTASIA"_s,
                                      u"E_SIGLA"_s,
                                      u"E_ESTABELECIMENTO_ORIGEM"_s,
                                      u"E_RAMO_ATIVIDADE"_s,
                                      u"E_DIRETOR"_s,
                                      u"E_DATA_REGISTRO"_s,
                                      u"E_NUMERO_REGISTRO"_s,
                                      u"E_ATIVIDADE_ECONOMICA"_s,
                                      u"E_NATUREZA_ESTABELECIMENTO"_s,
                                      u"E_QUANTIDADE_PROPRIETARIOS"_s,
                                      u"E_QUANTIDADE_FAMILIARES"_s,
                                      u"E_REGIME_TRIBUTARIO"_s};
            QCOMPARE(visited.mid(0, reading.size()), reading);
        });
    }

    void focusedControlIsScrolledIntoSight()
    {
        showListAt(1);
        alterCompany([&](QWidget *window) {
            window->resize(700, 330); // far smaller than the page
            QVERIFY(QTest::qWaitForWindowActive(window));
            auto *scroll = window->findChild<QScrollArea *>(u"Scroll_Dados"_s);
            auto *last = window->findChild<QWidget *>(u"E_QUANTIDADE_FAMILIARES"_s);
            QVERIFY(scroll && last);
            QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
            last->setFocus();
            const QRect seen(last->mapTo(scroll->viewport(), QPoint()), last->size());
            QVERIFY2(scroll->viewport()->rect().contains(seen),
                     qPrintable(u"at %1,%2"_s.arg(seen.x()).arg(seen.y())));
        });
    }

    void recordFormOpensAtAUsefulSize()
    {
        showListAt(1);
        alterCompany([&](QWidget *window) {
            auto *scroll = window->findChild<QScrollArea *>(u"Scroll_Dados"_s);
            QVERIFY(scroll);
            const QRect available = window->screen()->availableGeometry();
            // "Dados" shows whole, or the window already takes the whole screen.
            QVERIFY2(scroll->verticalScrollBar()->maximum() == 0
                         || window->height() >= available.height() - 1,
                     qPrintable(u"%1 x %2"_s.arg(window->width()).arg(window->height())));
            QVERIFY(window->width() >= 1000 || window->width() >= available.width() - 1);

            // The code of a stored company cannot change, and looks so.
            auto *code = window->findChild<QLineEdit *>(u"E_CODIGO_EMPRESA"_s);
            QVERIFY(code->isReadOnly());
            QCOMPARE(code->palette().color(QPalette::Base), code->palette().color(QPalette::Window));
            auto *name = window->findChild<QLineEdit *>(u"DBEdit2"_s);
            QVERIFY(name->palette().color(QPalette::Base)
                    != name->palette().color(QPalette::Window));
        });
    }

    void listComesBackAsLeft()
    {
        showListAt(1);
        const int city = column(u"CIDADE"_s);
        grid()->horizontalHeader()->resizeSection(city, 171);
        emit grid()->titleClicked(city);
        emit grid()->titleClicked(city);
        const QRect screen = m_fx->list->screen()->availableGeometry();
        const QRect placed(screen.topLeft() + QPoint(30, 40), QSize(640, 420));
        m_fx->list->setGeometry(placed);
        m_fx->list->close();

        // The next list opened, in this session or the next, is as the user left it.
        m_fx->list.reset();
        m_fx->list = std::make_unique<TF_Empresa>(nullptr);
        m_fx->list->FormCreate();
        showListAt(1);
        QCOMPARE(m_fx->list->geometry(), placed);
        QHeaderView *header = grid()->horizontalHeader();
        QCOMPARE(header->sectionSize(city), 171);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), city);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        m_fx->empresa().first();
        const QString top = m_fx->empresa().fieldByName(u"CIDADE"_s).asString();
        m_fx->empresa().last();
        QVERIFY(top >= m_fx->empresa().fieldByName(u"CIDADE"_s).asString());
    }
};

QTEST_MAIN(TestEmpresaEveryday)
#include "tst_empresa_everyday.moc"
