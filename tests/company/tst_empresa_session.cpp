#include "tests/framework/ModalAnswers.h"
#include "tests/module/SuiteFixture.h"

#include "company/TF_Empresa.h"
#include "company/TF_EmpresaDetalhe.h"
#include "module/Globals.h"
#include "module/entry/ModuleLifecycle.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DBEdit.h"

#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The company window as a user meets it: opened through the module's entry points, a
// company created, altered and deleted through the list and its record form.
class TestEmpresaSession : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SuiteFixture> m_suite;
    QStringList m_errors;
    QStringList m_questions;

    QVariant stored(const QString &sql)
    {
        auto statement = m_suite->sqlite->prepare(sql);
        return statement->step() ? statement->value(0) : QVariant();
    }

    // Types text into the record form's edit of a column, as a user would.
    static void type(QWidget *form, const QString &column, const QString &text)
    {
        tavro::widgets::DBEdit *edit = nullptr;
        for (auto *candidate : form->findChildren<tavro::widgets::DBEdit *>()) {
            if (candidate->dataField() == column)
                edit = candidate;
        }
        QVERIFY2(edit, qPrintable(column));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Opens the record form with a button of the list and fills it with typing.
    void onRecordForm(QToolButton *button, const QList<std::pair<QString, QString>> &typing)
    {
        ModalAnswers answers;
        answers.add(u"F_EmpresaDetalhe"_s, [typing](QWidget *form) {
            for (const auto &[column, text] : typing)
                type(form, column, text);
            static_cast<TF_EmpresaDetalhe *>(form)->B_Grava()->click();
        });
        button->click();
        QVERIFY(answers.allAnswered());
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    }

private slots:
    void init()
    {
        m_suite = std::make_unique<SuiteFixture>();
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
        tavro::ui::MessageService::setHook({});
        ModuleLibExit();
        m_suite.reset();
    }

    void newAlterDelete()
    {
        ModuleExEmpresa(false);
        QVERIFY(F_Empresa);
        QVERIFY(QTest::qWaitForWindowExposed(F_Empresa));
        tavro::db::Query &list = *F_Empresa->Q_Empresa;
        const int before = list.recordCount();

        onRecordForm(F_Empresa->B_Novo(), {{u"CODIGO_EMPRESA"_s, u"500"_s},
                                           {u"RAZAO_SOCIAL"_s, u"Cerealista Vale Verde Ltda"_s},
                                           {u"CIDADE"_s, u"Maracaju"_s},
                                           {u"UF"_s, u"MS"_s},
                                           {u"CODIGO_PAIS"_s, u"1058"_s}});
        QCOMPARE(stored(u"SELECT RAZAO_SOCIAL || '/' || CIDADE || '/' || TIPO_PESSOA"
                        " FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 500"_s)
                     .toString(),
                 u"Cerealista Vale Verde Ltda/Maracaju/F"_s);
        QCOMPARE(list.recordCount(), before + 1);
        QVERIFY(list.locate(u"CODIGO_EMPRESA"_s, {500}));

        onRecordForm(F_Empresa->B_Altera(),
                     {{u"RAZAO_SOCIAL"_s, u"Cerealista Vale Verde S.A."_s}});
        QCOMPARE(stored(u"SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA"
                        " WHERE CODIGO_EMPRESA = 500"_s)
                     .toString(),
                 u"Cerealista Vale Verde S.A."_s);
        QCOMPARE(list.fieldByName(u"RAZAO_SOCIAL"_s).asString(), u"Cerealista Vale Verde S.A."_s);

        F_Empresa->B_Exclui()->click();
        QVERIFY(m_questions.contains(u"Deseja excluir registro?"_s));
        QVERIFY(stored(u"SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 500"_s)
                    .toInt()
                == 0);
        QCOMPARE(list.recordCount(), before);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    }
};

QTEST_MAIN(TestEmpresaSession)
#include "tst_empresa_session.moc"
