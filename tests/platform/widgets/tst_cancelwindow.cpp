/*
 * Checks CancelWindow while a statement runs on the connection it watches. After about
 * CancelWindow::kDelayMs a modal window named F_Aguarde appears, and its B_Cancelar button makes
 * the engine stop with an EngineError whose failure is Interrupted. A statement that finishes
 * quickly shows no window. A timer polls for that window, records when it first saw it and clicks
 * cancel.
 */
#include "platform/db/EngineError.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/widgets/CancelWindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

using tavro::db::Connection;
using tavro::db::DatabaseFailure;
using tavro::db::EngineError;
using tavro::db::SqliteConnection;
using tavro::widgets::CancelWindow;

class TestCancelWindow : public QObject
{
    Q_OBJECT

private slots:
    void longStatementsOfferToCancel_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("offered");
        // The recursive query has no end condition, so only cancelling stops it.
        QTest::newRow("never ends, cancelled")
            << QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                              "SELECT COUNT(*) FROM c")
            << true;
        // Counts to 1000 and finishes well before the delay.
        QTest::newRow("quick, left alone")
            << QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                              "WHERE x < 1000) SELECT COUNT(*) FROM c")
            << false;
    }

    void longStatementsOfferToCancel()
    {
        QFETCH(QString, sql);
        QFETCH(bool, offered);
        // The watcher and the test share this one connection, and the statement runs on it.
        std::shared_ptr<Connection> connection(SqliteConnection::openInMemory({}));
        QWidget owner;
        CancelWindow watch(connection, &owner);

        // The user presses "Cancelar" as soon as the window shows.
        QElapsedTimer clock;
        // Stays -1 if the window never appears.
        qint64 shownAfter = -1;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [&] {
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Skips ticks with no modal window or with some other modal widget.
            if (!window || window->objectName() != u"F_Aguarde")
                return;
            shownAfter = clock.elapsed();
            // The click runs in the modal window's nested event loop while step() is still
            // blocked.
            window->findChild<QPushButton *>(QStringLiteral("B_Cancelar"))->click();
        });
        user.start();
        clock.start();

        std::optional<EngineError> error;
        try {
            auto statement = connection->prepare(sql);
            // The quick query yields its single COUNT row of 1000; the endless one throws from
            // step() instead.
            QVERIFY(statement->step());
            QCOMPARE(statement->value(0).toInt(), 1000);
        } catch (const EngineError &raised) {
            error = raised;
        }
        const qint64 took = clock.elapsed();
        user.stop();

        if (!offered) {
            QVERIFY(!error);
            QCOMPARE(shownAfter, qint64(-1));
            return;
        }
        QVERIFY(error);
        QCOMPARE(int(error->failure()), int(DatabaseFailure::Interrupted));
        // Shown after about half a second, not at once; the engine stops soon after.
        QVERIFY2(shownAfter >= CancelWindow::kDelayMs * 9 / 10,
                 qPrintable(QString::number(shownAfter)));
        // The 20 second bound only catches a cancel that never takes effect.
        QVERIFY2(took < 20000, qPrintable(QString::number(took)));
        // The window goes once the engine is quiet, and the connection works on.
        QTRY_VERIFY(!watch.window());
        // A new statement still runs on the same connection after the interruption.
        auto after = connection->prepare(QStringLiteral("SELECT 1"));
        QVERIFY(after->step());
    }
};

QTEST_MAIN(TestCancelWindow)
#include "tst_cancelwindow.moc"
