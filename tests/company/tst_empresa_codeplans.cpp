// Leaving a code field of the company record form reads the database through indexes only,
// and a field that only fills its description runs a single statement.

#include "tests/company/EmpresaFixture.h"

#include "company/TF_EmpresaDetalhe.h"
#include "lookup/CodeFieldLookup.h"
#include "platform/core/Errors.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEmpresaCodePlans : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        tavro::ui::MessageService::setHook(
            [](const tavro::ui::MessageRequest &) { return tavro::ui::MessageReply{}; });
    }

    void cleanup() { tavro::ui::MessageService::setHook({}); }

    void everyCodeFieldIsAnIndexedRead()
    {
        EmpresaFixture fx;
        fx.db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET PLANO_CONTAS_UNIFICADO = 1"_s);
        fx.list->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.list.get()));
        QVERIFY(fx.empresa().locate(u"CODIGO_EMPRESA"_s, {1}));
        fx.empresa().edit();
        tavro::db::Connection &session = *fx.db.suite.sqlite;
        QStringList run;
        session.setStatementObserver([&](const QString &sql) { run << sql; });
        const auto members = fx.recordForm()->findChildren<CodeFieldLookup *>();
        QVERIFY(members.size() >= 30);
        QStringList scans;
        for (CodeFieldLookup *member : members) {
            // The sub-dialogs' code fields edit their own lists, not the company.
            if (qobject_cast<QWidget *>(member->parent())->window() != fx.recordForm())
                continue;
            run.clear();
            try {
                member->editExit();
            } catch (const tavro::Abort &) {
                // a member's own check refusing the stored code is not the point here
            }
            const QString name = member->parent()->objectName();
            if (member->isPlain())
                QVERIFY2(run.size() == 1, qPrintable(name + u": "_s + run.join(u"\n"_s)));
            for (const QString &sql : std::as_const(run)) {
                auto plan = session.prepare(u"EXPLAIN QUERY PLAN "_s + sql);
                while (plan->step()) {
                    const QString detail = plan->value(3).toString();
                    if (detail.startsWith(u"SCAN"_s) && !detail.contains(u"CONSTANT ROW"_s))
                        scans << name + u": "_s + detail + u" in "_s + sql;
                }
            }
        }
        session.setStatementObserver({});
        fx.empresa().cancel();
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(u'\n')));
    }
};

QTEST_MAIN(TestEmpresaCodePlans)
#include "tst_empresa_codeplans.moc"
