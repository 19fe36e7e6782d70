/*
 * Exercises the PDF view and the print panel on small generated documents. TestPDFView covers page
 * navigation with back/forward history, layout after pages are removed underneath the view,
 * turning by keys and drags in the display direction, fitting and zooming, drawing (including
 * ahead-of-time and slow pages), page-to-view mapping under rotation, and empty documents.
 * TestPrintPanel drives the shared UIPrintInteractionController: which files it accepts, printing
 * to a file through the dialog's own fields, failure messages and cancelling. A single main runs
 * both classes in one QApplication and reports failure if either fails.
 */
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include "platform/pdf/HostilePDFs.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "platform/pdfview/CustomPDFView.h"
#include "platform/pdfview/UIPrintInteractionController.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

namespace {

// Each call builds a new, separate three-page document whose pages read "One", "Two" and "Three".
std::shared_ptr<PDFDocument> threePages() {
    return PDFDocument::fromData(PDFFixtures::textPDF({"One", "Two", "Three"}));
}

// Returns -1 when no page is shown, so a check can tell "no page" apart from page 0.
int shownIndex(const PDFView& view) {
    const auto page = view.currentPage();
    return page ? view.document()->indexForPage(*page) : -1;
}

// A view of phone size, shown, pages turned sideways.
std::unique_ptr<CustomPDFView> shownView(std::shared_ptr<PDFDocument> document) {
    auto view = std::make_unique<CustomPDFView>();
    // At 390 wide, fitsThePageAndZoomsOnlyWhereAllowed expects a fitted page 390 − 16 = 374 wide.
    view->resize(390, 600);
    view->setDisplayDirection(PDFDisplayDirection::horizontal);
    view->setAutoScales(true);
    view->setDocument(std::move(document));
    view->show();
    return view;
}

}  // namespace

