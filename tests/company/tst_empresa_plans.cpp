// Every statement the company window runs while a user works costs a bounded number of
// index seeks per row it returns, planned on a real installation's key distribution (a
// small copy of the large demo, with the statistics the schema ships): no table scanned
// inside a per-row subquery or on the inner side of a join, no index the engine has to
// build for itself, no ledger or postal-code table scanned to find a few rows, and no
// joined statement sorted or made whole before its first row.

#include "tests/company/EmpresaTestCase.h"

#include "platform/db/Connection.h"
#include "platform/widgets/DBGrid.h"
#include "suite/SuiteDatabase.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct PlanStep
{
    int id;
    int parent;
    QString detail;
};

// Tables that grow with the installation beside the companies themselves.
bool isLargeTable(const QString &detail)
{
    return detail.contains(u"CONTA_CONTABIL"_s) || detail.contains(u" CEP"_s);
}

// What is wrong with the plan of one statement; empty when it scales.
QStringList planFaults(tavro::db::Connection &session, const QString &sql)
{
    std::vector<PlanStep> steps;
    {
        auto plan = session.prepare(u"EXPLAIN QUERY PLAN "_s + sql);
        while (plan->step())
            steps.push_back(
                {plan->value(0).toInt(), plan->value(1).toInt(), plan->value(3).toString()});
    }
    QHash<int, const PlanStep *> byId;
    for (const PlanStep &step : steps)
        byId.insert(step.id, &step);
    const auto isLoop = [](const QString &detail) {
        return detail.startsWith(u"SCAN "_s) || detail.startsWith(u"SEARCH "_s);
    };
    // Subqueries read as a whole first: scanning their result is no table scan.
    QSet<QString> madeFirst;
    for (const PlanStep &step : steps) {
        for (const QString &lead : {u"MATERIALIZE "_s, u"CO-ROUTINE "_s}) {
            if (step.detail.startsWith(lead))
                madeFirst.insert(step.detail.mid(lead.size()).section(u' ', 0, 0));
        }
    }

    const auto insidePerRow = [&](const PlanStep &step) {
        for (const PlanStep *up = byId.value(step.parent); up; up = byId.value(up->parent)) {
            if (up->detail.startsWith(u"CORRELATED"_s))
                return true;
        }
        return false;
    };
    const auto perRowOrJoined = [&](const PlanStep &step, int loopsBefore) {
        return loopsBefore > 0 || insidePerRow(step);
    };

    QStringList faults;
    QHash<int, int> loopsSeen; // per parent: loops planned before this one
    for (const PlanStep &step : steps) {
        const QString &detail = step.detail;
        int &before = loopsSeen[step.parent];
        const bool loop = isLoop(detail);
        if (detail.contains(u"AUTOMATIC"_s))
            faults << u"index built by the engine: "_s + detail;
        if (loop && detail.startsWith(u"SCAN "_s) && !detail.contains(u"CONSTANT ROW"_s)
            && !madeFirst.contains(detail.mid(5).section(u' ', 0, 0))) {
            if (insidePerRow(step))
                faults << u"scan inside a per-row subquery: "_s + detail;
            else if (before > 0)
                faults << u"join without an index: "_s + detail;
            else if (isLargeTable(detail))
                faults << u"large table scanned: "_s + detail;
        }
        // A lookup per row on a large table reads one row: through a key, or an index that
        // holds all it needs (an index on a number repeated per chart, reading the table
        // for each of its rows, is thousands of reads per company).
        if (detail.startsWith(u"SEARCH "_s) && isLargeTable(detail) && perRowOrJoined(step, before)
            && !detail.contains(u"COVERING INDEX"_s) && !detail.contains(u"sqlite_autoindex"_s)
            && !detail.contains(u"PRIMARY KEY"_s))
            faults << u"lookup reading many rows: "_s + detail;
        if (detail.startsWith(u"USE TEMP B-TREE FOR ORDER BY"_s) && before > 2)
            faults << u"joined statement sorted whole: "_s + detail;
        // A subquery made whole before the statement's first row (a count around the
        // list, say) joins every company.
        if (detail.startsWith(u"CO-ROUTINE "_s) || detail.startsWith(u"MATERIALIZE "_s)) {
            const auto joined = std::count_if(steps.cbegin(), steps.cend(), [&](const PlanStep &s) {
                return s.parent == step.id && isLoop(s.detail);
            });
            if (joined > 2)
                faults << u"joined subquery made whole: "_s + detail;
        }
        if (loop)
            ++before;
    }
    return faults;
}

} // namespace

