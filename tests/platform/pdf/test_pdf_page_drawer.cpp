#include <signal.h>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <optional>
#include <thread>

#include "HostilePDFs.h"
#include "PDFFixtures.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFPageDrawer.h"
#include "support/ProcessMemory.h"
#include "support/TestMain.h"

namespace {

using Outcome = PDFPageDrawingResult::Outcome;

PDFPageDrawingRequest pageAt(int index, QSize size = QSize(200, 200)) {
    return {index, size, PDFDisplayBox::cropBox, PDFPageDrawingRequest::Kind::exact};
}

// Whether the picture has the fixtures' black square in its lower left quarter.
bool inked(const QImage& picture) {
    return !picture.isNull() && qGray(picture.pixel(picture.width() / 4, picture.height() * 3 / 4)) < 64;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool processIsGone(pid_t pid) {
    return pid > 0 && ::kill(pid, 0) != 0;
}

}  // namespace

class TestPDFPageDrawer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One helper keeps the document open and draws every page asked for, of a document from a
    // file and of one from bytes alike.
    void drawsEveryPageWithOneHelper() {
        QTemporaryDir folder;
        const QString path = folder.filePath("four.pdf");
        const QByteArray bytes = HostilePDFs::contentBomb(4, -1, 0);
        QVERIFY(writeFile(path, bytes));
        for (const auto& document : {PDFDocument::fromPath(path), PDFDocument::fromData(bytes)}) {
            QVERIFY(document);
            const qint64 helpersBefore = PDFPageDrawer::drawingHelpersStarted();
            PDFPageDrawer drawer(*document);
            for (int page = 0; page < 4; ++page) {
                const PDFPageDrawingResult result = drawer.drawAndWait(pageAt(page, QSize(100, 150)));
                QCOMPARE(result.outcome, Outcome::drawn);
                QCOMPARE(result.image.size(), QSize(100, 150));
                QVERIFY(inked(result.image));
            }
            QCOMPARE(PDFPageDrawer::drawingHelpersStarted() - helpersBefore, 1);
            QCOMPARE(drawer.drawAndWait(pageAt(4)).outcome, Outcome::failed);
        }
    }

    // A page that inflates beyond a helper's share is over budget and left blank; the helper
    // that ran out ends, the other pages still draw, and the page is not tried again. The app and
    // its helpers together stay within the budget, also when the page uses the stream thrice.
    void aBombPageIsOverBudgetAndTheOthersStillDraw() {
        const auto document = PDFDocument::fromData(HostilePDFs::contentBomb(5, 2, 1024, 3));
        QVERIFY(document);
        PeakMemoryWatch memory;
        PDFPageDrawer drawer(*document);
        QCOMPARE(drawer.drawAndWait(pageAt(0)).outcome, Outcome::drawn);
        QCOMPARE(drawer.drawAndWait(pageAt(2)).outcome, Outcome::overBudget);
        const PDFPageDrawingResult after = drawer.drawAndWait(pageAt(3));
        QCOMPARE(after.outcome, Outcome::drawn);
        QVERIFY(inked(after.image));
        const qint64 helpersBefore = PDFPageDrawer::drawingHelpersStarted();
        QCOMPARE(drawer.drawAndWait(pageAt(2, QSize(400, 400))).outcome, Outcome::overBudget);
        QCOMPARE(PDFPageDrawer::drawingHelpersStarted(), helpersBefore);
        qInfo("app and helpers together at most %lld MiB", qlonglong(memory.peak() >> 20));
        QVERIFY(memory.peak() < ownResidentBytes() + pdfDrawingMemoryLimit);
    }

    // Shown pages are drawn before pages drawn ahead; a cancelled request is never answered,
    // and a cancelled drawing under way ends its helper, which frees what it held.
    void cancelledDrawingsAreNeverAnsweredAndFreeTheirMemory() {
        PDFOpenBudget::setDrawTimeLimit(std::chrono::seconds(20));
        const auto document = PDFDocument::fromData(HostilePDFs::slowToDraw(13, 3));
        QVERIFY(document);
        PDFPageDrawer drawer(*document);
        QObject context;
        QList<int> answered;
        const auto note = [&answered](int page) {
            return [&answered, page](const PDFPageDrawingResult&) { answered << page; };
        };
        const quint64 slow = drawer.draw(pageAt(0), PDFPageDrawer::Priority::shown, &context, note(0));
        const quint64 dropped = drawer.draw(pageAt(1), PDFPageDrawer::Priority::ahead, &context, note(1));
        drawer.draw(pageAt(2), PDFPageDrawer::Priority::shown, &context, note(2));
        QTRY_VERIFY(drawer.helperProcess() > 0);
        const pid_t helper = drawer.helperProcess();
        QTest::qWait(200);
        drawer.cancel(dropped);
        drawer.cancel(slow);
        QTRY_VERIFY(processIsGone(helper));
        QTRY_COMPARE(answered, QList<int>{2});
        QTest::qWait(100);
        QCOMPARE(answered, QList<int>{2});
        PDFOpenBudget::setDrawTimeLimit(defaultPDFDrawTimeLimit);
    }

    // A drawing cancelled before its helper has read the document is not drawn: the helper, and
    // the document it read, stay for the next page.
    void aDrawingCancelledWhileTheHelperStartsKeepsTheHelper() {
        const auto document = PDFDocument::fromData(HostilePDFs::slowToDraw(13, 2));
        QVERIFY(document);
        PDFPageDrawer drawer(*document);
        QObject context;
        QList<int> answered;
        const qint64 helpersBefore = PDFPageDrawer::drawingHelpersStarted();
        const quint64 slow = drawer.draw(pageAt(0), PDFPageDrawer::Priority::shown, &context,
                                         [&answered](const PDFPageDrawingResult&) { answered << 0; });
        // Cancelled as soon as its helper runs, long before that has read the document.
        QDeadlineTimer started(5000);
        while (drawer.helperProcess() <= 0 && !started.hasExpired()) std::this_thread::yield();
        QVERIFY(drawer.helperProcess() > 0);
        drawer.cancel(slow);
        drawer.draw(pageAt(1), PDFPageDrawer::Priority::shown, &context,
                    [&answered](const PDFPageDrawingResult& result) {
                        if (result.outcome == PDFPageDrawingResult::Outcome::drawn) answered << 1;
                    });
        QTRY_COMPARE(answered, QList<int>{1});
        QCOMPARE(PDFPageDrawer::drawingHelpersStarted() - helpersBefore, 1);
    }

    // A drawing that outlasts its time is over budget, like one that outgrows its memory.
    void aPagePastItsTimeIsOverBudget() {
        PDFOpenBudget::setDrawTimeLimit(std::chrono::milliseconds(100));
        const auto document = PDFDocument::fromData(HostilePDFs::slowToDraw(13, 2));
        QVERIFY(document);
        PDFPageDrawer drawer(*document);
        QCOMPARE(drawer.drawAndWait(pageAt(0)).outcome, Outcome::overBudget);
        QCOMPARE(drawer.drawAndWait(pageAt(1)).outcome, Outcome::drawn);
        PDFOpenBudget::setDrawTimeLimit(defaultPDFDrawTimeLimit);
    }
};

TAVRICK_TEST_MAIN(TestPDFPageDrawer)
#include "test_pdf_page_drawer.moc"
