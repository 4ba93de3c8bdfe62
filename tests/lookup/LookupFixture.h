#pragma once

#include "tests/module/HostSessionFixture.h"

#include "module/core/TDataModule_Library.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The suite's database in memory with a small table of states to look up, the data module
// attached to it, and the errors that reach the message window collected.
struct LookupFixture
{
    LookupFixture()
    {
        dataModule = std::make_unique<TDataModule_Library>(nullptr, QString());
        dataModule->Database1->setHandle(suite.handle());
        suite.exec(
            QStringLiteral("CREATE TABLE TAVRO.PESQ_ESTADO (UF VARCHAR2(2), NOME VARCHAR2(40), "
                           "ATIVO NUMBER(1), CODIGO NUMBER(4));"
                           "INSERT INTO TAVRO.PESQ_ESTADO VALUES ('SP', 'São Paulo', 1, 35);"
                           "INSERT INTO TAVRO.PESQ_ESTADO VALUES ('RJ', 'Rio de Janeiro', 1, 33);"
                           "INSERT INTO TAVRO.PESQ_ESTADO VALUES ('MG', 'Minas Gerais', 0, 31);"
                           "INSERT INTO TAVRO.PESQ_ESTADO VALUES ('DO', 'Terra d''Oeste', 1, 99);"
                           "INSERT INTO TAVRO.PESQ_ESTADO VALUES ('XX', NULL, 0, 0);"));
        tavro::ui::setExceptionSink([this](const QString &message) { errors << message; });
    }

    ~LookupFixture() { tavro::ui::setExceptionSink({}); }

    void execute(const QString &sql) { suite.exec(sql); }

    HostSessionFixture suite;
    std::unique_ptr<TDataModule_Library> dataModule;
    QStringList errors;
};

// Runs steps on the modal dialog once it is up. When the steps leave it open, it is
// rejected, so a test that fails can never hang in the modal loop.
inline void whenModal(std::function<void(QDialog *)> steps)
{
    QTimer::singleShot(0, [steps = std::move(steps)] {
        QElapsedTimer waited;
        waited.start();
        QDialog *dialog = nullptr;
        while (!dialog && waited.elapsed() < 5000) {
            dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                QTest::qWait(10);
        }
        if (!dialog)
            return;
        // Shortcuts follow the focus of the active window, as the user's keys do (a dialog
        // that closes by itself while showing is not waited for).
        while (dialog->isVisible() && !dialog->isActiveWindow() && waited.elapsed() < 5000)
            QTest::qWait(10);
        steps(dialog);
        if (dialog->isVisible() && QApplication::activeModalWidget() == dialog)
            dialog->reject();
    });
}

// The dialog's component of that name and class; a test without it stops there.
template<typename T>
T *part(QDialog *dialog, const QString &name)
{
    T *widget = dialog->findChild<T *>(name);
    if (!widget)
        qFatal("no component %s", qPrintable(name));
    return widget;
}

// Types a value into an edit: key by key where the keyboard has the keys.
inline void typeText(QWidget *edit, const QString &value)
{
    bool ascii = true;
    for (const QChar c : value)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(edit, value);
        return;
    }
    for (const QChar c : value)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types a value into the search line and presses Enter there, as a user does.
inline void typeAndEnter(QDialog *dialog, const QString &value)
{
    auto *line = part<QLineEdit>(dialog, QStringLiteral("Word_Search"));
    line->setFocus();
    line->clear();
    typeText(line, value);
    QTest::keyClick(line, Qt::Key_Return);
}

// The texts of one column of the rows a query holds, in their order.
inline QStringList columnValues(tavro::db::Query *query, int field)
{
    QStringList values;
    if (!query->isActive())
        return values;
    for (int row = 0; row < query->recordCount(); ++row)
        values << query->valueAt(row, field).toString();
    return values;
}
