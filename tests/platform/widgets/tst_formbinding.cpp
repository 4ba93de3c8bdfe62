#include "tests/platform/widgets/WidgetsFixture.h"

#include "ui_SampleRecordForm.h"

#include "platform/widgets/FieldLink.h"

#include <QTest>

using namespace tavro;
using namespace tavro::widgets;
using namespace Qt::StringLiterals;

namespace {

// The sample form over the people, bound, hidden and waiting to be shown to follow them.
struct WaitingForm
{
    WaitingForm()
    {
        db.query.open();
        ui.setupUi(&form);
        FieldLink::bindAll(&form, &db.source);
        FieldLink::loadWhenShown(&form);
    }

    WidgetsFixture db;
    QWidget form;
    Ui::SampleRecordForm ui;
};

} // namespace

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

    // A hidden form that waits to be shown follows the rows it missed however it is
    // reached: shown, read through loadStale, or its data set put in edit or insert.
    void aHiddenFormShowsTheCurrentRowWhenReached_data()
    {
        QTest::addColumn<QString>("reachedBy");
        QTest::newRow("shown") << u"shown"_s;
        QTest::newRow("load stale") << u"load stale"_s;
        QTest::newRow("edit") << u"edit"_s;
        QTest::newRow("insert") << u"insert"_s;
    }

    void aHiddenFormShowsTheCurrentRowWhenReached()
    {
        QFETCH(QString, reachedBy);
        WaitingForm waiting;
        auto &[db, form, ui] = waiting;

        db.query.next();
        db.query.close();
        db.query.open(); // a re-open, as a title click makes
        db.query.next();
        db.query.next();
        QVERIFY(ui.E_Nome->fieldLink()->isStale()); // it did wait
        QCOMPARE(ui.E_Nome->text(), u"Ana"_s);

        if (reachedBy == u"shown")
            form.show();
        else if (reachedBy == u"load stale")
            FieldLink::loadStale(&form);
        else if (reachedBy == u"edit")
            db.query.edit();
        else
            db.query.insert();

        const bool inserting = reachedBy == u"insert";
        QCOMPARE(ui.E_Nome->text(), inserting ? QString() : u"Carla"_s);
        QVERIFY(!ui.CB_Ativo->isChecked());
        QCOMPARE(ui.L_Uf->text(), inserting ? QString() : u"XX"_s);
        QVERIFY(!ui.E_Nome->fieldLink()->isStale());
    }

    // Once shown, the form follows every move at once, and waits again when hidden.
    void aShownFormFollowsAtOnce()
    {
        WaitingForm waiting;
        auto &[db, form, ui] = waiting;

        form.show();
        db.query.next();
        QCOMPARE(ui.E_Nome->text(), u"Bruno"_s);
        form.hide();
        db.query.next();
        QVERIFY(ui.E_Nome->fieldLink()->isStale());
        form.show();
        QCOMPARE(ui.E_Nome->text(), u"Carla"_s);
    }

    // A rule hung on a check box sees a missed row's value arrive while the row is still
    // browsed, as it would have at the move: an edit begun elsewhere is not taken for the
    // user's click (a rule that clears columns when its box is turned off in edit).
    void aRuleSeesTheMissedRowBeforeAnEdit()
    {
        WaitingForm waiting;
        auto &[db, form, ui] = waiting;
        QList<std::pair<bool, bool>> seen; // checked, editing
        connect(ui.CB_Ativo, &QCheckBox::toggled, &form, [&](bool checked) {
            seen.append({checked, db.query.isEditing()});
        });

        db.query.next(); // Bruno, not active
        QVERIFY(seen.isEmpty());
        db.query.edit();

        QCOMPARE(seen, (QList<std::pair<bool, bool>>{{false, false}}));
        QVERIFY(!ui.CB_Ativo->isChecked());
    }
};

QTEST_MAIN(TestFormBinding)
#include "tst_formbinding.moc"