class TestPDFView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Page changes then take effect at once, so a check made right after a navigation call sees
    // the new page.
    void initTestCase() { View::setAnimationsEnabled(false); }

    // History trace: first→last→previous gives the list 0, 2, 1. Going back twice walks to 2 and
    // then 0; going forward returns to 2.
    void movesBetweenPagesWithHistory() {
        CustomPDFView view;
        view.setDocument(threePages());
        QCOMPARE(shownIndex(view), 0);
        QVERIFY(!view.canGoToPreviousPage() && !view.canGoToFirstPage());
        QVERIFY(view.canGoToNextPage() && view.canGoToLastPage());
        QVERIFY(!view.canGoBack() && !view.canGoForward());

        view.goToLastPage();
        QCOMPARE(shownIndex(view), 2);
        QVERIFY(!view.canGoToNextPage() && view.canGoToPreviousPage());
        view.goToPreviousPage();
        QCOMPARE(shownIndex(view), 1);
        view.goBack();
        QCOMPARE(shownIndex(view), 2);
        view.goBack();
        QCOMPARE(shownIndex(view), 0);
        QVERIFY(!view.canGoBack() && view.canGoForward());
        view.goForward();
        QCOMPARE(shownIndex(view), 2);
        // A new jump made while forward history remains drops that forward history, so nothing is
        // left to go forward to.
        view.goToPage(*view.document()->pageAtIndex(1));
        QCOMPARE(shownIndex(view), 1);
        QVERIFY(!view.canGoForward());
        // This view shows a single page at a time.
        QCOMPARE(view.visiblePages().size(), 1);

        // A page of another document is not a destination.
        const auto other = threePages();
        view.goToPage(*other->pageAtIndex(2));
        QCOMPARE(shownIndex(view), 1);

        // A new document starts over at its first page, without history.
        view.setDocument(view.document());
        QCOMPARE(shownIndex(view), 0);
        QVERIFY(!view.canGoBack() && !view.canGoForward());
    }

    // Pages are removed from the document under the view, and layoutDocumentView makes the view
    // catch up. With the shown page 2 gone, the view falls back to page 1, which is now the last.
    // Once every page is removed, no page is current and none is visible.
    void layoutAfterPagesRemovedInPlace() {
        CustomPDFView view;
        view.setDocument(threePages());
        view.goToLastPage();
        view.document()->removePageAtIndex(2);
        view.layoutDocumentView();
        QCOMPARE(shownIndex(view), 1);
        QVERIFY(!view.canGoToNextPage());
        view.document()->removePageAtIndex(0);
        view.document()->removePageAtIndex(0);
        view.layoutDocumentView();
        QVERIFY(!view.currentPage());
        QVERIFY(view.visiblePages().isEmpty());
    }

    // Turning follows the display direction. When horizontal, Right turns the page and Down does
    // not. When vertical, it is the other way round.
    void keysAndDragsTurnPagesInTheDisplayDirection() {
        auto view = shownView(threePages());
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTest::keyClick(view.get(), Qt::Key_Right);
        QCOMPARE(shownIndex(*view), 1);
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(shownIndex(*view), 1);

        // A drag to the left brings the next page; a short one does nothing.
        QWidget* canvas = view->scrollView()->widget();
        // Press, one move with the left button held, then release at the end point, so the canvas
        // sees a drag of dx pixels rather than a click.
        auto drag = [canvas](int dx) {
            const QPoint start = canvas->rect().center();
            QTest::mousePress(canvas, Qt::LeftButton, {}, start);
            QMouseEvent move(QEvent::MouseMove, start + QPoint(dx, 0), canvas->mapToGlobal(start + QPoint(dx, 0)),
                             Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(canvas, &move);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(dx, 0));
        };
        // 150 px to the left turns to the next page, 20 px is too short to turn, and 150 px to the
        // right goes back.
        drag(-150);
        QCOMPARE(shownIndex(*view), 2);
        drag(20);
        QCOMPARE(shownIndex(*view), 2);
        drag(150);
        QCOMPARE(shownIndex(*view), 1);

        view->setDisplayDirection(PDFDisplayDirection::vertical);
        QTest::keyClick(view.get(), Qt::Key_Right);
        QCOMPARE(shownIndex(*view), 1);
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(shownIndex(*view), 2);
        // The description counts from 1: index 2 of three pages reads "Page 3 of 3".
        QCOMPARE(view->accessibleDescription(), QStringLiteral("Page 3 of 3"));
    }

    void fitsThePageAndZoomsOnlyWhereAllowed() {
        auto view = shownView(threePages());
        const QRectF frame = view->currentPageFrame();
        QVERIFY(QRectF(view->rect()).contains(frame));
        // Letter fitted to the width of the phone view.
        QVERIFY(qAbs(frame.width() - (390 - 16)) < 1.5);
        QVERIFY(qAbs(frame.height() / frame.width() - 11.0 / 8.5) < 0.01);

        // CustomPDFView will not zoom past the fitted scale; zoomIn leaves the scale unchanged.
        QVERIFY(!view->canZoomIn());
        const qreal fitted = view->scaleFactor();
        view->zoomIn();
        QCOMPARE(view->scaleFactor(), fitted);

        PDFView plain;
        plain.resize(390, 600);
        plain.setAutoScales(true);
        plain.setDocument(threePages());
        plain.show();
        // A plain PDFView zooms in, and zooming switches its automatic scaling off.
        QVERIFY(plain.canZoomIn());
        plain.zoomIn();
        QVERIFY(plain.scaleFactor() > fitted);
        QVERIFY(!plain.autoScales());
    }

    // The text check scans a region starting 15 px in from the page's top-left corner, up to 105 ×
    // 65 px, for any pixel with grey under 100. QTRY waits for it, since drawing may come later
    // than showing.
    void drawsTheShownPage() {
        auto view = shownView(threePages());
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        const QRect page = view->currentPageFrame().toAlignedRect();
        // Paper inside the frame, with the page's text drawn dark near its top left.
        const auto textShows = [&] {
            const QImage shot = view->grab().toImage();
            bool dark = false;
            for (int y = page.top() + 15; y < page.top() + 80 && !dark; ++y)
                for (int x = page.left() + 15; x < page.left() + 120 && !dark; ++x)
                    dark = qGray(shot.pixel(x, y)) < 100;
            return dark;
        };
        QTRY_VERIFY(textShows());
        const QImage shot = view->grab().toImage();
        // Near the bottom of the page, 20 px up, there is only paper, which must be white.
        QVERIFY(PDFFixtures::sameColour(shot.pixel(page.center().x(), page.bottom() - 20), qRgb(255, 255, 255), 5));
        // The pixel at (2, 2), outside the page, must not be white, so the page stands out from
        // the background.
        QVERIFY(!PDFFixtures::sameColour(shot.pixel(2, 2), qRgb(255, 255, 255), 5));
    }

    // The pages beside the shown one are drawn ahead, so a turn shows its page at once; a page
    // no longer beside the shown one is let go.
    void theNeighboursAreDrawnAheadOfATurn() {
        // Five pages, starting on the middle one. The spy records each pagePainted signal, whose
        // first argument is the page index.
        auto view = shownView(PDFDocument::fromData(PDFFixtures::textPDF({"1", "2", "3", "4", "5"})));
        QSignalSpy painted(view.get(), &PDFView::pagePainted);
        view->goToPage(*view->document()->pageAtIndex(2));
        QTRY_VERIFY(!painted.isEmpty() && painted.last().at(0).toInt() == 2);
        QTest::qWait(300);  // time for the neighbours
        // After a synchronous repaint, the last painted page must already be the new one, without
        // waiting for it to be drawn.
        view->goToNextPage();
        view->repaint();
        QCOMPARE(painted.last().at(0).toInt(), 3);
        view->goToPreviousPage();
        view->repaint();
        QCOMPARE(painted.last().at(0).toInt(), 2);
    }

    // A turn to a page slow to draw does not hold the window: the page shows as white paper at
    // first, and is drawn when it is ready.
    void aPageSlowToDrawComesWhenItIsReady() {
        // A document whose pages are slow to draw. Going to the last page and back to the first
        // turns to a page that has not been drawn yet.
        auto document = PDFDocument::fromData(HostilePDFs::slowToDraw(9, 4));
        QVERIFY(document);
        auto view = shownView(std::move(document));
        view->goToLastPage();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->goToFirstPage();
        const QRect page = view->currentPageFrame().toAlignedRect();
        // The page's only ink: a one-point square in its bottom left corner.
        const auto inked = [&] {
            const QImage shot = view->grab().toImage();
            int darkest = 255;
            for (int y = page.bottom() - 2; y <= page.bottom(); ++y)
                for (int x = page.left(); x <= page.left() + 2; ++x)
                    darkest = std::min(darkest, qGray(shot.pixel(x, y)));
            return darkest < 128;
        };
        // Right after the turn the corner must still be blank paper, showing the window was not
        // held up; the ink may take up to 60 s.
        QVERIFY(!inked());
        QTRY_VERIFY_WITH_TIMEOUT(inked(), 60000);
    }

    void mapsPageSpaceToTheViewForEveryRotation_data() {
        QTest::addColumn<int>("rotation");
        // Rows are named by degrees: "0", "90", "180", "270".
        for (int turn : {0, 90, 180, 270}) QTest::addRow("%d", turn) << turn;
    }
    void mapsPageSpaceToTheViewForEveryRotation() {
        QFETCH(int, rotation);
        auto document = threePages();
        document->pageAtIndex(0)->setRotation(rotation);
        auto view = shownView(document);
        const QRectF frame = view->currentPageFrame();
        // The lower-left corner of user space is where the page's bottom-left corner went.
        const QPointF expected = rotation == 0     ? frame.bottomLeft()
                                 : rotation == 90  ? frame.topLeft()
                                 : rotation == 180 ? frame.topRight()
                                                   : frame.bottomRight();
        const QPointF mapped = view->convertPointFromPage(QPointF(0, 0));
        QVERIFY2(QLineF(mapped, expected).length() < 1.0,
                 qPrintable(QStringLiteral("%1,%2").arg(mapped.x()).arg(mapped.y())));
        // The frame's centre maps back to (306, 396), the centre of a 612 × 792 point Letter page,
        // whatever the rotation.
        const QPointF back = view->convertPointToPage(frame.center());
        QVERIFY(QLineF(back, QPointF(306, 396)).length() < 1.0);
    }

    void withoutPagesNothingMovesOrBreaks_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Empty bytes stand for no document at all; shownView then gets a null pointer.
        QTest::addRow("no document") << QByteArray();
        QTest::addRow("no pages") << PDFFixtures::rawPDF(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"});
    }
    void withoutPagesNothingMovesOrBreaks() {
        QFETCH(QByteArray, bytes);
        auto view = shownView(bytes.isEmpty() ? nullptr : PDFDocument::fromData(bytes));
        QVERIFY(!view->currentPage());
        QVERIFY(!view->canGoToNextPage() && !view->canGoToFirstPage() && !view->canGoBack());
        // Navigation, layout and a key press on an empty view must change nothing and must not
        // crash. The frame stays empty, and the view can still be grabbed as an image.
        view->goToNextPage();
        view->goToLastPage();
        view->layoutDocumentView();
        QTest::keyClick(view.get(), Qt::Key_Right);
        QVERIFY(view->currentPageFrame().isEmpty());
        QVERIFY(!view->grab().isNull());
    }
};

