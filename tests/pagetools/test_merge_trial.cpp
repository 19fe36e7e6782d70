/*
 * Drives the storyboard's "ViewController" screen the way a user does: its select button presents
 * a PDF picker, and its show button lays a full-screen page view over the screen. init builds a
 * fresh window and root controller for each test, and cleanup destroys them. The first test picks
 * four files, then checks the stored URLs and the page count of the joined view. The second checks
 * what cancelling the picker prints and that the screen then closes.
 */
#include <QTemporaryDir>

#include "../documents/DocumentFixtures.h"
#include "app/Storyboards.h"
#include "pagetools/ViewController.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/PDFView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UIWindow.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

class MergeTrialTest : public QObject {
    Q_OBJECT

    QTemporaryDir picks_;
    std::unique_ptr<UIWindow> window_;
    UIViewController* root_ = nullptr;

    ViewController* presentScreen() {
        auto* screen = UIStoryboard::storyboardWithName("Main")->instantiate<ViewController>("ViewController");
        root_->presentViewController(screen, false);
        return screen;
    }

    static UIDocumentPickerViewController* openPicker(ViewController* screen) {
        QTest::mouseClick(screen->view()->findChild<UIButton*>("selectBtn"), Qt::LeftButton);
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(screen->presentedViewController());
        // Any presented controller that is not a single-choice, PDF-only picker yields null, so
        // pick fails on it.
        if (!picker || picker->allowsMultipleSelection() || picker->documentTypes() != QStringList{UTType::pdf})
            return nullptr;
        return picker;
    }

    static bool pick(ViewController* screen, const QString& path) {
        UIDocumentPickerViewController* picker = openPicker(screen);
        if (!picker) return false;
        picker->pickDocumentsAtURLs({fileURLWithPath(path)});
        // A pick counts as done only once the picker has been dismissed from the screen.
        return QTest::qWaitFor([&] { return !screen->presentedViewController(); });
    }

    // The page views shown over the screen, front-most last, with their page counts.
    static QList<int> shownPageCounts(ViewController* screen) {
        QList<int> counts;
        for (PDFView* view : screen->view()->findChildren<PDFView*>(Qt::FindDirectChildrenOnly)) {
            // One view that does not fill the screen empties the whole list so the comparison
            // fails; -1 marks a view with no document.
            if (view->geometry() != screen->view()->rect()) return {};
            counts.append(view->document() ? view->document()->pageCount() : -1);
        }
        return counts;
    }

private Q_SLOTS:
    void initTestCase() {
        View::setAnimationsEnabled(false);
        registerStoryboards();
    }

    void init() {
        window_ = std::make_unique<UIWindow>(QRectF(0, 0, 390, 844));
        root_ = new UIViewController;
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
    }

    void cleanup() { window_.reset(); }

    void eachPressShowsTheJoinedPagesAbove() {
        const QString two = picks_.filePath("two.pdf");
        const QString three = picks_.filePath("three.pdf");
        const QString broken = picks_.filePath("broken.pdf");
        Fixtures::writePdf(two, 2);
        Fixtures::writePdf(three, 3);
        Fixtures::writeBytes(broken, "%PDF-1.7 nothing");
        ViewController* screen = presentScreen();
        QTest::mouseClick(screen->view()->findChild<UIButton*>("showBtn"), Qt::LeftButton);
        // With nothing picked, a press still shows one view, with zero pages.
        QCOMPARE(shownPageCounts(screen), QList<int>{0});

        for (const QString& path : {two, broken, three, two}) QVERIFY(pick(screen, path));
        QCOMPARE(screen->arrayUrls.size(), 4);
        const QString documents = urlPath(FileManager::defaultManager().documentDirectoryURL());
        QCOMPARE(screen->arrayUrls.first(), fileURLWithPath(documents + "/two.pdf"));
        // The repeated two.pdf maps to the same copy in the documents folder, so the first and
        // last URLs are equal.
        QCOMPARE(screen->arrayUrls.last(), screen->arrayUrls.first());

        QTest::mouseClick(screen->view()->findChild<UIButton*>("showBtn"), Qt::LeftButton);
        // The new view sits above the empty one: 7 = 2 + 3 + 2 from two, three and two, with the
        // broken file adding no pages.
        QCOMPARE(shownPageCounts(screen), (QList<int>{0, 7}));
        // Pressing show leaves the picked list as it was.
        QCOMPARE(screen->arrayUrls.size(), 4);
    }

    void cancelPrintsAndClosesTheScreen() {
        ViewController* screen = presentScreen();
        UIDocumentPickerViewController* picker = openPicker(screen);
        QVERIFY(picker);
        // Capture starts right before cancelling, so the only expected line is the cancel message.
        ConsoleCapture console;
        picker->cancel();
        QTRY_COMPARE(console.lines(), QStringList{"view was cancelled"});
        QTRY_VERIFY(!root_->presentedViewController());
    }
};

TAVRICK_TEST_MAIN(MergeTrialTest)
#include "test_merge_trial.moc"
