// A title click and a filter on the company list give the rows of the list statement, whole
// and in the right order, however the engine reaches them: on values with ties, NULLs and
// accents, ascending sorts as a stable sort of the list by code would, and the second click
// gives exactly the reverse.

#include "tests/company/EmpresaTestCase.h"

#include "company/EmpresaListSql.h"
#include "platform/widgets/DBGrid.h"
#include "suite/SuiteDatabase.h"

#include <QLineEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Row = QVariantList;

// The engine's order of two values of one column: NULL first, numbers by value, texts by
// the bytes of their UTF-8 form (Oracle's and SQLite's binary order).
bool before(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return a.toDouble() < b.toDouble();
    return a.toString().toUtf8() < b.toString().toUtf8();
}

QList<Row> rowsOf(tavro::db::Query &query)
{
    query.fetchAll();
    QList<Row> rows;
    for (int row = 0; row < query.fetchedCount(); ++row) {
        Row values;
        for (int field = 0; field < query.fieldCount(); ++field)
            values << query.valueAt(row, field);
        rows << values;
    }
    return rows;
}

} // namespace

class TestEmpresaOrder : public EmpresaTestCase
{
    Q_OBJECT

    // The rows of the list statement as written, by code.
    QList<Row> listedByCode()
    {
        tavro::db::Query plain;
        plain.setDatabaseName(u"Data_Base"_s);
        plain.setSql(tavro::company::empresaListSql());
        plain.open();
        return rowsOf(plain);
    }