// Drives the shared print controller and its QPrintDialog the way a user would.
class TestPrintPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsOnlyPDFsThatOpen_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("printable");
        QTest::addRow("pdf") << PDFFixtures::textPDF({"A"}) << true;
        QTest::addRow("not a pdf") << QByteArray("hello") << false;
        // The "missing" row writes no file, because empty bytes skip the write below.
        QTest::addRow("missing") << QByteArray() << false;
    }
    void printsOnlyPDFsThatOpen() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, printable);
        QTemporaryDir dir;
        const QString path = dir.filePath("file.pdf");
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QCOMPARE(UIPrintInteractionController::canPrintURL(QUrl::fromLocalFile(path)), printable);
    }

    void printsTheDocumentItselfToAFile() {
        QTemporaryDir dir;
        const QString source = dir.filePath("doc.pdf");
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(PDFFixtures::textPDF({"One", "Two", "Three"}));
        }
        QWidget window;
        window.show();
        // The controller is shared, so the settings made here carry into the later tests that use
        // it.
        auto* controller = UIPrintInteractionController::sharedPrintController();
        controller->setPrintInfo(UIPrintInfo::printInfoWithDictionary());
        controller->setShowsNumberOfCopies(false);
        controller->setPrintingItems({QUrl::fromLocalFile(source)});
        bool finished = false;
        bool completed = false;
        QVERIFY(controller->presentFromRect(QRectF(), &window, true,
                                            [&](UIPrintInteractionController*, bool done, const QString&) {
                                                finished = true;
                                                completed = done;
                                            }));
        QPrintDialog* panel = controller->printDialog();
        QVERIFY(panel && panel->isVisible());
        // One panel at a time.
        QVERIFY(!controller->presentFromRect(QRectF(), &window, true));
        // With copies hidden, every copies spin box must be disabled. If the dialog has none, this
        // loop checks nothing.
        for (QSpinBox* copies : panel->findChildren<QSpinBox*>("copies")) QVERIFY(!copies->isEnabled());

        const QString output = dir.filePath("printed.pdf");
        // No printers here: the panel prints to a PDF file, named in its own field.
        auto* fileField = panel->findChild<QLineEdit*>("filename");
        QVERIFY(fileField);
        fileField->setText(output);
        // Accepting the panel runs the print. The completion callback then sets finished, and done
        // reports success.
        panel->accept();
        QTRY_VERIFY(finished);
        QVERIFY(completed);
        // Once printing is over, the controller no longer holds a dialog.
        QVERIFY(!controller->printDialog());
        QFile printed(output);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        // The document's own pages, text and all.
        QCOMPARE(PDFFixtures::pageTexts(printed.readAll()), (QStringList{"One", "Two", "Three"}));
    }

    // The panel opens for any item; when nothing of it can be printed it says so.
    void anItemThatCannotBePrintedIsToldSo_data() {
        // The source is always written with the password "pw". The locked row keeps that file; the
        // other row deletes it once the panel is open.
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("reason");
        QTest::addRow("needs a password") << true << "doc.pdf: the PDF is locked";
        QTest::addRow("gone since the panel opened") << false << "doc.pdf: No such file or directory";
    }
    void anItemThatCannotBePrintedIsToldSo() {
        QFETCH(bool, locked);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString source = dir.filePath("doc.pdf");
        QVERIFY(PDFDocument::fromData(PDFFixtures::textPDF({"One"}))
                    ->writeToURL(QUrl::fromLocalFile(source), PDFWriteOptions{"pw", "pw"}));
        QWidget window;
        window.show();
        auto* controller = UIPrintInteractionController::sharedPrintController();
        controller->setPrintingItems({QUrl::fromLocalFile(source)});
        QString error = "none";
        QVERIFY(controller->presentFromRect(
            QRectF(), &window, true, [&](UIPrintInteractionController*, bool, const QString& text) { error = text; }));
        // The file is removed only after presentFromRect, so the panel opens for the item and the
        // failure comes when printing.
        if (!locked) QVERIFY(QFile::remove(source));
        QPrintDialog* panel = controller->printDialog();
        auto* fileField = panel->findChild<QLineEdit*>("filename");
        QVERIFY(fileField);
        fileField->setText(dir.filePath("printed.pdf"));
        panel->accept();
        // The callback's text and the message box's text must match. The box is found by its
        // object name, as a child of the window.
        QTRY_COMPARE(error, QStringLiteral("The document could not be printed."));
        auto* message = window.findChild<QMessageBox*>("printFailureMessage");
        QVERIFY(message && message->isVisible());
        QCOMPARE(message->text(), error);
        // The message's detail says why.
        QVERIFY2(message->informativeText().endsWith(reason), qPrintable(message->informativeText()));
        message->accept();
    }

    void cancellingReportsNoJob() {
        QTemporaryDir dir;
        const QString source = dir.filePath("doc.pdf");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PDFFixtures::textPDF({"One"}));
        file.close();
        QWidget window;
        auto* controller = UIPrintInteractionController::sharedPrintController();
        controller->setPrintingItems({QUrl::fromLocalFile(source)});
        // completed starts as true, so the check below proves the callback ran and reported done
        // as false.
        bool completed = true;
        QVERIFY(controller->presentFromRect(
            QRectF(), &window, true,
            [&](UIPrintInteractionController*, bool done, const QString&) { completed = done; }));
        // Dismissing before accepting cancels the panel, so no job is started.
        controller->dismissAnimated(true);
        QVERIFY(!completed);
    }
};

int main(int argc, char** argv) {
    // Runs before QApplication is created.
    TestSupport::isolateUserFolders();
    QApplication app(argc, argv);
    // A fixed 96 DPI keeps the pixel sizes checked above from depending on the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPDFView view;
    TestPrintPanel print;
    // Both classes run even if the first fails. OR-ing their failure counts makes the exit code
    // non-zero if either one fails.
    return QTest::qExec(&view, argc, argv) | QTest::qExec(&print, argc, argv);
}

#include "test_pdf_view.moc"
