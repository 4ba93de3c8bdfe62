#include "tests/company/EmpresaFixture.h"

#include "company/TF_EmpresaDetalhe.h"
#include "platform/widgets/DBGrid.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// The company windows were laid out for "MS Sans Serif" 8 pt, shown in Liberation Sans.
class TestEmpresaFonts : public QObject
{
    Q_OBJECT

private slots:
    void designedFont_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::newRow("list") << u"F_Empresa"_s;
        QTest::newRow("list cells") << u"DBGrid1"_s;
        // The grid is put on the list after its columns and data source are set.
        QTest::newRow("list titles") << u"DBGrid1 titles"_s;
        QTest::newRow("record form") << u"F_EmpresaDetalhe"_s;
        QTest::newRow("record form edit") << u"E_CODIGO_EMPRESA"_s;
    }

    void designedFont()
    {
        QFETCH(QString, widget);
        EmpresaFixture fx;
        QWidget *shown = nullptr;
        if (widget == u"F_Empresa")
            shown = fx.list.get();
        else if (widget == u"DBGrid1")
            shown = fx.list->DBGrid1;
        else if (widget == u"DBGrid1 titles")
            shown = fx.list->DBGrid1->horizontalHeader();
        else if (widget == u"F_EmpresaDetalhe")
            shown = fx.recordForm();
        else
            shown = fx.recordForm()->findChild<QWidget *>(widget);
        QVERIFY(shown);
        QCOMPARE(QFontInfo(shown->font()).family(), u"Liberation Sans"_s);
        QCOMPARE(shown->font().pointSize(), 8);
    }

    // The short columns of the list, at their designed widths, show the demo companies'
    // values whole, as they did in the font the list was laid out for.
    void shortColumnsShowWholeValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("code") << u"CODIGO_EMPRESA"_s;
        QTest::newRow("state") << u"UF"_s;
        QTest::newRow("postal code") << u"CEP"_s;
        QTest::newRow("telephone") << u"FONE"_s;
    }

    void shortColumnsShowWholeValues()
    {
        QFETCH(QString, column);
        EmpresaFixture fx;
        fx.list->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.list.get()));
        QTableView *grid = fx.list->DBGrid1;
        QAbstractItemModel *model = grid->model();
        int index = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal)
                    .toString()
                    .compare(column == u"CODIGO_EMPRESA" ? u"Código"_s : column, Qt::CaseInsensitive)
                == 0)
                index = c;
        }
        QVERIFY(index >= 0);
        for (int row = 0; row < model->rowCount(); ++row) {
            QStyleOptionViewItem option;
            option.initFrom(grid);
            option.rect = grid->visualRect(model->index(row, index));
            option.font = grid->font();
            option.features |= QStyleOptionViewItem::HasDisplay;
            option.text = model->index(row, index).data().toString();
            // The style draws the text inside its text rectangle less a margin each side.
            const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                          nullptr,
                                                          grid)
                               + 1;
            const QRect text = grid->style()
                                   ->subElementRect(QStyle::SE_ItemViewItemText, &option, grid)
                                   .adjusted(margin, 0, -margin, 0);
            const QFontMetrics metrics(grid->font());
            QVERIFY2(metrics.horizontalAdvance(option.text) <= text.width(),
                     qPrintable(option.text + u" in "_s + QString::number(text.width())));
        }
    }
};

QTEST_MAIN(TestEmpresaFonts)
#include "tst_empresa_fonts.moc"
