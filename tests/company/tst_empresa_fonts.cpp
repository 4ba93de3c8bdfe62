#include "tests/company/EmpresaFixture.h"

#include "company/TF_EmpresaDetalhe.h"
#include "platform/widgets/DBGrid.h"

#include <QFontInfo>
#include <QHeaderView>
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
            shown = F_EmpresaDetalhe;
        else
            shown = F_EmpresaDetalhe->findChild<QWidget *>(widget);
        QVERIFY(shown);
        QCOMPARE(QFontInfo(shown->font()).family(), u"Liberation Sans"_s);
        QCOMPARE(shown->font().pointSize(), 8);
    }
};

QTEST_MAIN(TestEmpresaFonts)
#include "tst_empresa_fonts.moc"
