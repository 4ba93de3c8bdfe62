/*
 * Checks WindowMemory. isReachable decides from a frame and a list of screen rectangles whether a
 * stored geometry is usable. restoreGeometry applies a stored "x y w h" entry only when it parses,
 * has a size and is reachable; otherwise it leaves the window as designed and returns false. The
 * save and restore pairs for geometry and for header columns round-trip under a key made of a
 * window name or a window and grid name. init deletes the settings file so each test starts with
 * nothing saved.
 */
#include "platform/core/Settings.h"
#include "platform/ui/WindowMemory.h"

#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using tavro::ui::WindowMemory;

// A window comes back where and as large as the user left it, unless that is off
// every screen; a grid's columns come back as they were.
class TestWindowMemory : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(tavro::Settings::filePath()); }

    void reachableOnlyWithItsTitleOnAScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("reachable");
        // Two screens side by side: 1366 x 768 and 1920 x 1080 to its right.
        QTest::newRow("inside the first") << QRect(100, 100, 800, 500) << true;
        QTest::newRow("on the second") << QRect(1500, 200, 900, 700) << true;
        QTest::newRow("across both") << QRect(1200, 50, 600, 400) << true;
        QTest::newRow("larger than the screen") << QRect(0, 0, 4000, 3000) << true;
        // 3286 is the right edge of both screens together (1366 + 1920); a frame starting 120
        // pixels left of it still keeps its title on the second screen.
        QTest::newRow("title just inside the right edge")
            << QRect(3286 - 120, 300, 800, 500) << true;
        // Starting at 3400, the frame begins past the right edge at 3286.
        QTest::newRow("past the right of every screen") << QRect(3400, 100, 800, 500) << false;
        // -900 + 800 = -100, so the frame ends left of x 0.
        QTest::newRow("left of every screen") << QRect(-900, 100, 800, 500) << false;
        // Starting at -300 with height 290, the frame ends at -10, above both screens.
        QTest::newRow("title above the screens") << QRect(200, -300, 800, 290) << false;
        // y 900 is below the first screen's bottom at 768 but within the second's 1080, yet x 100
        // to 700 lies only under the first screen.
        QTest::newRow("below the first, beside the second's bottom")
            << QRect(100, 900, 600, 400) << false;
    }

    void reachableOnlyWithItsTitleOnAScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, reachable);
        const QList<QRect> screens{QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)};
        QCOMPARE(WindowMemory::isReachable(frame, screens), reachable);
    }

    void geometryRestoredOrDefault_data()
    {
        QTest::addColumn<QString>("saved"); // empty: nothing saved
        QTest::addColumn<bool>("restored");
        // Rows are built from the real primary screen so "on the screen" holds on any machine; the
        // off-screen row shifts the rectangle by the screen width plus 5000.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect inside(screen.topLeft() + QPoint(40, 30), QSize(420, 260));
        const auto text = [](const QRect &r) {
            return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QTest::newRow("saved on the screen") << text(inside) << true;
        QTest::newRow("saved off every screen")
            << text(inside.translated(screen.width() + 5000, 0)) << false;
        // An empty entry means the test stores nothing.
        QTest::newRow("nothing saved") << QString() << false;
        // Only three fields and one of them not a number, so the entry cannot be parsed.
        QTest::newRow("damaged entry") << QStringLiteral("10 20 abc") << false;
        QTest::newRow("no size") << QStringLiteral("10 20 0 0") << false;
    }

    void geometryRestoredOrDefault()
    {
        QFETCH(QString, saved);
        QFETCH(bool, restored);
        // Writes the raw entry under the window name and the key "geometry", where restoreGeometry
        // reads it.
        if (!saved.isEmpty())
            WindowMemory::setValue(QStringLiteral("F_Teste"), QStringLiteral("geometry"), saved);

        QWidget window;
        const QRect designed(50, 60, 300, 200);
        // This designed geometry must remain whenever restoreGeometry returns false.
        window.setGeometry(designed);
        QCOMPARE(WindowMemory::restoreGeometry(&window, QStringLiteral("F_Teste")), restored);
        if (restored) {
            const QStringList n = saved.split(u' ');
            // A restored window gets exactly the saved rectangle.
            QCOMPARE(window.geometry(),
                     QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()));
        } else {
            QCOMPARE(window.geometry(), designed);
        }
    }

    void savedGeometryComesBack()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget first;
        const QRect chosen(screen.topLeft() + QPoint(25, 35), QSize(380, 240));
        first.setGeometry(chosen);
        // Saved from one widget and restored into another, so only the stored entry links the two.
        WindowMemory::saveGeometry(&first, QStringLiteral("F_Lista"));

        QWidget second;
        second.setGeometry(0, 0, 100, 100);
        QVERIFY(WindowMemory::restoreGeometry(&second, QStringLiteral("F_Lista")));
        QCOMPARE(second.geometry(), chosen);
        // Another window's name has nothing saved.
        QVERIFY(!WindowMemory::restoreGeometry(&second, QStringLiteral("F_Outra")));
    }

    void columnsComeBack()
    {
        QStandardItemModel model(3, 4);
        QTableView first;
        first.setModel(&model);
        QHeaderView *header = first.horizontalHeader();
        // Sections must be movable for moveSection to reorder them.
        header->setSectionsMovable(true);
        header->resizeSection(0, 140);
        header->resizeSection(2, 33);
        // Logical section 3 moves to visual position 0, so after the restore logicalIndex(0) is 3.
        header->moveSection(3, 0);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(2, Qt::DescendingOrder);
        // The key joins the window name and the grid name with '/'.
        WindowMemory::saveHeader(header, QStringLiteral("F_Lista/DBGrid1"));

        QTableView second;
        second.setModel(&model);
        QHeaderView *restored = second.horizontalHeader();
        // A new view on the same model gets back the sizes, the column order and the sort
        // indicator.
        QVERIFY(WindowMemory::restoreHeader(restored, QStringLiteral("F_Lista/DBGrid1")));
        QCOMPARE(restored->sectionSize(0), 140);
        QCOMPARE(restored->sectionSize(2), 33);
        QCOMPARE(restored->logicalIndex(0), 3);
        QCOMPARE(restored->sortIndicatorSection(), 2);
        QCOMPARE(restored->sortIndicatorOrder(), Qt::DescendingOrder);

        QTableView untouched;
        untouched.setModel(&model);
        // Nothing is stored under another window's key, so restoreHeader returns false.
        QVERIFY(!WindowMemory::restoreHeader(untouched.horizontalHeader(),
                                             QStringLiteral("F_Outra/DBGrid1")));
    }
};

QTEST_MAIN(TestWindowMemory)
#include "tst_windowmemory.moc"
