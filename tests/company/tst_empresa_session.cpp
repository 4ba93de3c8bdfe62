/*
 * Drives the company window end to end on a host session. init loads the module and syncs it to
 * the fixture's database handle, collects exception messages, and answers every message box with
 * Yes. Windows are then opened through the module entry point. Record forms opened from the list's
 * buttons are answered by ModalAnswers, which types into the form's bound edits and clicks save.
 * Each result is checked twice: in the table by direct query, and in the window's own query.
 * cleanup removes the message hook, unloads the module and only then drops the fixture.
 */
#include "tests/framework/ModalAnswers.h"
#include "tests/module/HostSessionFixture.h"

#include "company/TF_Empresa.h"
#include "company/TF_EmpresaDetalhe.h"
#include "module/core/ModuleApplication.h"
#include "module/entry/ModuleLifecycle.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DBEdit.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The company window as a user meets it: opened through the module's entry points, a
// company created, altered and deleted through the list and its record form.
class TestEmpresaSession : public QObject
{
    Q_OBJECT

private:
    // Recreated for every test in init; reset last in cleanup, after the module has exited.
    std::unique_ptr<HostSessionFixture> m_suite;
    // Filled by the exception sink set in init; every step that answers a record form expects it
    // to be empty.
    QStringList m_errors;
    // Texts of every message box shown; the hook answers each with Yes, so a delete question goes
    // ahead.
    QStringList m_questions;

    // Reads the first column of the first row, or an invalid QVariant when there is no row, which
    // turns into an empty string or 0.
    QVariant stored(const QString &sql)
    {
        auto statement = m_suite->query(sql);
        return statement->step() ? statement->value(0) : QVariant();
    }

