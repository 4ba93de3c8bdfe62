/*
 * Qt Test suite for the accounting-inconsistency window, checking its grid, its footer count and
 * its printed report against rows inserted straight into the database. Before every test, init
 * builds a fresh session fixture, pins the server clock, selects company 2 and inserts three rows,
 * one of them with a description over 600 characters. Each test builds its own form through
 * createForm, then inspects either the widgets or the laid-out report, whose geometry is in points
 * and converted from millimetres with mm. The tests also cover the print dialog and, when
 * pdftotext exists, the text of a written PDF. cleanup tears down the data module before the
 * fixture.
 */
#include "tests/module/HostSessionFixture.h"

#include "framework/TF_ProcessarContabilizacaoInconsistencia.h"
#include "module/core/DataRoutines.h"
#include "module/core/TDataModule_Library.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/PdfText.h"
#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/GridModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace tavro;
using namespace Qt::StringLiterals;
using report::BandType;

namespace {

// Converts millimetres to points at 72 points per 25.4 mm inch, so 25.4 mm gives 72 pt and the
// 6.35 mm margin gives 18 pt.
qreal mm(qreal millimetres)
{
    return millimetres * 72.0 / 25.4;
}

// The page's left and top margins.
constexpr qreal margin = 6.35;

} // namespace

class TestProcessarContabilizacaoInconsistencia : public QObject
{
    Q_OBJECT

private:
    // Session fixture that provides the handle, raw queries and the server clock; it is rebuilt
    // for every test.
    std::unique_ptr<HostSessionFixture> m_suite;
    // Data module whose Database1 is attached to the fixture's handle in init.
    std::unique_ptr<TDataModule_Library> m_dataModule;
    // Description of at least 600 characters, used to check truncation in the grid and band
    // stretching in the report.
    QString m_longText;

    // Inserts one row through positional parameters :1 to :6, bound in column order; the date is
    // passed as text.
    void addRow(int empresa,
                const QString &data,
                qint64 chave,
                const QString &especie,
                const QString &documento,
                const QString &descricao)
    {
        auto statement = m_suite->query(
            u"INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, "
            "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (:1, :2, :3, :4, :5, :6)"_s);
        statement->bind(1, empresa);
        statement->bind(2, data);
        statement->bind(3, chave);
        statement->bind(4, especie);
        statement->bind(5, documento);
        statement->bind(6, descricao);
        statement->step();
    }

