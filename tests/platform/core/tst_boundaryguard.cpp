/*
 * Checks that callAtBoundary runs its callable and turns what the callable throws into a
 * BoundaryResult. A normal return gives Ok with no message, and Abort gives Aborted. Error,
 * DatabaseError and standard exceptions give Failed with their text, and any other thrown value
 * gives Failed with a generic text.
 */
#include "platform/core/BoundaryGuard.h"
#include "platform/core/Errors.h"

#include <QTest>

#include <stdexcept>

using tavro::BoundaryResult;
using namespace Qt::StringLiterals;

// Needed so that Status can be a QTest data column.
Q_DECLARE_METATYPE(BoundaryResult::Status)

class TestBoundaryGuard : public QObject
{
    Q_OBJECT

private slots:
    // kind picks the branch of the switch below, and -1 returns normally.
    void whatTheCallThrowsBecomesTheResult_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<BoundaryResult::Status>("status");
        QTest::addColumn<QString>("message");
        using Status = BoundaryResult::Status;
        QTest::newRow("returns") << -1 << Status::Ok << QString();
        QTest::newRow("silent abort") << 0 << Status::Aborted << u"Operation aborted"_s;
        QTest::newRow("error") << 1 << Status::Failed << u"Empresa não encontrada"_s;
        QTest::newRow("database error") << 2 << Status::Failed << u"ORA-00001: chave única"_s;
        // The text of a std::exception is read as UTF-8, so the accented letters must come through
        // intact.
        QTest::newRow("standard exception, UTF-8") << 3 << Status::Failed << u"não foi possível"_s;
        QTest::newRow("anything else") << 4 << Status::Failed << u"Erro desconhecido"_s;
    }

    void whatTheCallThrowsBecomesTheResult()
    {
        QFETCH(int, kind);
        QFETCH(BoundaryResult::Status, status);
        QFETCH(QString, message);
        bool ran = false;
        const BoundaryResult result = tavro::callAtBoundary([&] {
            ran = true;
            switch (kind) {
            case -1:
                return;
            case 0:
                throw tavro::Abort();
            case 1:
                throw tavro::Error(u"Empresa não encontrada"_s);
            case 2:
                throw tavro::DatabaseError(u"ORA-00001: chave única"_s);
            case 3:
                throw std::runtime_error("não foi possível");
            default:
                // A thrown int reaches the catch-all case.
                throw 42;
            }
        });
        // Shows that the callable really ran, so an Ok result cannot come from skipping it.
        QVERIFY(ran);
        QCOMPARE(result.status, status);
        QCOMPARE(result.ok(), status == BoundaryResult::Status::Ok);
        QCOMPARE(result.message, message);
    }
};

QTEST_GUILESS_MAIN(TestBoundaryGuard)
#include "tst_boundaryguard.moc"
