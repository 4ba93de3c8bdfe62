// On the server, the company list and its title clicks are planned to serve their first
// rows at once on a real installation's shape (a small copy of the large demo, analyzed):
// every company's joined rows and descriptions read by key, never a ledger or company
// table scanned per row, the rows of a title click walked in the title's order instead of
// all joined and sorted first, and no statement compiled to machine code (which costs the
// server seconds for a statement of forty joins that runs in milliseconds).

#include "tests/company/EmpresaTestCase.h"

#include "platform/db/Connection.h"
#include "platform/widgets/DBGrid.h"
#include "suite/LargeDemo.h"
#include "tests/common/TestEngine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Tables that grow with the installation. The small copy's companies are few enough that
// the planner rightly scans them once per state when a title orders by the state; its
// ledger and postal codes are not.
bool isLargeTable(const QString &relation)
{
    return relation == u"empresa"_s || relation == u"conta_contabil"_s || relation == u"cep"_s;
}

bool isLargeInCopy(const QString &relation)
{
    return relation == u"conta_contabil"_s || relation == u"cep"_s;
}

bool isJoin(const QString &nodeType)
{
    return nodeType == u"Nested Loop"_s || nodeType == u"Hash Join"_s
           || nodeType == u"Merge Join"_s;
}

int joinsUnder(const QJsonObject &node)
{
    int joins = isJoin(node.value(u"Node Type"_s).toString()) ? 1 : 0;
    for (const QJsonValue &child : node.value(u"Plans"_s).toArray())
        joins += joinsUnder(child.toObject());
    return joins;
}

enum class Runs { Once, PerJoinedRow, PerRowSubquery };

// What is wrong in the plan below node, run as often as runs says.
void collectFaults(const QJsonObject &node, Runs runs, QStringList &faults)
{
    const QString type = node.value(u"Node Type"_s).toString();
    const QString relation = node.value(u"Relation Name"_s).toString();
    if (type == u"Seq Scan"_s
        && ((runs == Runs::PerRowSubquery && isLargeTable(relation))
            || (runs == Runs::PerJoinedRow && isLargeInCopy(relation))))
        faults << u"table scanned per row: "_s + relation;
    // An index walked from its start for the first row passing a filter (the lowest key
    // of an account number without an index on the number) reads thousands of rows.
    const QString indexCondition = node.value(u"Index Cond"_s).toString();
    if (type.startsWith(u"Index"_s) && runs == Runs::PerRowSubquery && isLargeTable(relation)
        && node.contains(u"Filter"_s)
        && (indexCondition.isEmpty() || indexCondition.contains(u"IS NOT NULL"_s)))
        faults << u"index walked with a filter per row: "_s + relation;
    if (type == u"Sort"_s && joinsUnder(node) > 2)
        faults << u"joined rows sorted whole before the first"_s;
    for (const QJsonValue &value : node.value(u"Plans"_s).toArray()) {
        const QJsonObject child = value.toObject();
        const QString role = child.value(u"Parent Relationship"_s).toString();
        Runs childRuns = runs;
        if (role == u"SubPlan"_s)
            childRuns = Runs::PerRowSubquery;
        else if (type == u"Nested Loop"_s && role == u"Inner"_s && runs == Runs::Once)
            childRuns = Runs::PerJoinedRow;
        collectFaults(child, childRuns, faults);
    }
}

// The faults of the server's plan for a cursor over sql, as the list opens one.
QStringList planFaults(tavro::db::Connection &session, const QString &sql)
{
    auto explain = session.prepare(
        u"EXPLAIN (FORMAT JSON) DECLARE tavro_plan NO SCROLL CURSOR FOR "_s + sql);
    if (!explain->step())
        return {u"no plan"_s};
    const QJsonObject plan
        = QJsonDocument::fromJson(explain->value(0).toString().toUtf8()).array().first().toObject();
    QStringList faults;
    if (plan.contains(u"JIT"_s))
        faults << u"compiled to machine code (JIT)"_s;
    collectFaults(plan.value(u"Plan"_s).toObject(), Runs::Once, faults);
    return faults;
}

} // namespace

class TestEmpresaServerPlans : public EmpresaTestCase
{
    Q_OBJECT

    QStringList m_run;

private slots:
    void init()
    {
        if (!tavro::test::onServer())
            QSKIP("the server's planner; the embedded engine's is tst_empresa_plans'");
        setUpCompanyTest();
        // Charts of 60 accounts for 100 companies: every account number repeats per chart.
        m_fx->db.suite.addLargeDemoData({3000, 6000, 300});
        // The small copy costs less than the server's threshold for compiling a statement
        // to machine code; the large demo's does not.
        m_fx->db.suite.connection->prepare(u"SET jit_above_cost = 0"_s)->step();
        m_run.clear();
        m_fx->db.suite.connection->setStatementObserver(
            [this](const QString &sql) { m_run << sql; });
    }

    void cleanup()
    {
        if (!m_fx)
            return;
        m_fx->db.suite.connection->setStatementObserver({});
        tearDownCompanyTest();
    }

    void listOpenedAndOrderedByEachTitle()
    {
        showListAt(1);
        TF_Empresa &list = *m_fx->list;
        QCOMPARE(list.DBGrid1->columnCount(), 10);
        for (int column = 0; column < list.DBGrid1->columnCount(); ++column) {
            list.OnCliqueTitulo(list.DBGrid1, column);
            list.OnCliqueTitulo(list.DBGrid1, column);
        }
        m_fx->db.suite.connection->setStatementObserver({});

        QStringList faults;
        int lists = 0;
        for (const QString &sql : QSet<QString>(m_run.cbegin(), m_run.cend())) {
            // The list's own statement, as opened and as each title orders it.
            if (!sql.contains(u"FROM TAVRO_FIS.EMPRESA"_s) || !sql.contains(u"ORDER BY"_s)
                || !sql.contains(u"HICMS"_s))
                continue;
            ++lists;
            for (const QString &fault : planFaults(*m_fx->db.suite.connection, sql))
                faults << fault + u"\n    in "_s + sql.simplified().right(200);
        }
        // Opened, then each of ten titles in both directions (and the count of the status
        // line around it).
        QVERIFY2(lists >= 21, qPrintable(QString::number(lists)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
    }
};

QTEST_MAIN(TestEmpresaServerPlans)
#include "tst_empresa_serverplans.moc"