    int gridColumn(const QString &field)
    {
        for (int column = 0; column < m_fx->list->DBGrid1->columnCount(); ++column) {
            if (m_fx->list->DBGrid1->column(column).fieldName == field)
                return column;
        }
        return -1;
    }

private slots:
    // One database for every row: the rows only read it.
    void initTestCase()
    {
        setUpCompanyTest();
        tavro::suite::addSyntheticCompanies(*m_fx->db.suite.sqlite, 24);
        // Every listed column gets ties, NULLs and accented capitals and small letters,
        // each in its own pattern over the codes.
        const QStringList texts = {u"RAZAO_SOCIAL"_s,
                                   u"ENDERECO"_s,
                                   u"NUMERO"_s,
                                   u"BAIRRO"_s,
                                   u"CIDADE"_s,
                                   u"CEP"_s,
                                   u"FONE"_s,
                                   u"FAX"_s};
        for (int shift = 0; shift < texts.size(); ++shift) {
            m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET %1 = CASE (CODIGO_EMPRESA + %2) % 6"
                          " WHEN 0 THEN NULL WHEN 1 THEN 'Água Boa' WHEN 2 THEN 'agua boa'"
                          " WHEN 3 THEN 'Zé' WHEN 4 THEN 'Água Boa' ELSE 'Agua Boa' END"_s
                              .arg(texts.at(shift))
                              .arg(shift));
        }
        m_fx->db.exec(u"UPDATE TAVRO_FIS.EMPRESA SET UF = CASE CODIGO_EMPRESA % 3"
                      " WHEN 0 THEN 'MS' WHEN 1 THEN 'SP' ELSE 'GO' END"_s);
        showListAt(1);
    }

    // Each row starts from the list as opened: its statement, no order remembered.
    void init()
    {
        m_fx->list->ULTIMO_ORDER_BY_Filtro.clear();
        m_fx->empresa().setSqlText(m_fx->list->SQL_INICIAL_Filtro);
        m_fx->empresa().open();
    }

    void cleanupTestCase() { tearDownCompanyTest(); }

    void titleClickOrdersAsTheListStatement_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        for (const QString &field : {u"CODIGO_EMPRESA"_s,
                                     u"RAZAO_SOCIAL"_s,
                                     u"ENDERECO"_s,
                                     u"NUMERO"_s,
                                     u"BAIRRO"_s,
                                     u"CIDADE"_s,
                                     u"UF"_s,
                                     u"CEP"_s,
                                     u"FONE"_s,
                                     u"FAX"_s}) {
            QTest::addRow("%s asc", qPrintable(field)) << field << false;
            QTest::addRow("%s desc", qPrintable(field)) << field << true;
        }
    }

    void titleClickOrdersAsTheListStatement()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QList<Row> expected = listedByCode();
        QVERIFY(expected.size() > 24);
        const int index = m_fx->empresa().fieldByName(field).index();
        std::stable_sort(expected.begin(), expected.end(), [&](const Row &a, const Row &b) {
            return before(a.at(index), b.at(index));
        });
        if (descending)
            std::reverse(expected.begin(), expected.end());

        const int column = gridColumn(field);
        QVERIFY(column >= 0);
        m_fx->list->OnCliqueTitulo(m_fx->list->DBGrid1, column);
        if (descending)
            m_fx->list->OnCliqueTitulo(m_fx->list->DBGrid1, column);
        QCOMPARE(rowsOf(m_fx->empresa()), expected);
    }

    void filterKeepsTheRowsAndTheOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("orderField");
        QTest::addColumn<bool>("descending");
        const QVariant agua(u"Água Boa"_s);
        QTest::newRow("accented city") << u"CIDADE"_s << agua << QString() << false;
        QTest::newRow("name, ordered by it")
            << u"RAZAO_SOCIAL"_s << QVariant(u"Zé"_s) << u"RAZAO_SOCIAL"_s << false;
        QTest::newRow("no fax") << u"FAX"_s << QVariant() << QString() << false;
        QTest::newRow("state, ordered by it") << u"UF"_s << QVariant(u"MS"_s) << u"UF"_s << false;
        QTest::newRow("city, ordered by fax") << u"CIDADE"_s << agua << u"FAX"_s << false;
        QTest::newRow("city, ordered by fax desc") << u"CIDADE"_s << agua << u"FAX"_s << true;
        QTest::newRow("no fax, ordered by name desc")
            << u"FAX"_s << QVariant() << u"RAZAO_SOCIAL"_s << true;
        QTest::newRow("state, ordered by code desc")
            << u"UF"_s << QVariant(u"MS"_s) << u"CODIGO_EMPRESA"_s << true;
        QTest::newRow("name, ordered by city") << u"RAZAO_SOCIAL"_s << agua << u"CIDADE"_s << false;
    }

    // A filter keeps the title's column as its order, ascending whatever the title showed;
    // two clicks after it order the filtered rows descending.
    void filterKeepsTheRowsAndTheOrder()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, orderField);
        QFETCH(bool, descending);
        const int index = m_fx->empresa().fieldByName(field).index();
        QList<Row> expected;
        for (const Row &row : listedByCode()) {
            if (row.at(index).isNull() ? value.isNull() : row.at(index) == value)
                expected << row;
        }
        QVERIFY(expected.size() > 2);
        const auto clickTwice = [&] {
            m_fx->list->OnCliqueTitulo(m_fx->list->DBGrid1, gridColumn(orderField));
            m_fx->list->OnCliqueTitulo(m_fx->list->DBGrid1, gridColumn(orderField));
        };
        if (!orderField.isEmpty()) {
            const int order = m_fx->empresa().fieldByName(orderField).index();
            std::stable_sort(expected.begin(), expected.end(), [&](const Row &a, const Row &b) {
                return before(a.at(order), b.at(order));
            });
            if (descending)
                std::reverse(expected.begin(), expected.end());
            clickTwice();
        }
        m_fx->list->AplicaFiltro(value.isNull() ? u"\"%1\" IS NULL"_s.arg(field)
                                                : u"\"%1\" = '%2'"_s.arg(field, value.toString()));
        if (descending)
            clickTwice();
        QCOMPARE(rowsOf(m_fx->empresa()), expected);
    }

    void recordFormShowsTheRowAfterATitleClick_data()
    {
        QTest::addColumn<QString>("reachedBy");
        QTest::newRow("shown") << u"shown"_s;
        QTest::newRow("reached while hidden") << u"reached"_s;
        QTest::newRow("altered") << u"altered"_s;
        QTest::newRow("edited by a rule") << u"edited"_s;
    }

    // The record form, hidden behind the list, shows the row a title click brings
    // however it is reached next.
    void recordFormShowsTheRowAfterATitleClick()
    {
        QFETCH(QString, reachedBy);
        tavro::db::Query &rows = m_fx->empresa();
        const int column = gridColumn(u"RAZAO_SOCIAL"_s);
        auto *name = onRecordForm<QLineEdit>(u"DBEdit2"_s); // the company's name
        QVERIFY(name);
        QWidget *form = name->window();
        QVERIFY(!form->isVisible());

        m_fx->list->OnCliqueTitulo(m_fx->list->DBGrid1, column); // ascending: no name first
        while (!rows.eof() && rows.fieldByName(u"RAZAO_SOCIAL"_s).isNull())
            rows.next();
        QVERIFY(!rows.eof());
        m_fx->recordForm();
        const QString before = name->text();
        m_fx->list->OnCliqueTitulo(m_fx->list->DBGrid1, column); // descending
        const QString expected = rows.fieldByName(u"RAZAO_SOCIAL"_s).asString();
        QVERIFY(expected != before);

        if (reachedBy == u"shown") {
            form->show();
            QCOMPARE(name->text(), expected);
            form->hide();
        } else if (reachedBy == u"reached") {
            m_fx->recordForm();
            QCOMPARE(name->text(), expected);
        } else if (reachedBy == u"altered") {
            alterCompany([&] { QCOMPARE(name->text(), expected); });
        } else {
            rows.edit();
            QCOMPARE(name->text(), expected);
            rows.cancel();
        }
    }
};

QTEST_MAIN(TestEmpresaOrder)
#include "tst_empresa_order.moc"
