#include "tests/platform/widgets/WidgetsFixture.h"

#include "ui_SampleRecordForm.h"

#include "platform/widgets/FieldLink.h"

#include <QTest>

using namespace tavro;
using namespace tavro::widgets;
using namespace Qt::StringLiterals;

// A record form whose controls name their fields in the designer file and nothing else:
// one call binds them all.
class TestFormBinding : public QObject
{
    Q_OBJECT

private slots:
    void everyDataAwareControlFollowsTheFieldItNames()
    {
        WidgetsFixture db;
        db.query.open();
        QWidget form;
        Ui::SampleRecordForm ui;
        ui.setupUi(&form);

        FieldLink::bindAll(&form, &db.source);

        QCOMPARE(ui.E_Nome->text(), u"Ana"_s);
        QCOMPARE(ui.E_Saldo->dataSource(), &db.source);
        QVERIFY(ui.CB_Ativo->isChecked());
        QCOMPARE(ui.RG_Tipo->itemIndex(), 0);
        QCOMPARE(ui.L_Uf->text(), u"MT"_s);

        db.query.next();
        QCOMPARE(ui.E_Nome->text(), u"Bruno"_s);
        QCOMPARE(ui.E_Saldo->text(), QString());
        QVERIFY(!ui.CB_Ativo->isChecked());
        QCOMPARE(ui.RG_Tipo->itemIndex(), 1);
        QCOMPARE(ui.L_Uf->text(), u"SP"_s);
        QVERIFY(ui.E_Filtro->text().isEmpty());
    }

    // A form over two data sets (a record and its detail) binds each panel on its own.
    void bindingOnePanelLeavesTheRestOfTheForm()
    {
        WidgetsFixture db;
        db.query.open();
        db::Query detail;
        detail.setDatabaseName(u"Data_Base"_s);
        detail.setSqlText(u"select * from tavro.pessoa where codigo = 2"_s);
        detail.open();
        db::DataSource detailSource;
        detailSource.setDataSet(&detail);
        QWidget form;
        Ui::SampleRecordForm ui;
        ui.setupUi(&form);

        FieldLink::bindAll(&form, &db.source);
        FieldLink::bindAll(ui.GB_Detalhe, &detailSource);

        QCOMPARE(ui.E_Nome->text(), u"Ana"_s);
        QCOMPARE(ui.L_Uf->text(), u"MT"_s);
        QCOMPARE(ui.E_Saldo->dataSource(), &detailSource);
        QVERIFY(!ui.CB_Ativo->isChecked());
        QCOMPARE(ui.RG_Tipo->itemIndex(), 1);

        db.query.next();
        QCOMPARE(ui.E_Nome->text(), u"Bruno"_s);
        QCOMPARE(ui.RG_Tipo->itemIndex(), 1);
        db.query.next();
        QCOMPARE(ui.RG_Tipo->itemIndex(), 1); // Carla's null type is not the detail's
    }
};

QTEST_MAIN(TestFormBinding)
#include "tst_formbinding.moc"
