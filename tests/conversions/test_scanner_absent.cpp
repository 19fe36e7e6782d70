#include "ConversionsFixture.h"
#include "platform/media/SaneScanner.h"
#include "support/TestMain.h"

// SANE reads its configuration once per process, so a machine without scanners is its own test.
class ScannerAbsentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qputenv("SANE_CONFIG_DIR", TEST_DATA_DIR "/sane-none");
        View::setAnimationsEnabled(false);
    }

    void withoutAScannerTheTapDoesNothing() {
        ToolsTab tools;
        QVERIFY(tools.tap(0, 2));
        // Once the search for scanners has answered, nothing has opened.
        bool searched = false;
        SaneScanner::fetchDevices([&](const QList<ScannerDevice>& devices, const QString&) {
            QVERIFY(devices.isEmpty());
            searched = true;
        });
        QTRY_VERIFY(searched);
        QTest::qWait(50);
        QVERIFY(!tools.grid->presentedViewController());
        QCOMPARE(tools.tabs()->selectedIndex(), 0);
    }
};

TAVRICK_TEST_MAIN(ScannerAbsentTest)
#include "test_scanner_absent.moc"
