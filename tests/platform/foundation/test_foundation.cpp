/*
 * Tests the main and global dispatch queues, the notification centre, user defaults, bundle info
 * values, localisation fallback and console capture. The queue tests rely on QTRY_ macros, which
 * spin the event loop until the queued blocks have run.
 */
#include <QSignalSpy>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

class FoundationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainQueueRunsLaterInOrder() {
        QStringList order;
        // async never runs its block at once, which is why order is still empty right after these
        // calls.
        DispatchQueue::main().async([&] { order << "first"; });
        // The 50 ms delay makes "delayed" run after "second", even though "second" was queued
        // after it.
        DispatchQueue::main().asyncAfter(0.05, [&] { order << "delayed"; });
        DispatchQueue::main().async([&] { order << "second"; });
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order, (QStringList{"first", "second", "delayed"}));
    }

    void globalQueueRunsOffTheMainThreadAndReturnsToIt() {
        bool ranOffMain = false;
        bool backOnMain = false;
        DispatchQueue::global().async([&] {
            ranOffMain = !DispatchQueue::isMainThread();
            // ranOffMain is set before the block is posted back to main, so it is already settled
            // once backOnMain turns true.
            DispatchQueue::main().async([&] { backOnMain = DispatchQueue::isMainThread(); });
        });
        QTRY_VERIFY(backOnMain);
        QVERIFY(ranOffMain);
    }

    void notificationsReachLiveObserversOfTheirName() {
        auto& center = NotificationCenter::defaultCenter();
        int reloads = 0;
        QObject* sender = this;
        QObject* seenObject = nullptr;
        {
            QObject owner;
            // The observer is tied to owner. Destroying owner at the end of this block removes it,
            // which the later post confirms.
            center.addObserver(&owner, "ReloadViewModels", [&](const Notification& n) {
                ++reloads;
                seenObject = n.object;
            });
            // A post under a different name reaches no observer, so only the second post is
            // counted.
            center.post("OtherName");
            center.post("ReloadViewModels", sender);
            QCOMPARE(reloads, 1);
            QCOMPARE(seenObject, sender);
        }
        center.post("ReloadViewModels");
        QCOMPARE(reloads, 1);  // the observer went away with its owner
    }

    void userDefaultsPersistAndDefaultToFalse() {
        auto& defaults = UserDefaults::standard();
        // A key that was never set reads as false.
        QVERIFY(!defaults.boolForKey("askOnSwipeDelete"));
        defaults.setValue("askOnSwipeDelete", true);
        defaults.synchronize();
        QVERIFY(defaults.boolForKey("askOnSwipeDelete"));
        defaults.removeObjectForKey("askOnSwipeDelete");
        QVERIFY(!defaults.boolForKey("askOnSwipeDelete"));
    }

    void infoValuesAndTheirTextForms() {
        auto& bundle = Bundle::main();
        bundle.setInfoValue("CFBundleName", "Docs");
        QCOMPARE(Bundle::appName(), QString("Docs"));
        // An empty QVariant clears the value, and appName then returns an empty string.
        bundle.setInfoValue("CFBundleName", QVariant());
        QCOMPARE(Bundle::appName(), QString());
        bundle.setInfoValue("CFBundleShortVersionString", 2);
        // appVersion returns only text values, so a numeric value gives an empty string.
        QCOMPARE(Bundle::appVersion(), QString());  // a number is not text
        bundle.setInfoValue("CFBundleShortVersionString", "2.1");
        QCOMPARE(Bundle::appVersion(), QString("2.1"));
    }

    void missingLocalisationShowsTheKey() {
        QCOMPARE(NSLocalizedString("No entry for this text"), QString("No entry for this text"));
    }

    void consoleLinesCanBeCaptured() {
        ConsoleCapture capture;
        Console::print("You tapped cell number 2.");
        QCOMPARE(capture.lines(), QStringList{"You tapped cell number 2."});
    }
};

TAVRICK_TEST_MAIN(FoundationTest)
#include "test_foundation.moc"
