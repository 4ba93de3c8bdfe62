/*
 * Checks the exception guard. runGuarded runs a callable and returns true only when it returns
 * normally. Whatever the callable throws becomes a message passed to the installed exception sink,
 * and guarded wraps a callable so it can be connected as a slot. init installs a sink that records
 * into m_reported, and cleanup removes it. The last tests check that the default sink goes through
 * the message hook, and that nested WaitCursor objects pop their override cursors while an
 * exception unwinds.
 */
#include "platform/core/Errors.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"

#include <QPushButton>
#include <QTest>

using namespace tavro;
using namespace tavro::ui;
using namespace Qt::StringLiterals;

class TestExceptionGuard : public QObject
{
    Q_OBJECT

    QStringList m_reported;

private slots:
    void init()
    {
        m_reported.clear();
        setExceptionSink([this](const QString &message) { m_reported << message; });
    }

    // An empty function selects the default sink, so no capture of this is left behind after the
    // last test.
    void cleanup() { setExceptionSink({}); }

    // Each kind number selects one throw in routesWhatAHandlerThrows: an Abort reports nothing,
    // Error, DatabaseError and std::exception report their own text, and any other thrown type
    // reports one fixed text.
    void routesWhatAHandlerThrows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("silent abort") << 0 << QStringList();
        QTest::newRow("error") << 1 << QStringList{u"Registro bloqueado"_s};
        QTest::newRow("database error") << 2 << QStringList{u"ORA-00001: chave única"_s};
        QTest::newRow("standard exception") << 3 << QStringList{u"falhou"_s};
        QTest::newRow("anything else") << 4 << QStringList{u"Erro desconhecido"_s};
    }

    void routesWhatAHandlerThrows()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, reported);
        // Every branch throws, so completed must be false for each row.
        const bool completed = runGuarded([kind] {
            switch (kind) {
            case 0:
                throw Abort();
            case 1:
                throw Error(u"Registro bloqueado"_s);
            case 2:
                throw DatabaseError(u"ORA-00001: chave única"_s);
            case 3:
                throw std::runtime_error("falhou");
            default:
                // An int lies outside every exception class, so it reaches the catch-all case.
                throw 42;
            }
        });
        QVERIFY(!completed);
        QCOMPARE(m_reported, reported);
    }

    void aHandlerThatReturnsReportsNothing()
    {
        QVERIFY(runGuarded([] {}));
        QVERIFY(m_reported.isEmpty());
    }

    void guardedHandlerConnectsToSignalsWithOrWithoutArguments()
    {
        QPushButton button;
        button.setCheckable(true);
        int plainCalls = 0;
        bool lastChecked = false;
        // Both slots hang on the same clicked(bool) signal; this one takes no argument, so guarded
        // must fit a slot with fewer parameters than the signal.
        connect(&button, &QPushButton::clicked, &button, guarded([&] {
            ++plainCalls;
            // The throw is reported, yet the second slot still runs, as lastChecked shows.
            throw Error(u"recusado"_s);
        }));
        connect(&button, &QPushButton::clicked, &button, guarded([&](bool checked) {
            lastChecked = checked;
        }));
        // A checkable button toggles to checked before emitting clicked(true).
        button.click();
        QCOMPARE(plainCalls, 1);
        QVERIFY(lastChecked);
        QCOMPARE(m_reported, QStringList{u"recusado"_s});
    }

    void aFailingSinkIsSwallowed()
    {
        // The sink itself throws; runGuarded must still return false and keep that exception from
        // reaching the test.
        setExceptionSink([](const QString &) { throw Error(u"conexão perdida"_s); });
        QVERIFY(!runGuarded([] { throw Error(u"x"_s); }));
    }

    void defaultSinkShowsTheRawMessageInAnErrorBox()
    {
        // The empty sink selects the default, which asks MessageService for a box; the hook below
        // records the request instead of opening a window.
        setExceptionSink({});
        QList<MessageRequest> asked;
        ScopedMessageHook hook([&](const MessageRequest &request) {
            asked << request;
            return MessageReply{};
        });
        runGuarded([] { throw DatabaseError(u"ORA-02292: registro filho"_s); });
        QCOMPARE(asked.size(), 1);
        // The message is the exception's own text, with nothing added.
        QCOMPARE(asked[0].text, u"ORA-02292: registro filho"_s);
        QCOMPARE(asked[0].icon, MessageIcon::Error);
        QCOMPARE(asked[0].kind, MessageRequest::Kind::Message);
    }

    void waitCursorIsRestoredWhenTheScopeThrows()
    {
        // Precondition: no override cursor left over from an earlier test.
        QVERIFY(!QGuiApplication::overrideCursor());
        try {
            WaitCursor outer;
            {
                // WaitCursor objects stack, so leaving the inner scope must still leave the outer
                // cursor set.
                WaitCursor inner;
                QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            QVERIFY(QGuiApplication::overrideCursor());
            // Unwinding runs the outer destructor, which must pop its cursor so none is left
            // afterwards.
            throw Error(u"falha ao reabrir"_s);
        } catch (const Error &) {
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestExceptionGuard)
#include "tst_exceptionguard.moc"
