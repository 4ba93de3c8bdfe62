#include "platform/ui/LastWindowQuit.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

// A host's event loop for non-modal windows ends with the last window, whoever owns it.
class TestLastWindowQuit : public QObject
{
    Q_OBJECT

    // Runs the loop with the windows shown, closing them one by one from inside it;
    // true when the loop ended by itself after the last one (a guard stops it otherwise).
    static bool loopEndsAfterClosing(const QList<QWidget *> &windows, bool *endedEarly)
    {
        tavro::ui::LastWindowQuit quit;
        for (QWidget *window : windows)
            window->show();
        bool allClosed = false;
        *endedEarly = false;
        int next = 0;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (next < windows.size()) {
                windows.at(next++)->close();
                allClosed = next == windows.size();
            }
        });
        bool guardFired = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&guardFired] {
            guardFired = true;
            QCoreApplication::quit();
        });
        guard.start(5000);
        closer.start();
        QCoreApplication::exec();
        *endedEarly = !allClosed;
        return !guardFired;
    }

private slots:
    void initTestCase()
    {
        // Qt's own rule would end the loop for plain windows; only the watcher may here.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void endsWithTheLastWindow_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::newRow("windows of their own") << false;
        QTest::newRow("windows of a hidden owner") << true;
    }

    void endsWithTheLastWindow()
    {
        QFETCH(bool, owned);
        QWidget owner; // never shown, as a loaded module's owner window
        QWidget *parent = owned ? &owner : nullptr;
        auto *list = new QWidget(parent, Qt::Window);
        auto *dialog = new QDialog(parent);
        const std::unique_ptr<QWidget> ownList(owned ? nullptr : list);
        const std::unique_ptr<QWidget> ownDialog(owned ? nullptr : dialog);

        bool endedEarly = false;
        QVERIFY2(loopEndsAfterClosing({list, dialog}, &endedEarly),
                 "the loop went on after the last window closed");
        QVERIFY2(!endedEarly, "the loop ended while a window was still shown");
    }

    void hiddenAndPopupWindowsDoNotCount()
    {
        QWidget hidden;
        QWidget popup(nullptr, Qt::Popup);
        popup.show();
        QVERIFY(!tavro::ui::LastWindowQuit::anyWindowShown());
        QWidget shown;
        shown.show();
        QVERIFY(tavro::ui::LastWindowQuit::anyWindowShown());
    }
};

QTEST_MAIN(TestLastWindowQuit)
#include "tst_lastwindowquit.moc"