    // Types text into the record form's edit of a column, as a user would.
    static void type(QWidget *form, const QString &column, const QString &text)
    {
        // When several edits match, the last one found is used.
        tavro::widgets::DBEdit *edit = nullptr;
        for (auto *candidate : form->findChildren<tavro::widgets::DBEdit *>()) {
            // Edits that sit under form but inside another top-level window are skipped.
            if (candidate->dataField() == column && candidate->window() == form->window())
                edit = candidate;
        }
        // A failed QVERIFY returns from this helper only, marking the test failed.
        QVERIFY2(edit, qPrintable(column));
        edit->setFocus();
        // Selecting first makes the typed text replace the current value instead of being added to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Opens a non-modal company window through the entry point, as a host does.
    static TF_Empresa *openWindow()
    {
        QWidget *owner = ModuleApplication::instance().owner();
        // Windows that already exist are recorded, so the one the entry point creates is the only
        // child not in this list.
        const QList<TF_Empresa *> before = owner->findChildren<TF_Empresa *>();
        ModuleExEmpresa(false);
        for (TF_Empresa *window : owner->findChildren<TF_Empresa *>()) {
            if (!before.contains(window))
                return window;
        }
        // Returned when the entry point made no new window; callers verify the pointer before use.
        return nullptr;
    }

    // Opens the record form with a button of the list and fills it with typing; the form
    // that opens must be the list's own.
    void onRecordForm(TF_Empresa *list,
                      QToolButton *button,
                      const QList<std::pair<QString, QString>> &typing)
    {
        QObject *owner = nullptr;
        ModalAnswers answers;
        // The answer runs while the form is open modally inside button->click(); owner is captured
        // by reference so it can be checked after the click returns.
        answers.add(u"F_EmpresaDetalhe"_s, [typing, &owner](QWidget *form) {
            owner = form->parent();
            for (const auto &[column, text] : typing)
                type(form, column, text);
            static_cast<TF_EmpresaDetalhe *>(form)->B_Grava()->click();
        });
        button->click();
        // Fails when the record form never opened, because then no typing or save took place.
        QVERIFY(answers.allAnswered());
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(owner, list);
    }

    QString storedName(int company)
    {
        // Gives an empty string when the company does not exist.
        return stored(u"SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = %1"_s.arg(
                          company))
            .toString();
    }

private slots:
    void init()
    {
        m_suite = std::make_unique<HostSessionFixture>();
        // The module has to be loaded and synced to the fixture's handle before any window is
        // opened through its entry points.
        ModuleLoad();
        ModuleDBSync(m_suite->handle());
        tavro::ui::setExceptionSink([this](const QString &message) { m_errors << message; });
        tavro::ui::MessageService::setHook([this](const tavro::ui::MessageRequest &request) {
            m_questions << request.text;
            return tavro::ui::MessageReply{tavro::ui::MessageAnswer::Yes, {}};
        });
    }

    void cleanup()
    {
        // The hook is removed before the module exits, so no later message box reaches a test that
        // is gone.
        tavro::ui::MessageService::setHook({});
        ModuleLibExit();
        m_suite.reset();
    }

    void newAlterDelete()
    {
        TF_Empresa *window = openWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        tavro::db::Query &list = *window->Q_Empresa;
        const int before = list.recordCount();

        onRecordForm(window,
                     window->B_Novo(),
                     {{u"CODIGO_EMPRESA"_s, u"500"_s},
                      {u"RAZAO_SOCIAL"_s, u"Cerealista Vale Verde Ltda"_s},
                      {u"CIDADE"_s, u"Maracaju"_s},
                      {u"UF"_s, u"MS"_s},
                      {u"CODIGO_PAIS"_s, u"1058"_s}});
        // TIPO_PESSOA was not typed; F is the value the save stores for it.
        QCOMPARE(stored(u"SELECT RAZAO_SOCIAL || '/' || CIDADE || '/' || TIPO_PESSOA"
                        " FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 500"_s)
                     .toString(),
                 u"Cerealista Vale Verde Ltda/Maracaju/F"_s);
        QCOMPARE(list.recordCount(), before + 1);
        // Positions the list on company 500, whose row the alteration below and the field read at
        // the end both use.
        QVERIFY(list.locate(u"CODIGO_EMPRESA"_s, {500}));

        onRecordForm(window,
                     window->B_Altera(),
                     {{u"RAZAO_SOCIAL"_s, u"Cerealista Vale Verde S.A."_s}});
        QCOMPARE(stored(u"SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA"
                        " WHERE CODIGO_EMPRESA = 500"_s)
                     .toString(),
                 u"Cerealista Vale Verde S.A."_s);
        QCOMPARE(list.fieldByName(u"RAZAO_SOCIAL"_s).asString(), u"Cerealista Vale Verde S.A."_s);

        // The hook's Yes confirms the deletion, so the row is removed without a modal answer.
        window->B_Exclui()->click();
        QVERIFY(m_questions.contains(u"Deseja excluir registro?"_s));
        QVERIFY(
            stored(u"SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 500"_s).toInt()
            == 0);
        QCOMPARE(list.recordCount(), before);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    }

    // Two company windows side by side: each alters its own company on its own record
    // form, and one keeps working after the other is closed and gone.
    void twoWindowsAreIndependent()
    {
        TF_Empresa *first = openWindow();
        // A QPointer, so it becomes null once the window is deleted below.
        QPointer<TF_Empresa> second = openWindow();
        QVERIFY(first && second && first != second);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        QVERIFY(QTest::qWaitForWindowExposed(second));
        // Each window is placed on a different company, so each alteration must reach only its own
        // row.
        QVERIFY(first->Q_Empresa->locate(u"CODIGO_EMPRESA"_s, {1}));
        QVERIFY(second->Q_Empresa->locate(u"CODIGO_EMPRESA"_s, {2}));
        const QString secondName = storedName(2);

        onRecordForm(first, first->B_Altera(), {{u"RAZAO_SOCIAL"_s, u"Primeira Janela"_s}});
        QCOMPARE(storedName(1), u"Primeira Janela"_s);
        // The second company's name is unchanged by the first window's save.
        QCOMPARE(storedName(2), secondName);

        onRecordForm(second, second->B_Altera(), {{u"RAZAO_SOCIAL"_s, u"Segunda Janela"_s}});
        QCOMPARE(storedName(2), u"Segunda Janela"_s);
        QCOMPARE(storedName(1), u"Primeira Janela"_s);
        QCOMPARE(second->Q_Empresa->fieldByName(u"RAZAO_SOCIAL"_s).asString(), u"Segunda Janela"_s);

        second->B_Sair()->click();
        QVERIFY(!second->isVisible());
        // The window is hidden by its exit button but not destroyed; deleting it proves the first
        // window does not depend on it.
        delete second;
        QVERIFY(first->Q_Empresa->locate(u"CODIGO_EMPRESA"_s, {1}));
        onRecordForm(first, first->B_Altera(), {{u"RAZAO_SOCIAL"_s, u"Ainda Trabalha"_s}});
        QCOMPARE(storedName(1), u"Ainda Trabalha"_s);
        QCOMPARE(storedName(2), u"Segunda Janela"_s);
        QCOMPARE(first->Q_Empresa->fieldByName(u"RAZAO_SOCIAL"_s).asString(), u"Ainda Trabalha"_s);
    }
};

QTEST_MAIN(TestEmpresaSession)
#include "tst_empresa_session.moc"
