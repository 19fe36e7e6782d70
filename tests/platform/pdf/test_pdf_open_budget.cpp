#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "HostilePDFs.h"
#include "PDFFixtures.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFileFacts.h"
#include "platform/pdf/PDFFileIdentity.h"
#include "platform/pdf/PDFFileProbe.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFPage.h"
#include "platform/pdf/PDFPageTree.h"
#include "platform/pdf/PDFProbeProcess.h"
#include "support/ProcessMemory.h"
#include "support/TestMain.h"

using Status = PDFFileSummary::Status;
using Reading = PDFFileSummary::Reading;
Q_DECLARE_METATYPE(PDFFileSummary::Status)

namespace {

// A valid document of `pages` pages of 200 points square in one flat page tree, all drawing the
// same small content, as a merge of large documents writes it; its root declares `declared`
// pages (-1: as many as there are).
QByteArray pagesSharingTheirContent(int pages, int declared = -1) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}, PDFFixtures::streamObject("0 0 m 200 200 l S")};
    QByteArray kids;
    kids.reserve(pages * 10);
    for (int page = 0; page < pages; ++page) {
        kids += QByteArray::number(4 + page) + " 0 R ";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 3 0 R >>";
    }
    objects[1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(declared < 0 ? pages : declared) + " >>";
    return PDFFixtures::rawPDF(objects);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The PDF encrypted with AES-256, user password "user".
QByteArray encrypted(const QByteArray& pdf) {
    return PDFFixtures::edited(
        pdf, [](QPDF&) {},
        [](QPDFWriter& writer) {
            writer.setR6EncryptionParameters("user", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
        });
}

}  // namespace

class PDFOpenBudgetTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    QString fixture(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        return writeFile(path, bytes) ? path : QString();
    }

private Q_SLOTS:
    void cleanup() {
        PDFFileFacts::keepNotesIn({});
        PDFOpenBudget::setTimeLimit(defaultPDFOpenTimeLimit);
        PDFOpenBudget::setDrawTimeLimit(defaultPDFDrawTimeLimit);
    }

    // Page trees no reader should walk open at no door: a file open and an open from data. The
    // list counts a file by what its root declares when its first page is in reach, so the rest
    // of a tree may be hostile; its first open checks it in a helper, and the list then shows
    // what that check found. The limit itself still opens, and so does a page listed twice.
    void pageTreesAreCheckedBeforeAnyReaderWalksThem_data() {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<Status>("listed");
        QTest::addColumn<int>("listedPages");
        QTest::addColumn<int>("pageCount");            // once opened; -1: refused
        const int deepest = maximumPageTreeDepth - 1;  // nodes above the page
        QTest::newRow("deepest allowed") << HostilePDFs::deepPageTree(deepest) << Status::readable << 1 << 1;
        QTest::newRow("one level deeper") << HostilePDFs::deepPageTree(deepest + 1) << Status::unreadable << 0 << -1;
        QTest::newRow("1,025 levels") << HostilePDFs::deepPageTree(1025) << Status::unreadable << 0 << -1;
        QTest::newRow("20,000 levels") << HostilePDFs::deepPageTree(20000) << Status::unreadable << 0 << -1;
        QTest::newRow("cycle beside the first page") << HostilePDFs::cyclicPageTree() << Status::readable << 2 << -1;
        QTest::newRow("300 levels beside the first page")
            << HostilePDFs::pageBesideDeepBranch(300) << Status::readable << 2 << -1;
        QTest::newRow("page listed twice: two pages") << HostilePDFs::pageListedTimes(2) << Status::readable << 2 << 2;
    }
    void pageTreesAreCheckedBeforeAnyReaderWalksThem() {
        QFETCH(QByteArray, pdf);
        QFETCH(Status, listed);
        QFETCH(int, listedPages);
        QFETCH(int, pageCount);
        const QString path = fixture("tree.pdf", pdf);
        const PDFFileSummary summary = probePDFFile(path, QSize(60, 80));
        QCOMPARE(summary.status, listed);
        QCOMPARE(summary.pageCount, listedPages);
        if (listed != Status::readable) QVERIFY(summary.thumbnail.isNull());

        const qint64 requests = pdfProbeRequestsSent();
        const auto fromFile = PDFDocument::fromPath(path);
        QCOMPARE(pdfProbeRequestsSent() > requests, summary.reading == Reading::counted);  // checked first
        const auto fromData = PDFDocument::fromData(pdf);
        QCOMPARE(bool(fromFile), pageCount >= 0);
        QCOMPARE(bool(fromData), pageCount >= 0);
        if (fromFile) QCOMPARE(fromFile->pageCount(), pageCount);

        const PDFFileSummary known = probePDFFile(path);
        QCOMPARE(known.reading, Reading::checked);
        QCOMPARE(known.status, pageCount >= 0 ? Status::readable : Status::unreadable);
        QCOMPARE(known.pageCount, std::max(pageCount, 0));
    }

    // A list's count stands until the file is first opened: the check then corrects a count the
    // page tree's root got wrong, in memory and in the notes a later run reads.
    void aCountedFileIsCheckedWhenFirstOpened() {
        PDFFileFacts::keepNotesIn(QStringLiteral(".notes"));
        QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral(".notes")));
        const QString path = fixture("counted.pdf", pagesSharingTheirContent(3, 2));
        const PDFFileSummary listed = probePDFFile(path, QSize(60, 80));
        QCOMPARE(listed.reading, Reading::counted);
        QCOMPARE(listed.pageCount, 2);
        QVERIFY(!PDFFixtures::isBlank(listed.thumbnail));

        const auto document = PDFDocument::fromPath(path);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 3);
        PDFFileFacts::forgetAll();  // as a later run, from the notes
        const auto known = PDFFileFacts::find(path, PDFFileIdentity::ofPath(path).value());
        QVERIFY(known);
        QCOMPARE(known->reading, Reading::checked);
        QCOMPARE(known->pageCount, 3);
        QCOMPARE(known->firstPage, PDFFileSummary::FirstPage::drawn);
    }

    void aWidePageTreeOpens_data() {
        QTest::addColumn<int>("pages");
        QTest::newRow("100,000 pages") << 100000;
        // What merging two documents of 100,000 pages gives: the budget grows with the file.
        QTest::newRow("200,000 pages") << 200000;
    }

    // A tree of many kids is a valid document: it lists with its count and opens with every page.
    void aWidePageTreeOpens() {
        QFETCH(int, pages);
        // Its memory is what is at stake here, not the time of a machine busy with other tests.
        PDFOpenBudget::setTimeLimit(std::chrono::seconds(30));
        const QString path = fixture("wide.pdf", pagesSharingTheirContent(pages));
        const PDFFileSummary summary = probePDFFile(path);
        QCOMPARE(summary.status, Status::readable);
        QCOMPARE(summary.pageCount, pages);
        const auto document = PDFDocument::fromPath(path);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), pages);
        QCOMPARE(document->pageAtIndex(pages - 1)->boundsForBox(PDFDisplayBox::mediaBox), QRectF(0, 0, 200, 200));
        QFile::remove(path);
    }

    // A page slow to draw is no hostile structure: the document is readable with all its pages
    // and opens, only its first page has no picture.
    void aPageSlowToDrawLeavesAReadableDocument() {
        PDFOpenBudget::setDrawTimeLimit(std::chrono::milliseconds(500));
        const QByteArray slow = HostilePDFs::slowToDraw(12, 10);
        const QString path = fixture("slow.pdf", slow);
        const PDFFileSummary summary = probePDFFile(path, QSize(60, 80));
        QCOMPARE(summary.status, Status::readable);
        QCOMPARE(summary.pageCount, 10);
        QCOMPARE(summary.firstPage, PDFFileSummary::FirstPage::late);
        QVERIFY(summary.thumbnail.isNull());
        const auto document = PDFDocument::fromPath(path);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 10);
        QVERIFY(PDFDocument::fromData(slow));
    }

    // A first page the helper ran out of memory drawing leaves a readable file whose page is never
    // drawn in this process, wherever it moves; the other pages draw.
    void aFirstPageTooLargeToDrawIsNeverDrawnHere() {
        const QString path = QFileInfo(fixture("heavy.pdf", PDFFixtures::textPDF({"one", "two"}))).absoluteFilePath();
        PDFFileSummary known;
        known.status = Status::readable;
        known.pageCount = 2;
        known.firstPage = PDFFileSummary::FirstPage::tooLarge;
        PDFFileFacts::remember(path, *PDFFileIdentity::ofPath(path), known);
        QCOMPARE(probePDFFile(path, QSize(60, 80)).firstPage, PDFFileSummary::FirstPage::tooLarge);

        const auto document = PDFDocument::fromPath(path);
        QVERIFY(document);
        const QSize size(60, 80);
        QVERIFY(document->pageAtIndex(0)->renderImage(size).isNull());
        QVERIFY(!document->pageAtIndex(1)->renderImage(size).isNull());
        document->exchangePageAtIndex(0, 1);
        QVERIFY(!document->pageAtIndex(0)->renderImage(size).isNull());
        QVERIFY(document->pageAtIndex(1)->renderImage(size).isNull());
        QCOMPARE(document->drawingSource().pageNotToDraw, 1);
    }

    // A structure that needs more memory than a helper's share is over budget, and the memory of
    // all helpers together stays under the one limit while several such files are read at once.
    void decompressionBombsStayUnderTheSharedLimit() {
        const QString bomb = fixture("bomb.pdf", HostilePDFs::objectStreamBomb(2048));
        const QString normal = fixture("normal.pdf", PDFFixtures::textPDF({"one", "two"}));
        std::atomic<bool> reading{true};
        std::int64_t peak = 0;
        std::thread watch([&] {
            while (reading) {
                peak = std::max(peak, childrenResidentBytes());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        std::vector<Status> seen(8);
        std::vector<std::thread> readers;
        for (size_t i = 0; i < seen.size(); ++i) readers.emplace_back([&, i] { seen[i] = probePDFFile(bomb).status; });
        for (auto& reader : readers) reader.join();
        reading = false;
        watch.join();
        for (Status status : seen) QCOMPARE(status, Status::overBudget);
        qInfo("helpers together at most %lld MiB", qlonglong(peak >> 20));
        QVERIFY(peak <= pdfProbeMemoryLimit);
        QVERIFY(!PDFDocument::fromPath(bomb));
        QCOMPARE(probePDFFile(normal).status, Status::readable);
    }

    // The structure behind a password is only readable once unlocked: the unlock is checked
    // by the helper too (a page slow to draw does not refuse it), and a wrong password stays a
    // wrong password.
    void unlockingIsCheckedByTheHelper() {
        PDFOpenBudget::setDrawTimeLimit(std::chrono::milliseconds(500));
        const auto slow = PDFDocument::fromPath(fixture("slow-locked.pdf", encrypted(HostilePDFs::slowToDraw(12, 3))));
        QVERIFY(slow && slow->isLocked());
        QVERIFY(slow->unlockWithPassword("user"));
        QCOMPARE(slow->pageCount(), 3);

        const auto normal = PDFDocument::fromData(encrypted(PDFFixtures::textPDF({"one", "two"})));
        QVERIFY(normal && normal->isLocked());
        QVERIFY(!normal->unlockWithPassword("wrong"));
        QVERIFY(normal->unlockWithPassword("user"));
        QCOMPARE(normal->pageCount(), 2);
    }

    void probeSaysWhatAListShows_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Status>("status");
        QTest::addColumn<int>("pageCount");
        const QByteArray text = PDFFixtures::textPDF({"a", "b", "c"});
        QTest::newRow("three pages") << fixture("text.pdf", text) << Status::readable << 3;
        QTest::newRow("needs a password") << fixture("locked.pdf", encrypted(text)) << Status::needsPassword << 0;
        QTest::newRow("no PDF") << fixture("note.pdf", "just a note") << Status::unreadable << 0;
        QTest::newRow("missing") << folder_.filePath("missing.pdf") << Status::unreadable << 0;
        QTest::newRow("folder") << folder_.path() << Status::unreadable << 0;
    }
    void probeSaysWhatAListShows() {
        QFETCH(QString, path);
        QFETCH(Status, status);
        QFETCH(int, pageCount);
        const PDFFileSummary summary = probePDFFile(path, QSize(120, 240));
        QCOMPARE(summary.status, status);
        QCOMPARE(summary.pageCount, pageCount);
        if (status == Status::readable) {
            QCOMPARE(summary.thumbnail.size(), QSize(120, 240));
            QVERIFY(!PDFFixtures::isBlank(summary.thumbnail));
        } else {
            QVERIFY(summary.thumbnail.isNull());
        }
        QVERIFY(probePDFFile(path).thumbnail.isNull());  // none unless asked for
    }

    // A list shows the trim box: a mark outside it is not in the thumbnail, one inside it is.
    void probeThumbnailShowsTheTrimBox() {
        const QString outside =
            fixture("outside.pdf", HostilePDFs::pageWithBoxes("/MediaBox [0 0 200 200] /TrimBox [100 100 200 200]"));
        const QString inside =
            fixture("inside.pdf", HostilePDFs::pageWithBoxes("/MediaBox [0 0 200 200] /TrimBox [0 0 50 50]"));
        QVERIFY(PDFFixtures::isBlank(probePDFFile(outside, QSize(120, 240)).thumbnail));
        QVERIFY(!PDFFixtures::isBlank(probePDFFile(inside, QSize(120, 240)).thumbnail));
    }

    void probesRunFromSeveralThreadsAtOnce() {
        const QList<std::pair<QString, Status>> files{
            {fixture("a.pdf", PDFFixtures::textPDF({"a"})), Status::readable},
            {fixture("deep.pdf", HostilePDFs::deepPageTree(1025)), Status::unreadable},
            {fixture("b.pdf", PDFFixtures::textPDF({"b", "b"})), Status::readable},
            {fixture("cycle.pdf", HostilePDFs::cyclicPageTree()), Status::readable}};  // counted
        std::vector<Status> seen(files.size() * 2);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back(
                [&, i] { seen[i] = probePDFFile(files[qsizetype(i % files.size())].first, QSize(40, 40)).status; });
        for (auto& thread : threads) thread.join();
        for (size_t i = 0; i < seen.size(); ++i) QCOMPARE(seen[i], files[qsizetype(i % files.size())].second);
    }

    // Without a helper that answers nothing is opened unchecked, and no verdict is kept: once
    // the helper is back, the same file opens.
    void withoutAnAnsweringHelperNothingOpensAndNothingIsKept_data() {
        QTest::addColumn<QString>("helper");
        QTest::newRow("missing") << folder_.filePath("no-such-helper");
        const QString killed = fixture("killed-helper", "#!/bin/sh\nkill -9 $$\n");
        QFile(killed).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QTest::newRow("killed from outside") << killed;
    }
    void withoutAnAnsweringHelperNothingOpensAndNothingIsKept() {
        QFETCH(QString, helper);
        const QString path = fixture("unchecked.pdf", PDFFixtures::textPDF({"unchecked", "twice"}));
        qputenv("TAVRICK_PDF_PROBE", helper.toLocal8Bit());
        const PDFFileSummary summary = probePDFFile(path);
        const bool opened = bool(PDFDocument::fromPath(path));
        qunsetenv("TAVRICK_PDF_PROBE");
        QCOMPARE(summary.status, Status::unreadable);
        QVERIFY(!opened);
        QCOMPARE(probePDFFile(path).pageCount, 2);
        QVERIFY(PDFDocument::fromPath(path));
    }

    // Once a file is checked, its bytes opened from memory (as the tools do) need no helper.
    void aCheckedFileOpensFromItsBytesWithoutAnotherCheck() {
        const QByteArray bytes = PDFFixtures::textPDF({"checked once"});
        QVERIFY(PDFDocument::fromPath(fixture("checked.pdf", bytes)));
        qputenv("TAVRICK_PDF_PROBE", folder_.filePath("no-such-helper").toLocal8Bit());
        const bool opened = bool(PDFDocument::fromData(bytes));
        const bool otherBytesOpened = bool(PDFDocument::fromData(PDFFixtures::textPDF({"unchecked"})));
        qunsetenv("TAVRICK_PDF_PROBE");
        QVERIFY(opened);
        QVERIFY(!otherBytesOpened);
    }

    // A verdict belongs to one version of a file: a file replaced under the same name is read
    // afresh, also when it is rewritten in place with its size and modification time put back.
    void aChangedFileIsCheckedAgain_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("replaced") << false;
        QTest::newRow("rewritten, times put back") << true;
    }
    void aChangedFileIsCheckedAgain() {
        QFETCH(bool, inPlace);
        // Both of one size: blanks after the end of a PDF are no part of it.
        const QByteArray deep = HostilePDFs::deepPageTree(1025);
        const QByteArray text = PDFFixtures::textPDF({"first"});
        const qsizetype size = std::max(deep.size(), text.size());
        const QByteArray first = text.leftJustified(size, ' ');
        const QByteArray hostile = deep.leftJustified(size, ' ');
        const QString path = fixture("changing.pdf", first);
        QCOMPARE(probePDFFile(path).status, Status::readable);
        QVERIFY(PDFDocument::fromPath(path));
        if (!inPlace) {
            QVERIFY(writeFile(path, hostile));
        } else {
            const QDateTime modified = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(hostile), size);
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
            file.close();
            QCOMPARE(QFileInfo(path).fileTime(QFileDevice::FileModificationTime), modified);
        }
        QCOMPARE(probePDFFile(path).status, Status::unreadable);
        QVERIFY(!PDFDocument::fromPath(path));
    }

    // An open document reads its file's mapped bytes; replacing the file (as every write here
    // does) leaves the document as it was opened.
    void anOpenDocumentKeepsItsBytesWhenItsFileIsReplaced() {
        const QByteArray original = PDFFixtures::textPDF({"kept"});
        const QString path = fixture("mapped.pdf", original);
        auto document = PDFDocument::fromPath(path);
        QVERIFY(document);
        QVERIFY(writeFile(path, PDFFixtures::textPDF({"new", "contents"})));
        QCOMPARE(document->pageCount(), 1);
        QCOMPARE(document->dataRepresentation(), original);
        QVERIFY(
            !PDFFixtures::isBlank(document->pageAtIndex(0)->thumbnailOfSize(QSizeF(100, 130), PDFDisplayBox::cropBox)));
        const QByteArray kept = document->dataRepresentation();
        document.reset();
        QCOMPARE(kept, original);  // handed-out bytes outlive the document and its mapping
    }

    // Absurd page boxes give finite sizes and bounded bitmaps, never undefined conversions.
    void absurdPageBoxesAreDrawnWithinBounds_data() {
        QTest::addColumn<QByteArray>("boxes");
        QTest::addColumn<PDFDisplayBox>("box");
        const QByteArray huge = HostilePDFs::beyondDouble();
        QTest::newRow("3e9 x 0.001 points")
            << QByteArray("/MediaBox [0 0 3000000000 0.001]") << PDFDisplayBox::mediaBox;
        QTest::newRow("tiny trim box") << QByteArray("/MediaBox [0 0 200 200] /TrimBox [10 10 10.000001 10.000001]")
                                       << PDFDisplayBox::trimBox;
        QTest::newRow("infinite media box") << "/MediaBox [0 0 " + huge + " " + huge + "]" << PDFDisplayBox::mediaBox;
        QTest::newRow("infinite trim box")
            << "/MediaBox [0 0 200 200] /TrimBox [-" + huge + " 0 " + huge + " 10]" << PDFDisplayBox::trimBox;
        QTest::newRow("crop box beyond a double")
            << "/MediaBox [0 0 200 200] /CropBox [" + huge + " " + huge + " " + huge + " " + huge + "]"
            << PDFDisplayBox::cropBox;
    }
    void absurdPageBoxesAreDrawnWithinBounds() {
        QFETCH(QByteArray, boxes);
        QFETCH(PDFDisplayBox, box);
        const auto document = PDFDocument::fromData(HostilePDFs::pageWithBoxes(boxes));
        QVERIFY(document);
        const auto page = document->pageAtIndex(0);
        const QRectF bounds = page->boundsForBox(box);
        QVERIFY(std::isfinite(bounds.width()) && std::isfinite(bounds.height()));
        QVERIFY(bounds.width() > 0 && bounds.height() > 0);

        const QImage thumbnail = page->thumbnailOfSize(QSizeF(120, 240), box);
        QVERIFY(thumbnail.isNull() || thumbnail.size() == QSize(120, 240));
        QImage canvas(300, 300, QImage::Format_RGB32);
        QPainter painter(&canvas);
        painter.scale(4, 4);
        page->drawWithBox(box, &painter);  // must neither crash nor allocate without bound
    }

    // A page listed again is a page of its own (a copy), so a small file listing one page a
    // million times would cost gigabytes: the budget refuses it.
    void aPageListedAMillionTimesIsRefusedByTheBudget() {
        const QString path = fixture("listed.pdf", HostilePDFs::pageListedTimes(1000000));
        QVERIFY(probePDFFile(path).status != Status::readable);
        QVERIFY(!PDFDocument::fromPath(path));
    }
};

TAVRICK_TEST_MAIN(PDFOpenBudgetTest)
#include "test_pdf_open_budget.moc"
