/*
 * Checks that the Scanner tile, under a SANE configuration that finds no scanner, first shows the
 * progress overlay, then replaces it with a titled alert that has no message and one Ok action,
 * and leaves the tab on 0.
 */
#include "ConversionsFixture.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UIAlertController.h"
#include "support/TestMain.h"

// SANE reads its configuration once per process, so a machine without scanners is its own test.
class ScannerAbsentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // TEST_DATA_DIR is joined to the path as adjacent string literals, so it must be defined
        // as a quoted string.
        qputenv("SANE_CONFIG_DIR", TEST_DATA_DIR "/sane-none");
        View::setAnimationsEnabled(false);
    }

    void withoutAScannerTheTapSaysSo() {
        ToolsTab tools;
        QVERIFY(tools.tap(0, 2));
        QVERIFY(ProgressOverlay::isShownOn(tools.grid->view()));
        UIAlertController* alert = nullptr;
        QTRY_VERIFY((alert = qobject_cast<UIAlertController*>(tools.grid->presentedViewController())));
        QVERIFY(!ProgressOverlay::isShownOn(tools.grid->view()));
        QCOMPARE(alert->title(), QStringLiteral("No scanner found."));
        QCOMPARE(alert->message(), QString());
        QCOMPARE(alert->actions().size(), 1);
        QVERIFY(alert->tapActionWithTitle(QStringLiteral("Ok")));
        QTRY_VERIFY(!tools.grid->presentedViewController());
        QCOMPARE(tools.tabs()->selectedIndex(), 0);
    }
};

TAVRICK_TEST_MAIN(ScannerAbsentTest)
#include "test_scanner_absent.moc"
