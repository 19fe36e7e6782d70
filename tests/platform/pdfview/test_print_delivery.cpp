/*
 * Tests delivering print jobs through PrintDelivery::deliver, drawPrintPages and CupsPrintJob.
 * TestPrintToFile needs no scheduler: a request with an output file yields a PDF holding the
 * chosen pages, numbered across all items, with copies and collation, while failures set printed
 * to false and give a reason. TestPrintThroughCups starts a PrivateCupsScheduler in initTestCase
 * and checks what reaches its file-backed printer: text, page choice, copies, size and refusal
 * reasons. main runs both classes and reports failure if either fails.
 */
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>

#include "PrivateCupsScheduler.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "platform/pdfview/CupsPrintJob.h"
#include "platform/pdfview/PrintDelivery.h"
#include "platform/pdfview/PrintPageDrawing.h"
#include "platform/pdfview/UIPrintInteractionController.h"
#include "platform/ui/ProgressOverlay.h"
#include "support/TestMain.h"

namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads as size 0.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A write failure is not reported; the URL is returned either way.
QUrl writtenPDF(const QTemporaryDir& dir, const QString& name, const QStringList& texts) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(PDFFixtures::textPDF(texts));
    return QUrl::fromLocalFile(path);
}

// Pairs are inclusive, 1-based page numbers: {{2, 3}} selects pages 2 and 3.
QPageRanges ranges(std::initializer_list<std::pair<int, int>> list) {
    QPageRanges pages;
    for (const auto& [from, to] : list) pages.addRange(from, to);
    return pages;
}

}  // namespace

