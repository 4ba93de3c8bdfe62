#include "platform/db/Session.h"
#include "hostapi/tavro_session.h"

#include <QTemporaryDir>
#include <QTest>

class TestHostApi : public QObject
{
    Q_OBJECT

private slots:
    void opensExecutesAndKeepsData()
    {
        QTemporaryDir dir;
        const QByteArray location = dir.filePath(QStringLiteral("db")).toUtf8();
        TavroSession *session = tavro_session_open(location.constData());
        QVERIFY2(session, tavro_last_error());
        QVERIFY(tavro::db::Session::fromHandle(tavro_session_handle(session)));

        QCOMPARE(tavro_session_execute(session, "create table tavro.t (nome varchar2(20), "
                                                "ordem number(5))", nullptr, 0), 0);
        const char *params[] = {"O'Brien; drop table tavro.t", "2"};
        QCOMPARE(tavro_session_execute(session, "insert into tavro.t values (:1, :2)", params, 2),
                 0);
        tavro_session_close(session);

        session = tavro_session_open(location.constData());
        QVERIFY(session);
        // The text went in as a value, never as SQL.
        QCOMPARE(tavro_session_execute(session, "delete tavro.t where nome = 'O''Brien; drop "
                                                "table tavro.t' and ordem = 2", nullptr, 0), 0);
        tavro_session_close(session);
    }

    void failuresCarryTheEngineMessage()
    {
        QTemporaryDir dir;
        TavroSession *session = tavro_session_open(dir.path().toUtf8().constData());
        QVERIFY(session);
        QCOMPARE(tavro_session_execute(session, "select * from tavro.nada", nullptr, 0), -1);
        QVERIFY(QByteArray(tavro_last_error()).toLower().contains("no such table: tavro.nada"));
        tavro_session_close(session);
        QVERIFY(!tavro_session_open(nullptr));
        QVERIFY(!tavro_session_open("/proc/nao/pode"));
        QVERIFY(*tavro_last_error());
    }

    void transactions()
    {
        QTemporaryDir dir;
        TavroSession *session = tavro_session_open(dir.path().toUtf8().constData());
        QCOMPARE(tavro_session_execute(session, "create table tavro.t (a number(5))", nullptr, 0),
                 0);
        QCOMPARE(tavro_session_begin(session), 0);
        QCOMPARE(tavro_session_execute(session, "insert into tavro.t values (1)", nullptr, 0), 0);
        QCOMPARE(tavro_session_rollback(session), 0);
        QCOMPARE(tavro_session_execute(session, "delete tavro.t where a = 1", nullptr, 0), 0);
        tavro_session_close(session);
    }
};

QTEST_GUILESS_MAIN(TestHostApi)
#include "tst_hostapi.moc"
