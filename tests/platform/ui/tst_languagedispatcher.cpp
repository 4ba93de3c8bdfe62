/*
 * Checks LanguageDispatcher. A new dispatcher is active in Portuguese, lists three language names
 * and becomes current(), and the newest live dispatcher decides Qt's own translated texts.
 * Languages outside 1 to 3 are ignored without a signal. Listeners registered against an owner
 * object are called at once and on each change until that owner is destroyed. A listener that
 * throws is reported through the exception guard's sink, and the listeners after it still run.
 */
#include "platform/core/Errors.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace tavro::ui;
using namespace Qt::StringLiterals;

class TestLanguageDispatcher : public QObject
{
    Q_OBJECT

private slots:
    // A sink left behind by a failed check would point at a list that is gone.
    void cleanup() { setExceptionSink({}); }

    void startsInPortugueseWithThreeLanguages()
    {
        LanguageDispatcher dispatcher;
        // int() makes both sides int; the order of the names matches the numbers Portuguese 1,
        // Spanish 2, English 3 that the range rows rely on.
        QCOMPARE(dispatcher.activeLanguage(), int(Portuguese));
        QCOMPARE(dispatcher.languageNames(),
                 (QStringList{u"Portuguese"_s, u"Spanish"_s, u"English"_s}));
        // current() points at the most recently constructed live dispatcher.
        QCOMPARE(LanguageDispatcher::current(), &dispatcher);
    }

    // Qt's texts follow the dispatcher forms follow, and the application gets its own texts
    // back when the last dispatcher goes.
    void qtTranslationsFollowTheCurrentDispatcher()
    {
        // Translating a standard button text in Qt's own context shows which Qt translation is
        // installed.
        const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
        QCOMPARE(yes(), u"&Yes"_s);
        auto first = std::make_unique<LanguageDispatcher>();
        QCOMPARE(yes(), u"&Sim"_s);
        {
            // A newer dispatcher takes over; once it is destroyed, first is current again and
            // Portuguese returns.
            LanguageDispatcher second;
            second.setActiveLanguage(English);
            QCOMPARE(yes(), u"&Yes"_s);
        }
        QCOMPARE(yes(), u"&Sim"_s);
        first.reset();
        // With no dispatcher left, the untranslated source text comes back.
        QCOMPARE(yes(), u"&Yes"_s);
    }

    void languagesOutsideTheListAreIgnored_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("active");
        QTest::newRow("spanish") << 2 << 2;
        QTest::newRow("english") << 3 << 3;
        // Zero, four and minus one fall outside 1 to 3 and leave Portuguese (1) active.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("four") << 4 << 1;
        QTest::newRow("negative") << -1 << 1;
    }

    void languagesOutsideTheListAreIgnored()
    {
        QFETCH(int, language);
        QFETCH(int, active);
        LanguageDispatcher dispatcher;
        QSignalSpy changed(&dispatcher, &LanguageDispatcher::activeLanguageChanged);
        dispatcher.setActiveLanguage(language);
        QCOMPARE(dispatcher.activeLanguage(), active);
        // Every row whose active stays 1 is a rejected value, so it expects no signal; an accepted
        // change signals once.
        QCOMPARE(changed.size(), active == 1 ? 0 : 1);
    }

    void listenersFollowUntilTheirOwnerGoes()
    {
        LanguageDispatcher dispatcher;
        QList<int> seen;
        auto owner = std::make_unique<QObject>();
        // addListener calls the listener at once with the active language, so seen holds 1 before
        // any change.
        dispatcher.addListener(owner.get(), [&](int language) { seen << language; });
        QCOMPARE(seen, QList<int>{1});
        dispatcher.setActiveLanguage(English);
        QCOMPARE(seen, (QList<int>{1, 3}));
        // Destroying the owner drops its listener, so the later change to Spanish is not seen.
        owner.reset();
        dispatcher.setActiveLanguage(Spanish);
        QCOMPARE(seen, (QList<int>{1, 3}));
    }

    void aFailingListenerDoesNotStopTheOthers()
    {
        QStringList reported;
        setExceptionSink([&](const QString &message) { reported << message; });
        LanguageDispatcher dispatcher;
        QObject owner;
        int later = 0;
        dispatcher.addListener(&owner, [](int language) {
            if (language == Spanish)
                throw tavro::Error(u"tradução ausente"_s);
        });
        // later reaches 2: one call when it is added, in Portuguese, and one for Spanish, even
        // though the listener before it threw.
        dispatcher.addListener(&owner, [&](int) { ++later; });
        dispatcher.setActiveLanguage(Spanish);
        QCOMPARE(later, 2);
        QCOMPARE(reported, QStringList{u"tradução ausente"_s});
    }
};

QTEST_MAIN(TestLanguageDispatcher)
#include "tst_languagedispatcher.moc"