// Printing without a scheduler: to a PDF file, and by drawing for destinations without PDF.
class TestPrintToFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The file holds the chosen pages themselves, numbered through all items, copies included.
    void writesTheChosenPagesThemselves_data() {
        // Items a.pdf (One, Two) and b.pdf (Three, Four) make pages 1–4 in one numbering. A range
        // of 4–9 yields only Four. Collated copies give 1, 2, 1, 2; uncollated give 1, 1, 2, 2.
        QTest::addColumn<QPageRanges>("pages");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("every page") << QPageRanges() << 1 << true << QStringList{"One", "Two", "Three", "Four"};
        QTest::addRow("a range across both items") << ranges({{2, 3}}) << 1 << true << QStringList{"Two", "Three"};
        QTest::addRow("two ranges") << ranges({{1, 1}, {4, 4}}) << 1 << true << QStringList{"One", "Four"};
        QTest::addRow("a range past the end") << ranges({{4, 9}}) << 1 << true << QStringList{"Four"};
        QTest::addRow("collated copies") << ranges({{1, 2}}) << 2 << true << QStringList{"One", "Two", "One", "Two"};
        QTest::addRow("uncollated copies") << ranges({{1, 2}}) << 2 << false << QStringList{"One", "One", "Two", "Two"};
    }
    void writesTheChosenPagesThemselves() {
        QFETCH(QPageRanges, pages);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        PrintRequest request;
        request.items = {writtenPDF(dir, "a.pdf", {"One", "Two"}), writtenPDF(dir, "b.pdf", {"Three", "Four"})};
        request.pages = pages;
        request.copies = copies;
        request.collate = collate;
        request.outputFile = dir.filePath("out.pdf");
        const auto outcome = PrintDelivery::deliver(request, std::make_shared<QPrinter>());
        QVERIFY(outcome.printed);
        const QByteArray printed = readAll(request.outputFile);
        QCOMPARE(PDFFixtures::pageTexts(printed), expected);
        // Pages copied, not drawn: about the size of the items, not of page pictures.
        QVERIFY2(printed.size() <
                     3 * copies * (readAll(dir.filePath("a.pdf")).size() + readAll(dir.filePath("b.pdf")).size()),
                 qPrintable(QString::number(printed.size())));
    }

    void nothingToPrintWritesNothing_data() {
        QTest::addColumn<QPageRanges>("pages");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Pages 5–6 of a one-page document select nothing, with an empty reason. The other rows
        // fail to open and name the file with the cause.
        QTest::addRow("range after the last page") << ranges({{5, 6}}) << PDFFixtures::textPDF({"One"}) << "";
        QTest::addRow("not a pdf") << QPageRanges() << QByteArray("hello") << "doc.pdf: the file is no PDF";
        QTest::addRow("damaged") << QPageRanges() << QByteArray("%PDF-1.7 this is no document")
                                 << "doc.pdf: the PDF is damaged or too costly to read";
    }
    void nothingToPrintWritesNothing() {
        QFETCH(QPageRanges, pages);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile source(dir.filePath("doc.pdf"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(bytes);
        source.close();
        PrintRequest request;
        request.items = {QUrl::fromLocalFile(source.fileName())};
        request.pages = pages;
        request.outputFile = dir.filePath("out.pdf");
        const auto outcome = PrintDelivery::deliver(request, std::make_shared<QPrinter>());
        QVERIFY(!outcome.printed);
        // No row may leave an output file behind.
        QVERIFY(!QFile::exists(request.outputFile));
        // An item that does not open says why; a range with no page is simply nothing to print.
        QVERIFY2(reason.isEmpty() ? outcome.reason.isEmpty() : outcome.reason.endsWith(reason),
                 qPrintable(outcome.reason));
    }

    // A file that cannot be written is a failure that says which file.
    void anUnwritableFileIsAFailure() {
        QTemporaryDir dir;
        PrintRequest request;
        request.items = {writtenPDF(dir, "a.pdf", {"One"})};
        // The parent folder does not exist, so the output cannot be created, and the reason must
        // name the full path.
        request.outputFile = dir.filePath("missing folder/out.pdf");
        const auto outcome = PrintDelivery::deliver(request, std::make_shared<QPrinter>());
        QVERIFY(!outcome.printed);
        QVERIFY(outcome.reason.contains(request.outputFile));
    }

    // The way out for destinations without PDF draws the chosen pages, off the main thread.
    void drawsTheChosenPagesOnAWorkerThread() {
        QTemporaryDir dir;
        PrintRequest request;
        request.items = {writtenPDF(dir, "a.pdf", {"One", "Two", "Three"})};
        request.pages = ranges({{2, 3}});
        // The printer writes a high-resolution PDF, so the drawn result can be reopened and
        // inspected.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("drawn.pdf"));
        bool drawn = false;
        // The lambda captures by reference; wait() joins the thread before printer, request and
        // drawn go out of scope.
        QThread* worker = QThread::create([&] { drawn = drawPrintPages(&printer, request); });
        worker->start();
        QVERIFY(worker->wait(60000));
        delete worker;
        QVERIFY(drawn);
        const auto result = PDFDocument::fromData(readAll(dir.filePath("drawn.pdf")));
        QVERIFY(result);
        // Pages 2–3 of three give two drawn pages. The second is rendered at 85 × 110, keeping
        // Letter's 8.5 : 11 shape.
        QCOMPARE(result->pageCount(), 2);
        QVERIFY(!PDFFixtures::isBlank(result->pageAtIndex(1)->renderImage(QSize(85, 110))));
    }
};

// Printing through a real CUPS scheduler of the test's own.
class TestPrintThroughCups : public QObject {
    Q_OBJECT

    PrivateCupsScheduler scheduler;

private Q_SLOTS:
    void initTestCase() {
        const QString why = scheduler.start();
        // A skip in initTestCase skips every test of this class; the message carries start()'s
        // reason.
        if (!why.isEmpty()) QSKIP(qPrintable("No private CUPS scheduler here, so no printing through CUPS: " + why));
    }
    // stop() also clears CUPS_SERVER and the CUPS server setting, so later code no longer points
    // at the removed socket.
    void cleanupTestCase() { scheduler.stop(); }

    // The panel sends the document itself, behind the progress overlay: the printer gets its
    // text, at about its size, with the panel's copies.
    void thePanelPrintsTheDocumentItself() {
        QTemporaryDir dir;
        const QUrl source = writtenPDF(dir, "doc.pdf", {"Alpha", "Beta", "Gamma"});
        QWidget window;
        window.resize(390, 844);
        window.show();
        auto* controller = UIPrintInteractionController::sharedPrintController();
        controller->setPrintInfo(UIPrintInfo::printInfoWithDictionary());
        controller->setShowsNumberOfCopies(true);
        controller->setPrintingItems({source});
        bool finished = false;
        bool completed = false;
        QVERIFY(controller->presentFromRect(QRectF(), &window, true,
                                            [&](UIPrintInteractionController*, bool done, const QString&) {
                                                finished = true;
                                                completed = done;
                                            }));
        QPrintDialog* panel = controller->printDialog();
        QVERIFY(panel);
        // The panel starts on the scheduler's default printer, "filed".
        QCOMPARE(panel->printer()->printerName(), QString(PrivateCupsScheduler::kPrinter));
        auto* copies = panel->findChild<QSpinBox*>("copies");
        QVERIFY(copies && copies->isEnabled());
        copies->setValue(2);
        panel->accept();
        // Right after accepting, the overlay covers the window and a second panel is refused while
        // the job is under way.
        QVERIFY(ProgressOverlay::isShownOn(&window));
        QVERIFY(!controller->presentFromRect(QRectF(), &window, true));
        QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
        QVERIFY(completed);
        QTRY_VERIFY(!ProgressOverlay::isShownOn(&window));
        // The device file is read only after the scheduler has no active job left, so it holds the
        // whole job.
        QVERIFY(scheduler.waitUntilIdle());

        const QByteArray job = scheduler.jobBytes();
        QVERIFY2(!job.isEmpty(), qPrintable(scheduler.errorLog().right(2000)));
        // Two copies arrive collated. The PPD makes pdftopdf produce the copies, so both appear in
        // the job file.
        QCOMPARE(PDFFixtures::pageTexts(job), (QStringList{"Alpha", "Beta", "Gamma", "Alpha", "Beta", "Gamma"}));
        const qint64 document = readAll(source.toLocalFile()).size();
        // Staying under three times the document's size shows the pages went as PDF, not as drawn
        // pictures.
        QVERIFY2(job.size() < 3 * document, qPrintable(QString("job %1, document %2").arg(job.size()).arg(document)));
    }

    // Only the chosen pages go to the printer.
    void sendsOnlyTheChosenPages() {
        QTemporaryDir dir;
        PrintRequest request;
        request.items = {writtenPDF(dir, "doc.pdf", {"Alpha", "Beta", "Gamma"})};
        request.pages = ranges({{2, 3}});
        // With a printer name and no output file, the request goes to the scheduler.
        request.printerName = PrivateCupsScheduler::kPrinter;
        request.jobName = "doc.pdf";
        QVERIFY(PrintDelivery::deliver(request, std::make_shared<QPrinter>()).printed);
        QVERIFY(scheduler.waitUntilIdle());
        QCOMPARE(PDFFixtures::pageTexts(scheduler.jobBytes()), (QStringList{"Beta", "Gamma"}));
    }

    // A destination that is unknown or takes no jobs refuses the job, and CUPS says why.
    void aRefusedJobCarriesTheReason_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("known");
        // "nowhere" is unknown to the scheduler; "refusing" exists but takes no jobs.
        QTest::addRow("unknown") << "nowhere" << false;
        QTest::addRow("not accepting jobs") << PrivateCupsScheduler::kRefusingPrinter << true;
    }
    void aRefusedJobCarriesTheReason() {
        QFETCH(QString, printer);
        QFETCH(bool, known);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.pdf");
        QVERIFY(PDFDocument::fromData(PDFFixtures::textPDF({"Alpha"}))->writeToURL(QUrl::fromLocalFile(path)));
        PrintRequest request;
        request.items = {QUrl::fromLocalFile(path)};
        request.printerName = printer;
        // acceptsPDF is true for a known printer even when it refuses jobs, and false for an
        // unknown one.
        QCOMPARE(CupsPrintJob::acceptsPDF(printer), known);
        const auto outcome = CupsPrintJob::send(path, request);
        QVERIFY(!outcome.sent);
        QVERIFY(!outcome.reason.isEmpty());
        // For the known printer, deliver must pass on exactly the reason the scheduler gave to
        // send.
        if (known) QCOMPARE(PrintDelivery::deliver(request, std::make_shared<QPrinter>()).reason, outcome.reason);
    }
};

int main(int argc, char** argv) {
    // Runs before QApplication is created.
    TestSupport::isolateUserFolders();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPrintToFile toFile;
    TestPrintThroughCups throughCups;
    // OR-ing the two failure counts gives a non-zero exit code if either class fails.
    return QTest::qExec(&toFile, argc, argv) | QTest::qExec(&throughCups, argc, argv);
}

#include "test_print_delivery.moc"
