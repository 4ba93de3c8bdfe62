#pragma once

#include "tests/company/EmpresaFixture.h"
#include "tests/framework/ModalAnswers.h"

#include "company/TF_EmpresaDetalhe.h"
#include "platform/core/Errors.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/ControlExit.h"

#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

// What the company windows' tests share: a fresh demo database per test, the errors and
// messages the module raises collected instead of shown, and the moves a user makes on the
// list and its record form. A test's init and cleanup slots call setUpCompanyTest and
// tearDownCompanyTest.
class EmpresaTestCase : public QObject
{
protected:
    std::unique_ptr<EmpresaFixture> m_fx;
    QStringList m_errors;
    QStringList m_messages;

    void setUpCompanyTest()
    {
        m_errors.clear();
        m_messages.clear();
        tavro::ui::setExceptionSink([this](const QString &message) { m_errors << message; });
        tavro::ui::MessageService::setHook([this](const tavro::ui::MessageRequest &request) {
            m_messages << request.text;
            return tavro::ui::MessageReply{};
        });
        m_fx = std::make_unique<EmpresaFixture>();
    }

    // Fails the test when an error reached the error window.
    void tearDownCompanyTest()
    {
        m_fx.reset();
        tavro::ui::MessageService::setHook({});
        tavro::ui::setExceptionSink({});
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    }

    template<typename T>
    T *onRecordForm(const QString &name)
    {
        auto *control = m_fx->recordForm()->findChild<T *>(name);
        [&] { QVERIFY2(control, qPrintable(name)); }();
        return control;
    }

    // The list shown, on the company with that code.
    void showListAt(int company)
    {
        m_fx->list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fx->list.get()));
        QVERIFY(m_fx->empresa().locate(QStringLiteral("CODIGO_EMPRESA"), {company}));
    }

    // Alters the list's current company on the record form; inspect runs while the form
    // is open, then the change is cancelled and the form closed.
    void alterCompany(const std::function<void(QWidget *)> &inspect)
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("F_EmpresaDetalhe"), [&](QWidget *window) {
            inspect(window);
            m_fx->empresa().cancel();
            window->close();
        });
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
    }

    void alterCompany(const std::function<void()> &inspect)
    {
        alterCompany([&](QWidget *) { inspect(); });
    }

    // Leaves a control of the record form; true when its exit handler refused.
    static bool refusedOnLeaving(tavro::widgets::ExitHandling *control)
    {
        try {
            control->runExitHandler();
        } catch (const tavro::Abort &) {
            return true;
        }
        return false;
    }
};