class TestEmpresaPlans : public EmpresaTestCase
{
    Q_OBJECT

    QStringList m_run;

    tavro::db::Connection &session() { return *m_fx->db.suite.sqlite; }

    void verifyPlans()
    {
        session().setStatementObserver({});
        QVERIFY(!m_run.isEmpty());
        QStringList faults;
        const QStringList run(QSet<QString>(m_run.cbegin(), m_run.cend()).values());
        for (const QString &sql : run) {
            for (const QString &fault : planFaults(session(), sql))
                faults << fault + u"\n    in "_s + sql.simplified().left(600);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
    }

private slots:
    void init()
    {
        setUpCompanyTest();
        // Deleting asks first; the user says yes.
        tavro::ui::MessageService::setHook([this](const tavro::ui::MessageRequest &request) {
            m_messages << request.text;
            return tavro::ui::MessageReply{tavro::ui::MessageAnswer::Yes, {}};
        });
        // Charts of 60 accounts for 100 companies: every account number repeats per chart.
        tavro::suite::addLargeDemoData(*m_fx->db.suite.sqlite, {3000, 6000, 300});
        m_run.clear();
        session().setStatementObserver([this](const QString &sql) { m_run << sql; });
    }

    void cleanup()
    {
        session().setStatementObserver({});
        tearDownCompanyTest();
    }

    void listOpenedOrderedAndFiltered()
    {
        showListAt(1);
        TF_Empresa &list = *m_fx->list;
        const int columns = list.DBGrid1->columnCount();
        QCOMPARE(columns, 10);
        for (int column = 0; column < columns; ++column) {
            const QString field = list.DBGrid1->column(column).fieldName;
            list.OnCliqueTitulo(list.DBGrid1, column);
            list.OnCliqueTitulo(list.DBGrid1, column);
            // A filter on the column, as the dialog writes it, keeps the title's order.
            const QString value = m_fx->empresa().fieldByName(field).asString();
            list.AplicaFiltro(u"\"%1\" = '%2'"_s.arg(field, value));
            list.AplicaFiltro(u"\"%1\" LIKE '%2%'"_s.arg(field, value.left(2)));
        }
        m_fx->empresa().last();
        verifyPlans();
    }

    // The user orders by one title and filters on another column: the companies matching
    // are not all joined to be sorted before the first row.
    void filteredWhileOrderedByAnotherColumn()
    {
        showListAt(1);
        TF_Empresa &list = *m_fx->list;
        const QList<std::pair<QString, QString>> orderAndFilter = {
            {u"FAX"_s, u"CIDADE"_s},
            {u"RAZAO_SOCIAL"_s, u"UF"_s},
            {u"CIDADE"_s, u"RAZAO_SOCIAL"_s},
            {u"CODIGO_EMPRESA"_s, u"BAIRRO"_s},
        };
        for (const auto &[order, filter] : orderAndFilter) {
            for (int column = 0; column < list.DBGrid1->columnCount(); ++column) {
                if (list.DBGrid1->column(column).fieldName == order)
                    list.OnCliqueTitulo(list.DBGrid1, column);
            }
            const QString value = m_fx->empresa().fieldByName(filter).asString();
            list.AplicaFiltro(u"\"%1\" = '%2'"_s.arg(filter, value));
            list.AplicaFiltro(u"\"%1\" LIKE '%2%'"_s.arg(filter, value.left(2)));
        }
        verifyPlans();
    }

    void recordOpenedSavedAndDeleted()
    {
        showListAt(1);
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [this](QWidget *window) {
            m_fx->recordForm()->B_Grava()->click();
            // A save the rules refuse has run their statements too.
            if (window->isVisible()) {
                m_fx->empresa().cancel();
                window->close();
            }
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        QVERIFY(!m_fx->empresa().isEditing());

        // A generated company is a branch of a demo company: unregistered first, as the
        // suite's own program would, so the delete can go through.
        m_fx->db.exec(u"DELETE FROM TAVRO_FIS.FILIAL WHERE CODIGO_EMPRESA_FILIAL = 290"_s);
        QVERIFY(m_fx->empresa().locate(u"CODIGO_EMPRESA"_s, {290}));
        m_fx->list->B_Exclui()->click();
        QVERIFY(m_messages.contains(u"Deseja excluir registro?"_s));
        QCOMPARE(m_fx->db
                     .scalar(u"SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA"
                             " WHERE CODIGO_EMPRESA = 290"_s)
                     .toInt(),
                 0);
        verifyPlans();
    }
};

QTEST_MAIN(TestEmpresaPlans)
#include "tst_empresa_plans.moc"
