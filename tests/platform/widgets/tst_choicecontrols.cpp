/*
 * Checks the data-aware choice controls on the fixture's person table. DBCheckBox maps field
 * values to a checked state and back, and DBRadioGroup checks the item whose value matches the
 * field. DBLookupComboBox shows the list text for the stored key, and DBComboBox stores the text
 * chosen. Each test opens the query, picks a row, binds the control with setDataSource and
 * setDataField, and checks what is shown. A user action must put the query in Edit with the new
 * value, while a read-only control leaves it in Browse.
 */
#include "tests/platform/widgets/WidgetsFixture.h"

#include "platform/db/Field.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBRadioGroup.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace tavro;
using namespace tavro::widgets;
using namespace Qt::StringLiterals;

class TestChoiceControls : public QObject
{
    Q_OBJECT

private slots:
    void checkBoxReadsAndWritesItsValues_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("checkedValue"); // empty: the default values 1 and 0
        QTest::addColumn<QString>("uncheckedValue");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("storedAfterClick");
        // Ana has ATIVO 1, Bruno 0 and Carla null; a click flips the state and stores the other
        // value, so null becomes 1.
        QTest::newRow("1 is checked")
            << u"ATIVO"_s << QString() << QString() << 0 << true << u"0"_s;
        QTest::newRow("0 is unchecked")
            << u"ATIVO"_s << QString() << QString() << 1 << false << u"1"_s;
        QTest::newRow("null is unchecked")
            << u"ATIVO"_s << QString() << QString() << 2 << false << u"1"_s;
        // Bruno's TIPO J matches the checked value, so a click stores F.
        QTest::newRow("own values") << u"TIPO"_s << u"J"_s << u"F"_s << 1 << true << u"F"_s;
        // Ana's F matches "f", so values compare regardless of letter case, and the click stores
        // "j" as given.
        QTest::newRow("letter case aside") << u"TIPO"_s << u"f"_s << u"j"_s << 0 << true << u"j"_s;
    }

    void checkBoxReadsAndWritesItsValues()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, checkedValue);
        QFETCH(QString, uncheckedValue);
        QFETCH(int, row);
        QFETCH(bool, checked);
        QFETCH(QString, storedAfterClick);
        WidgetsFixture db;
        db.query.open();
        db.query.setCurrentRow(row);
        DBCheckBox box;
        // Without own values, the defaults 1 and 0 apply.
        if (!checkedValue.isEmpty()) {
            box.setValueChecked(checkedValue);
            box.setValueUnchecked(uncheckedValue);
        }
        box.setDataSource(&db.source);
        box.setDataField(fieldName);
        QCOMPARE(box.isChecked(), checked);

        box.click();
        QCOMPARE(db.query.state(), db::DataSetState::Edit);
        QCOMPARE(db.field(fieldName).asString(), storedAfterClick);
        QCOMPARE(box.isChecked(), !checked);
    }

    void checkBoxFollowsTheRowAndRefusesWhenReadOnly()
    {
        WidgetsFixture db;
        db.query.open();
        DBCheckBox box;
        box.setDataSource(&db.source);
        box.setDataField(u"ATIVO"_s);
        QSignalSpy toggled(&box, &QCheckBox::toggled);
        // next moves from Ana to Bruno, so toggled fires once as the box follows the new row.
        db.query.next(); // 1 -> 0: rules hung on the box run for the new row too
        QCOMPARE(toggled.size(), 1);
        QVERIFY(!box.isChecked());

        box.setReadOnly(true);
        box.click();
        // A read-only box neither changes its state nor edits the row.
        QVERIFY(!box.isChecked());
        QCOMPARE(db.query.state(), db::DataSetState::Browse);
    }

    void radioGroupChoosesTheItemOfTheValue_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("storedAfterClickingTheOther");
        QTest::addColumn<QString>("defaultValue");
        const QStringList captions{u"Física"_s, u"Jurídica"_s};
        // index is the expected itemIndex, with -1 meaning no button is checked; the stored value
        // comes from clicking the other button, which is button 1 unless index is 1.
        QTest::newRow("first") << QStringList{u"F"_s, u"J"_s} << 0 << 0 << u"J"_s << QString();
        QTest::newRow("second") << QStringList{u"F"_s, u"J"_s} << 1 << 1 << u"F"_s << QString();
        // Carla's null TIPO checks no button; clicking button 1 stores J.
        QTest::newRow("null chooses none")
            << QStringList{u"F"_s, u"J"_s} << 2 << -1 << u"J"_s << QString();
        // With no values list the captions serve as values, so Ana's F matches none and a click
        // stores "Jurídica".
        QTest::newRow("captions as values")
            << QStringList() << 0 << -1 << u"Jurídica"_s << QString();
        // A null field shows the default value's item (J, index 1); clicking button 0 stores F.
        QTest::newRow("null shows the default")
            << QStringList{u"F"_s, u"J"_s} << 2 << 1 << u"F"_s << u"J"_s;
        QTest::newRow("a value is shown, not the default")
            << QStringList{u"F"_s, u"J"_s} << 0 << 0 << u"J"_s << u"J"_s;
    }

    void radioGroupChoosesTheItemOfTheValue()
    {
        QFETCH(QStringList, values);
        QFETCH(int, row);
        QFETCH(int, index);
        QFETCH(QString, storedAfterClickingTheOther);
        QFETCH(QString, defaultValue);
        WidgetsFixture db;
        db.query.open();
        db.query.setCurrentRow(row);
        DBRadioGroup group;
        group.setItems({u"Física"_s, u"Jurídica"_s});
        group.setValues(values);
        group.setDefaultValue(defaultValue);
        group.setColumns(2);
        group.setDataSource(&db.source);
        group.setDataField(u"TIPO"_s);
        QCOMPARE(group.itemIndex(), index);
        QCOMPARE(group.button(0)->isChecked(), index == 0);
        QCOMPARE(group.button(1)->isChecked(), index == 1);

        // itemIndexChanged is declared on detail::RadioGroupBase and fires once per click.
        QSignalSpy changed(&group, &detail::RadioGroupBase::itemIndexChanged);
        const int other = index == 1 ? 0 : 1;
        group.button(other)->click();
        QCOMPARE(group.itemIndex(), other);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(db.field(u"TIPO"_s).asString(), storedAfterClickingTheOther);
    }

    void readOnlyRadioGroupKeepsItsChoice()
    {
        WidgetsFixture db;
        db.query.open();
        DBRadioGroup group;
        group.setItems({u"Física"_s, u"Jurídica"_s});
        group.setValues({u"F"_s, u"J"_s});
        group.setDataSource(&db.source);
        group.setDataField(u"TIPO"_s);
        group.setReadOnly(true);
        group.button(1)->click();
        // Ana's F keeps index 0, and the read-only group refuses the click.
        QCOMPARE(group.itemIndex(), 0);
        QVERIFY(group.button(0)->isChecked());
        QVERIFY(!group.button(1)->isChecked());
        QCOMPARE(db.query.state(), db::DataSetState::Browse);
    }

    void lookupComboShowsTheListTextAndStoresTheKey_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("listSql");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("storedAfterDown");
        // Ana's MT is shown by its NOME; Down moves to the next list row and stores its key, SP.
        QTest::newRow("text key") << u"UF"_s << u"select * from tavro.estado order by uf"_s
                                  << u"UF"_s << 0 << u"Mato Grosso"_s << QVariant(u"SP"_s);
        // Carla's XX is not in the list, so the text is empty; Down from no selection picks the
        // first row, MT.
        QTest::newRow("key not in the list")
            << u"UF"_s << u"select * from tavro.estado order by uf"_s << u"UF"_s << 2 << QString()
            << QVariant(u"MT"_s);
        // Carla's SALDO 7 matches CODIGO 7 although the columns have different types; Down stores
        // 8, compared as QVariant(8.0).
        QTest::newRow("number keys of other types")
            << u"SALDO"_s << u"select * from tavro.faixa order by codigo"_s << u"CODIGO"_s << 2
            << u"sete"_s << QVariant(8.0);
    }

    void lookupComboShowsTheListTextAndStoresTheKey()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, listSql);
        QFETCH(QString, keyField);
        QFETCH(int, row);
        QFETCH(QString, shown);
        QFETCH(QVariant, storedAfterDown);
        WidgetsFixture db;
        // The list tables are created on the fixture's connection, so the list query reaches them
        // through Data_Base.
        db.sqlite->executeScript(u"CREATE TABLE TAVRO.ESTADO (UF VARCHAR2(2), NOME VARCHAR2(40));"
                                 "INSERT INTO TAVRO.ESTADO VALUES ('MT', 'Mato Grosso');"
                                 "INSERT INTO TAVRO.ESTADO VALUES ('SP', 'São Paulo');"
                                 "CREATE TABLE TAVRO.FAIXA (CODIGO NUMBER(10), NOME VARCHAR2(40));"
                                 "INSERT INTO TAVRO.FAIXA VALUES (7, 'sete');"
                                 "INSERT INTO TAVRO.FAIXA VALUES (8, 'oito');"_s);
        db::Query list;
        list.setDatabaseName(u"Data_Base"_s);
        list.setSqlText(listSql);
        list.open();
        db::DataSource listSource;
        listSource.setDataSet(&list);
        db.query.open();
        db.query.setCurrentRow(row);

        DBLookupComboBox combo;
        combo.setDataSource(&db.source);
        combo.setDataField(fieldName);
        combo.setListSource(&listSource);
        combo.setKeyField(keyField);
        combo.setListField(u"NOME"_s);
        // One item for each of the list's two rows.
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentText(), shown);

        // Shown so it receives the key event.
        combo.show();
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(db.query.state(), db::DataSetState::Edit);
        QCOMPARE(db.field(fieldName).value(), storedAfterDown);
    }

    void comboStoresTheTextChosen()
    {
        WidgetsFixture db;
        db.query.open();
        DBComboBox combo;
        combo.setItems({u"MT"_s, u"SP"_s, u"RJ"_s});
        combo.setDataSource(&db.source);
        combo.setDataField(u"UF"_s);
        // Ana's MT is the first item.
        QCOMPARE(combo.currentIndex(), 0);
        db.query.last();
        QCOMPARE(combo.currentIndex(), -1); // "XX" is not offered
        db.query.first();

        combo.setReadOnly(true);
        // A read-only combo ignores Down, so MT stays.
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(db.field(u"UF"_s).asString(), u"MT"_s);
        combo.setReadOnly(false);
        // End selects the last item, RJ, and stores it.
        QTest::keyClick(&combo, Qt::Key_End);
        QCOMPARE(db.field(u"UF"_s).asString(), u"RJ"_s);
    }
};

QTEST_MAIN(TestChoiceControls)
#include "tst_choicecontrols.moc"
