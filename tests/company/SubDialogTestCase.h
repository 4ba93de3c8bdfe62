#pragma once

#include "tests/company/EmpresaTestCase.h"

#include "framework/TF_DetailGrid2.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "module/core/Globals.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/widgets/DBEdit.h"

#include <QLineEdit>
#include <QList>
#include <QTest>

// What the tests of the company record form's sub-dialogs share: the messages kept with
// their icons (deletions confirmed, unsaved changes discarded on closing), the shared lookup
// dialog, and a sub-dialog opened on one of the record form's lists and driven through its
// named controls.
class SubDialogTestCase : public EmpresaTestCase
{
protected:
    QList<tavro::ui::MessageIcon> m_icons;

    void setUpSubDialogTest()
    {
        setUpCompanyTest();
        m_icons.clear();
        tavro::ui::MessageService::setHook([this](const tavro::ui::MessageRequest &request) {
            m_messages << request.text;
            m_icons << request.icon;
            tavro::ui::MessageReply reply;
            if (request.kind == tavro::ui::MessageRequest::Kind::YesNo)
                reply.answer = tavro::ui::MessageAnswer::Yes;
            else if (request.kind == tavro::ui::MessageRequest::Kind::YesNoCancel)
                reply.answer = tavro::ui::MessageAnswer::No;
            return reply;
        });
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
    }

    void tearDownSubDialogTest()
    {
        delete F_PesquisaGlobal2;
        F_PesquisaGlobal2 = nullptr;
        tearDownCompanyTest();
    }

    // Opens the dialog through open (an entry operation of the record form base) and runs
    // act while it is shown; a dialog that act leaves open is closed after it, discarding
    // what is unsaved (the closing prompt is not kept among the messages).
    void whileOpen(TF_DetailGrid2 *dialog,
                   const std::function<void()> &open,
                   const std::function<void()> &act)
    {
        ModalAnswers answers;
        answers.add(dialog->objectName(), [&](QWidget *) {
            act();
            if (!dialog->isVisible())
                return;
            const qsizetype shown = m_messages.size();
            dialog->close();
            m_messages.resize(shown);
            m_icons.resize(shown);
        });
        open();
        QVERIFY(answers.allAnswered());
    }

    template<typename T>
    static T *control(QWidget *dialog, const QString &name)
    {
        auto *found = dialog->findChild<T *>(name);
        [&] { QVERIFY2(found, qPrintable(name)); }();
        return found;
    }

    // Replaces the text of the named edit as the user types it, then leaves the edit;
    // true when its exit refused.
    static bool typeAndLeave(QWidget *dialog, const QString &name, const QString &text)
    {
        auto *edit = control<tavro::widgets::DBEdit>(dialog, name);
        edit->setFocus();
        edit->selectAll();
        text.isEmpty() ? QTest::keyClick(edit, Qt::Key_Backspace) : QTest::keyClicks(edit, text);
        return refusedOnLeaving(edit);
    }

    // The rows the statement reads on Data_Base, each its values joined by '|'.
    static QStringList rowsRead(const QString &sql)
    {
        QStringList rows;
        tavro::db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSqlText(sql);
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            QStringList values;
            for (int i = 0; i < query.fieldCount(); ++i)
                values << query.field(i)->asString();
            rows << values.join(u'|');
        }
        return rows;
    }

    // In the shared lookup dialog: searches for text and confirms the first row found.
    static void chooseInLookup(QWidget *lookup, const QString &text)
    {
        auto *line = control<QLineEdit>(lookup, QStringLiteral("Word_Search"));
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QTest::keyClick(control<QWidget>(lookup, QStringLiteral("DBGrid1")), Qt::Key_Return);
    }
};