    // FormCreate has to run after construction before a test reads the form; with a null parent,
    // the unique_ptr alone owns the window.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> createForm()
    {
        auto form = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(nullptr);
        form->FormCreate();
        return form;
    }

private slots:
    // Runs before each test; the data module must be bound to the fixture's handle before queries
    // run on the session.
    void init()
    {
        m_suite = std::make_unique<HostSessionFixture>();
        m_dataModule = std::make_unique<TDataModule_Library>(nullptr, QString());
        m_dataModule->Database1->setHandle(m_suite->handle());
        // Pins the date to 15/12/2026, which the period line and the printed date are expected to
        // show.
        m_suite->setServerClock(QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30)));
        db::Query company;
        company.setDatabaseName(u"Data_Base"_s);
        company.setSqlText(u"BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(2); END;"_s);
        company.execSql();

        m_longText.clear();
        // Appends numbered sentences until the text reaches 600 characters, so each sentence
        // differs and the final words identify the end of the text.
        for (int i = 1; m_longText.size() < 600; ++i)
            m_longText += u"Lançamento %1 sem conta de contrapartida definida. "_s.arg(i);
        addRow(2, u"2026-12-14 00:00:00"_s, 9002, u"NF Saída"_s, u"000321"_s, m_longText);
        addRow(1,
               u"2026-12-10 00:00:00"_s,
               9001,
               u"NF Entrada"_s,
               u"000123"_s,
               u"Histórico inválido"_s);
        addRow(2,
               u"2026-12-14 00:00:00"_s,
               9003,
               u"Conhecimento"_s,
               u"CT-77"_s,
               u"Centro de custo ausente"_s);
    }

    // The data module goes first because it holds the fixture's handle.
    void cleanup()
    {
        m_dataModule.reset();
        m_suite.reset();
    }

    void windowListsTheStoredRows()
    {
        auto form = createForm();
        QCOMPARE(form->objectName(), u"F_ProcessarContabilizacaoInconsistencia"_s);
        QCOMPARE(form->windowTitle(), u"Inconsistências Contábeis"_s);
        QCOMPARE(form->size(), QSize(885, 560));
        // The toolbar: the base's button, a divider, then the print button.
        const QList<QAction *> tools = form->ToolBar1()->actions();
        // Exactly three actions: the exit button, the separator and the print button.
        QCOMPARE(tools.size(), 3);
        QCOMPARE(form->ToolBar1()->widgetForAction(tools.at(0)), form->B_Sair());
        QVERIFY(tools.at(1)->isSeparator());
        QCOMPARE(form->ToolBar1()->widgetForAction(tools.at(2)), form->B_Imprime());
        QCOMPARE(form->B_Imprime()->text(), u"&Imprime"_s);
        QCOMPARE(form->B_Imprime()->toolTip(), u"Imprimir o relatório"_s);

        widgets::CxGridDBTableView *view = form->cxGrid1DBTableView1();
        widgets::GridModel *model = view->gridModel();
        // All three rows appear, including the company 1 row, so the list does not narrow to the
        // company set in init.
        QCOMPARE(model->rowCount(), 3);
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles,
                 (QStringList{u"Empresa"_s,
                              u"Data"_s,
                              u"Chave"_s,
                              u"Espécie"_s,
                              u"Documento"_s,
                              u"Descrição"_s}));
        // Ordered by date, then kind.
        QCOMPARE(model->index(0, 2).data().toString(), u"9001"_s);
        // 9001 is dated 10/12 and comes first; 9003 and 9002 share 14/12, and "Conhecimento" sorts
        // before "NF Saída".
        QCOMPARE(model->index(1, 2).data().toString(), u"9003"_s);
        QCOMPARE(model->index(2, 2).data().toString(), u"9002"_s);
        // The stored midnight time is not shown: the date appears as day/month/year only.
        QCOMPARE(model->index(0, 1).data().toString(), u"10/12/2026"_s);
        // The grid shows the first 250 characters of a long description.
        QCOMPARE(model->index(2, 5).data().toString(), m_longText.left(250));
        // Column 0's footer joins the label and the row count with no space; the other footers
        // stay blank.
        QCOMPARE(view->footerText(0), u"Total:3"_s);
        for (int c = 1; c < model->columnCount(); ++c)
            QVERIFY(view->footerText(c).isEmpty());
    }

    // The window was laid out for "MS Sans Serif" 8 pt: the date fits its column of 74
    // units whole, as a cell draws it (inside the grid line and the text margins).
    void dateColumnShowsWholeDate()
    {
        auto form = createForm();
        form->show();
        // Fonts and style metrics are only checked once the window is actually exposed.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        widgets::CxGridDBTableView *view = form->cxGrid1DBTableView1();
        const int column = 1;
        const QString date = view->gridModel()->index(0, column).data().toString();
        QCOMPARE(date, u"10/12/2026"_s);
        QCOMPARE(view->columnWidth(column), 74);
        const QFontInfo font(view->font());
        // The font that actually resolves is Liberation Sans, so the fit is measured with that
        // family.
        QCOMPARE(font.family(), u"Liberation Sans"_s);
        QCOMPARE(view->font().pointSize(), 8);
        QCOMPARE(QFontInfo(view->horizontalHeader()->font()).family(), u"Liberation Sans"_s);
        QCOMPARE(view->horizontalHeader()->font().pointSize(), 8);
        // This local margin hides the page margin: it is the style's focus-frame margin plus one
        // pixel, taken on each side.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view)
                           + 1;
        // With a metric of 1 and the grid shown, the width is 74 - 1 - 2*2 = 69 pixels.
        const int width = view->columnWidth(column) - (view->showGrid() ? 1 : 0) - 2 * margin;
        const QFontMetrics metrics(view->font());
        // elidedText returns the text unchanged only when it fits the width.
        QCOMPARE(metrics.elidedText(date, Qt::ElideRight, width), date);
    }

    void footerCountFollowsTheReopenedList()
    {
        auto form = createForm();
        // The delete bypasses the form, so the grid changes only after the query is closed and
        // reopened.
        m_suite->exec(u"DELETE FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE CHAVE <> 9001"_s);
        form->Q_Inconsistencia->close();
        form->Q_Inconsistencia->open();
        QCOMPARE(form->cxGrid1DBTableView1()->gridModel()->rowCount(), 1);
        QCOMPARE(form->cxGrid1DBTableView1()->footerText(0), u"Total:1"_s);
    }

    void creationFillsTheCompanyAndPeriodLines()
    {
        auto form = createForm();
        // Rules out a pass where both sides of the next comparison are empty.
        QVERIFY(!form->sEmpresaContabil.isEmpty());
        QCOMPARE(form->sEmpresaContabil, GetNomeEmpresa(2));
        // Both ends of the period are the pinned server date.
        QCOMPARE(form->sPeriodoContabil, u"15/12/2026 a 15/12/2026"_s);
    }

    void reportBandsAndTexts()
    {
        auto form = createForm();
        // A fixed print time makes the footer date predictable.
        form->Relatorio.setPrintDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 21)));
        const report::Document document = form->Relatorio.layout();
        QCOMPARE(document.pages.size(), size_t(1));
        const report::Page &page = document.pages.front();

        const auto header = page.bandsOf(BandType::PageHeader);
        QCOMPARE(header.size(), size_t(1));
        // Band rectangles are in points from the paper's corner, so the header starts at the
        // margin on both axes.
        QCOMPARE(header.front()->rect.top(), mm(margin));
        QCOMPARE(header.front()->rect.left(), mm(margin));
        QVERIFY(qAbs(header.front()->rect.height() - mm(38.1)) < 0.01);

        const auto details = page.bandsOf(BandType::Detail);
        QCOMPARE(details.size(), size_t(3));
        // The first detail band sits right under the 38.1 mm header.
        QVERIFY(qAbs(details.at(0)->rect.top() - mm(margin + 38.1)) < 0.01);
        QVERIFY(qAbs(details.at(0)->rect.height() - mm(3.7)) < 0.01);
        // The long description stretches its band and prints whole.
        QVERIFY(details.at(2)->rect.height() > mm(3.7 * 3));
        QStringList printed;
        // The long description is split into several text pieces; only those centred in the third
        // band are kept, then joined and whitespace-normalised before comparison.
        for (const report::TextPrimitive *text : page.textsOf(u"DESCRICAO_ERRO"_s))
            if (details.at(2)->rect.contains(text->rect.center()))
                printed << text->text;
        QCOMPARE(printed.join(u' ').simplified(), m_longText.simplified());

        const auto footer = page.bandsOf(BandType::PageFooter);
        QCOMPARE(footer.size(), size_t(1));
        // The footer's bottom edge sits 19.05 mm above the bottom of the paper.
        const qreal printableBottom = document.paperSize.height() - mm(19.05);
        QVERIFY(qAbs(footer.front()->rect.bottom() - printableBottom) < 0.01);
        QVERIFY(qAbs(footer.front()->rect.height() - mm(5.0)) < 0.01);

        // A missing text yields an empty rectangle, so the position checks fail instead of
        // crashing.
        const auto at = [&page](const QString &text) {
            const report::TextPrimitive *found = page.findText(text);
            return found ? found->rect : QRectF();
        };
        const qreal headerTop = mm(margin);
        const QRectF title = at(u"Relação Inconsistências Contabilização"_s);
        // The title ends 196.85 mm right of the margin.
        QVERIFY(qAbs(title.right() - mm(margin + 196.85)) < 0.01);
        QVERIFY(qAbs(title.top() - (headerTop + mm(11.4))) < 0.01);
        const auto *titleText = page.findText(u"Relação Inconsistências Contabilização"_s);
        QCOMPARE(titleText->font.pointSizeF(), 14.0);
        QVERIFY(titleText->font.bold());
        const QList<QPair<QString, qreal>> headings{{u"Empresa"_s, 0.8},
                                                    {u"Data"_s, 13.2},
                                                    {u"Chave"_s, 40.2},
                                                    {u"Espécie"_s, 49.5},
                                                    {u"Documento"_s, 86.5},
                                                    {u"Descrição"_s, 108.0}};
        for (const auto &[text, left] : headings) {
            const QRectF rect = at(text);
            QVERIFY2(qAbs(rect.left() - mm(margin + left)) < 0.01, qPrintable(text));
            // Every column heading lies in the strip 32.8 to 37.3 mm below the header top.
            QVERIFY2(rect.top() > headerTop + mm(32.8) && rect.bottom() < headerTop + mm(37.3),
                     qPrintable(text));
        }

        // Looks texts up by report element name, not by content, returning an empty string when
        // the element is absent.
        const auto textOf = [&page](const QString &element) {
            const auto texts = page.textsOf(element);
            return texts.empty() ? QString() : texts.front()->text;
        };
        QCOMPARE(textOf(u"pplbEmpresa"_s), GetNomeEmpresa(2));
        QCOMPARE(textOf(u"pplbPeriodo"_s), u"15/12/2026 a 15/12/2026"_s);
        QVERIFY(qAbs(at(u"Empresa:"_s).left() - mm(margin + 0.8)) < 0.01);
        QVERIFY(qAbs(at(u"Período:"_s).left() - mm(margin + 2.1)) < 0.01);
        QVERIFY(qAbs(at(u"Período:"_s).top() - (headerTop + mm(25.4))) < 0.01);

        const qreal footerTop = footer.front()->rect.top();
        QVERIFY(qAbs(at(u"Tavro - Sistemas Corporativos - RB"_s).left() - mm(margin)) < 0.01);
        QVERIFY(qAbs(at(u"Emissão:"_s).left() - mm(margin + 138.4)) < 0.01);
        const auto rectOf = [&page](const QString &element) {
            const auto texts = page.textsOf(element);
            return texts.empty() ? QRectF() : texts.front()->rect;
        };
        QCOMPARE(textOf(u"ppSystemVariableData"_s), u"15/12/2026"_s);
        QVERIFY(qAbs(rectOf(u"ppSystemVariableData"_s).left() - mm(margin + 153.7)) < 0.01);
        QVERIFY(qAbs(at(u"Pag.:"_s).left() - mm(margin + 178.9)) < 0.01);
        QCOMPARE(textOf(u"ppSystemVariablePagina"_s), u"1"_s);
        const QRectF number = rectOf(u"ppSystemVariablePagina"_s);
        // The page number starts at least 195 mm in and ends exactly at the right margin.
        QVERIFY(number.left() >= mm(margin + 195.0) - 0.01);
        QVERIFY(qAbs(number.right() - (document.paperSize.width() - mm(margin))) < 0.01);
        QVERIFY(number.top() >= footerTop);
    }

    void printButtonOffersThePrintDialog()
    {
        auto form = createForm();
        QString dialog;
        bool pdfFirst = false;
        QString pdfName;
        // Clicking print opens a modal dialog that blocks, so this timer polls every 10 ms to
        // record the dialog's class and printer settings and then rejects it.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialog = QString::fromLatin1(modal->metaObject()->className());
                if (auto *print = qobject_cast<QPrintDialog *>(modal)) {
                    pdfFirst = print->printer()->outputFormat() == QPrinter::PdfFormat;
                    pdfName = QFileInfo(print->printer()->outputFileName()).fileName();
                }
                modal->reject();
            }
        });
        answer.start(10);
        // click returns only after the timer has closed the dialog.
        form->B_Imprime()->click();
        QCOMPARE(dialog, u"QPrintDialog"_s);
        // The report's output starts as a PDF file named after it.
        QVERIFY(pdfFirst);
        // The suggested output file is the report title plus ".pdf".
        QCOMPARE(pdfName, form->Relatorio.title() + u".pdf"_s);
        // The report was laid out with the lines of the window.
        QCOMPARE(form->pplbEmpresa->text(), GetNomeEmpresa(2));
        QCOMPARE(form->pplbPeriodo->text(), u"15/12/2026 a 15/12/2026"_s);
    }

    void reportAsPdf()
    {
        // Text extraction depends on the external pdftotext tool.
        if (!report::PdfText::available())
            QSKIP("pdftotext is not installed");
        auto form = createForm();
        // The temporary directory and the PDF are removed when the test ends.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"inconsistencias.pdf"_s);
        QString error;
        QVERIFY2(report::writePdf(form->Relatorio, file, &error), qPrintable(error));
        const QList<report::PdfPageText> pages = report::PdfText::pages(file, &error);
        QCOMPARE(pages.size(), 1);
        const report::PdfPageText &page = pages.front();
        for (const QString &phrase : {u"Relação Inconsistências Contabilização"_s,
                                      u"Empresa:"_s,
                                      u"Período:"_s,
                                      u"15/12/2026 a 15/12/2026"_s,
                                      u"Documento"_s,
                                      u"Histórico inválido"_s,
                                      u"CT-77"_s,
                                      u"Tavro - Sistemas Corporativos - RB"_s,
                                      u"Emissão:"_s,
                                      u"Pag.:"_s})
            QVERIFY2(page.find(phrase), qPrintable(phrase));
        const QRectF title = *page.find(u"Relação Inconsistências Contabilização"_s);
        // A tolerance of one point, since positions from extracted text are coarser than the
        // layout's.
        QVERIFY(qAbs(title.right() - mm(margin + 196.85)) < 1.0);
        // The last words of the long description made it to paper.
        const QStringList words = m_longText.simplified().split(u' ');
        // Finding the last four words shows the long description was printed to its end.
        QVERIFY(page.find(words.mid(words.size() - 4).join(u' ')));
        // The company name is whitespace-normalised before the extracted page text is searched.
        QVERIFY(page.text().contains(GetNomeEmpresa(2).simplified()));
    }
};

// Creates the application object the widget tests need and runs every private slot as a test; the
// moc include is required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestProcessarContabilizacaoInconsistencia)
#include "tst_processarcontabilizacaoinconsistencia.moc"
