// Hosts that call the module's exports in every order, each in a process of its own
// (host_probe): whatever the order, the process ends cleanly and every export out of order
// says why in LastError().

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every pattern is matched as a whole regular expression, so the period is escaped and a trailing
// ".*" accepts any detail after the colon.
const QString notLoadedAfterExit = u"O módulo não está carregado: LibExit já o encerrou\\."_s;
const QString notSynced = u"O módulo ainda não recebeu a sessão do banco de dados: .*"_s;
const QString nullHandle = u"DBSync recebeu um handle de sessão nulo: .*"_s;
// What the host sees of its own state before the load and after LibExit: its own date
// format, Qt's texts untranslated, and no widget of the module left.
const QString hostAsBefore = u"yyyy-mm-dd &Yes QApplication widgets=0 visible=0"_s;
// While the module is loaded, the host shows the module's date format and Portuguese texts. Any
// number of module widgets may exist, but none may be visible.
const QString hostWithModule = u"dd/mm/yyyy &Sim QApplication widgets=\\d+ visible=0"_s;

} // namespace

// Runs host_probe once per data row and checks each line it prints against that step's pattern.
class TestHostOrder : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the kind of application host_probe builds, its steps, and one pattern per
    // step. sequence() indexes expected by step position, so both lists must be the same length.
    void sequence_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QStringList>("steps");
        // One pattern per step for the whole text after the tab; "" for no error.
        QTest::addColumn<QStringList>("expected");

        // Host state is read before the load, while loaded and after LibExit. After exit it must
        // match hostAsBefore again, so LibExit gives back the host's format and texts and leaves
        // no module widget.
        QTest::newRow("normal") << u"qapplication"_s
                                << QStringList{u"host"_s,
                                               u"load"_s,
                                               u"host"_s,
                                               u"sync"_s,
                                               u"open-modal"_s,
                                               u"exit"_s,
                                               u"host"_s}
                                << QStringList{hostAsBefore,
                                               {},
                                               hostWithModule,
                                               {},
                                               {},
                                               {},
                                               hostAsBefore};
        // Even without LibExit, sequence() requires a normal exit with code 0 and no sanitizer
        // report, as it does for every row.
        QTest::newRow("no LibExit")
            << u"qapplication"_s << QStringList{u"load"_s, u"sync"_s, u"open"_s}
            << QStringList{{}, {}, {}};
        // A non-modal window open at LibExit survives it. The host's format and texts come back,
        // but at least one widget remains and it is visible.
        QTest::newRow("non-modal window open at exit")
            << u"qapplication"_s
            << QStringList{u"load"_s, u"sync"_s, u"open"_s, u"exit"_s, u"host"_s}
            << QStringList{{},
                           {},
                           {},
                           {},
                           u"yyyy-mm-dd &Yes QApplication widgets=[1-9]\\d* visible=1"_s};
        // After LibExit, both sync and open fail with the not-loaded text, while the host is left
        // as before.
        QTest::newRow("DBSync after LibExit")
            << u"qapplication"_s
            << QStringList{u"load"_s, u"sync"_s, u"exit"_s, u"sync"_s, u"open"_s, u"host"_s}
            << QStringList{{}, {}, {}, notLoadedAfterExit, notLoadedAfterExit, hostAsBefore};
        // A second LibExit reports the not-loaded error instead of ending the process.
        QTest::newRow("LibExit twice")
            << u"qapplication"_s << QStringList{u"load"_s, u"sync"_s, u"exit"_s, u"exit"_s}
            << QStringList{{}, {}, {}, notLoadedAfterExit};
        // Open before sync fails with notSynced. The module stays loaded, as the host step shows,
        // and a later sync lets open succeed.
        QTest::newRow("ex_empresa before DBSync")
            << u"qapplication"_s
            << QStringList{u"load"_s, u"open"_s, u"host"_s, u"sync"_s, u"open"_s, u"exit"_s}
            << QStringList{{}, notSynced, hostWithModule, {}, {}, {}};
        // The null handle is refused, and "rows" still reports 1 afterwards. It reports 0 only
        // after a real sync, so only a real sync consumes the handed-over rows. Open after the
        // refused sync still fails with notSynced.
        QTest::newRow("DBSync(NULL)")
            << u"qapplication"_s
            << QStringList{u"load"_s,
                           u"hand-over"_s,
                           u"sync-null"_s,
                           u"rows"_s,
                           u"open"_s,
                           u"sync"_s,
                           u"rows"_s,
                           u"open"_s,
                           u"exit"_s}
            << QStringList{{}, {}, nullHandle, u"1"_s, notSynced, {}, u"0"_s, {}, {}};
        // After LibExit and unloading, a fresh load runs the whole cycle again with no errors.
        QTest::newRow("loaded again after unloading")
            << u"qapplication"_s
            << QStringList{u"load"_s,
                           u"sync"_s,
                           u"exit"_s,
                           u"close"_s,
                           u"load"_s,
                           u"sync"_s,
                           u"open"_s,
                           u"exit"_s,
                           u"close"_s}
            << QStringList{{}, {}, {}, {}, {}, {}, {}, {}, {}};
        // Unloading without LibExit and then loading again also gives no errors.
        QTest::newRow("unloaded without LibExit, loaded again")
            << u"qapplication"_s
            << QStringList{u"load"_s,
                           u"sync"_s,
                           u"open"_s,
                           u"close"_s,
                           u"load"_s,
                           u"sync"_s,
                           u"open"_s}
            << QStringList{{}, {}, {}, {}, {}, {}, {}};
        // A host that is not a QApplication has its load refused with a message naming its kind.
        // Every later export reports the failed load, with that refusal appended.
        for (const QString &kind : {u"QCoreApplication"_s, u"QGuiApplication"_s}) {
            const QString refused = u"A aplicação do host é uma "_s + kind
                                    + u", não uma QApplication: .*"_s;
            // Ends with the refusal pattern, so that pattern's trailing ".*" also ends this one.
            const QString notLoaded = u"O módulo não está carregado: a rotina de carga "
                                      u"falhou: "_s
                                      + refused;
            // Gives rows such as "QCoreApplication host". host_probe gets the lower-case name,
            // e.g. "qcoreapplication", and the host line must show the kind with no widgets.
            QTest::newRow(qPrintable(kind + u" host"_s))
                << kind.toLower()
                << QStringList{u"load"_s, u"sync"_s, u"open"_s, u"exit"_s, u"host"_s}
                << QStringList{refused,
                               notLoaded,
                               notLoaded,
                               notLoaded,
                               u"yyyy-mm-dd &Yes "_s + kind + u" widgets=0 visible=0"_s};
        }
        // A load from another thread is refused, and the later sync sees the failed load. The host
        // is left unchanged.
        QTest::newRow("load off the application's thread")
            << u"qapplication"_s << QStringList{u"load-off-thread"_s, u"sync"_s, u"host"_s}
            << QStringList{u"O módulo foi carregado fora da thread da aplicação do host: .*"_s,
                           u"O módulo não está carregado: a rotina de carga falhou: .*"_s,
                           hostAsBefore};
        // With no Qt application in the host, the loaded module reports a QApplication of its own.
        // After LibExit, the host reports "none" with no widgets, and unloading then loading again
        // still works.
        QTest::newRow("host without Qt")
            << u"none"_s
            << QStringList{u"load"_s,
                           u"sync"_s,
                           u"open-modal"_s,
                           u"host"_s,
                           u"exit"_s,
                           u"host"_s,
                           u"close"_s,
                           u"load"_s,
                           u"sync"_s,
                           u"exit"_s}
            << QStringList{{},
                           {},
                           {},
                           u"dd/mm/yyyy &Sim QApplication widgets=\\d+ visible=0"_s,
                           {},
                           u"yyyy-mm-dd &Yes none widgets=0 visible=0"_s,
                           {},
                           {},
                           {},
                           {}};
        QTest::newRow("host without Qt, no LibExit")
            << u"none"_s << QStringList{u"load"_s, u"sync"_s, u"open"_s} << QStringList{{}, {}, {}};
    }

    void sequence()
    {
        QFETCH(QString, application);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QProcess probe;
        // The program comes from TAVRO_BIN_DIR. Its arguments are the application kind followed by
        // the steps, in order.
        probe.start(qEnvironmentVariable("TAVRO_BIN_DIR") + u"/host_probe"_s,
                    QStringList{application} + steps);
        // The 50-second limit turns a hung host into a failed row instead of a blocked test run.
        QVERIFY2(probe.waitForFinished(50000), "the host did not end");
        // Standard error is read once and serves as the failure text for the three checks below.
        const QString errors = QString::fromUtf8(probe.readAllStandardError());
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit, qPrintable(errors));
        QVERIFY2(probe.exitCode() == 0, qPrintable(errors));
        // Any sanitizer report on standard error fails the row, even when the exit code is 0.
        QVERIFY2(!errors.contains(u"Sanitizer"_s), qPrintable(errors));

        // SkipEmptyParts drops the empty piece after the final newline, so the line count equals
        // the number of steps printed.
        const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput())
                                      .split(u'\n', Qt::SkipEmptyParts);
        // Fewer lines than steps means the host stopped before finishing the sequence.
        QCOMPARE(lines.size(), steps.size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString line = lines.at(i);
            QVERIFY2(line.startsWith(steps.at(i) + u'\t'), qPrintable(line));
            // Skips the step name and the tab, e.g. "rows\t1" leaves "1".
            const QString result = line.mid(steps.at(i).size() + 1);
            // The anchored pattern must match the whole result, so an empty expected pattern
            // accepts only an empty result, meaning no error.
            const QRegularExpression pattern(QRegularExpression::anchoredPattern(expected.at(i)));
            QVERIFY2(pattern.match(result).hasMatch(),
                     qPrintable(u"%1: \"%2\" does not match \"%3\""_s.arg(steps.at(i),
                                                                          result,
                                                                          expected.at(i))));
        }
    }
};

// The test itself only starts processes, so it needs no GUI application.
QTEST_GUILESS_MAIN(TestHostOrder)
#include "tst_hostorder.moc"
