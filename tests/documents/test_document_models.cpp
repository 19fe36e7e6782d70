/*
 * Tests the document-list models: the File record built for a folder entry, the creation-date
 * label, the same-week test and the generated file names. Each test gets a fresh temporary folder
 * from `init`. Dates use `at`, which defaults to noon, and `createdAt` wraps a date as file
 * attributes, so each label row pins both the creation date and "now".
 */
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include "DocumentFixtures.h"
#include "documents/CreationDateLabel.h"
#include "documents/File.h"
#include "documents/FileNaming.h"
#include "platform/pdf/PDFDocument.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

namespace {

QDateTime at(int y, int m, int d, int h = 12, int min = 0, int s = 0) {
    // Hour defaults to 12 so dates given as a day only sit well clear of midnight.
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Attributes holding only a creation date, as creationDateLabel reads them.
std::optional<FileAttributes> createdAt(const QDateTime& date) {
    FileAttributes attributes;
    attributes.fileCreationDate = date;
    return attributes;
}

}  // namespace

class DocumentModelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new temporary folder per test, removed with the previous one's unique_ptr.
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }

    void recordOfEachKindOfEntry_data() {
        QTest::addColumn<QString>("entry");
        // Codes for what is created at the entry: -1 a folder, 0 bytes that only start like a PDF,
        // -2 a PDF with no pages, above 0 a PDF of that many pages.
        QTest::addColumn<int>("pages");  // -1: a folder, 0: bytes that are no PDF, -2: a PDF without pages
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("pagesCount");
        QTest::newRow("one page") << "Report.pdf" << 1 << "Report"
                                  << "pdf"
                                  << "1 pages";
        QTest::newRow("twelve pages") << "a.b.pdf" << 12 << "a.b"
                                      << "pdf"
                                      << "12 pages";
        QTest::newRow("folder") << "Scans" << -1 << "Scans"
                                << ""
                                << "1 pages";
        QTest::newRow("archive") << "archive.tar.gz" << 0 << "archive.tar"
                                 << "gz"
                                 << "1 pages";
        QTest::newRow("broken pdf") << "broken.pdf" << 0 << "broken"
                                    << "pdf"
                                    << "1 pages";
        QTest::newRow("pdf without pages") << "empty.pdf" << -2 << "empty"
                                           << "pdf"
                                           << "0 pages";
    }
    void recordOfEachKindOfEntry() {
        QFETCH(QString, entry);
        QFETCH(int, pages);
        QFETCH(QString, displayName);
        QFETCH(QString, extension);
        QFETCH(QString, pagesCount);
        const QString path = dir_->filePath(entry);
        if (pages == -2)
            QVERIFY(PDFDocument().writeToURL(fileURLWithPath(path)));
        else if (pages < 0)
            QDir().mkpath(path);
        else if (pages == 0)
            Fixtures::writeBytes(path, "%PDF-1.4 this is not really a PDF");
        else
            Fixtures::writePdf(path, pages);

        ConsoleCapture console;
        // The second argument marks the URL as a directory for the folder row.
        const File file(fileURLWithPath(path, pages == -1));
        QCOMPARE(file.displayName, displayName);
        QCOMPARE(file.fileExtension, extension);
        QCOMPARE(file.pagesCount, pagesCount);
        QVERIFY(file.fileAttributes.has_value());
        QCOMPARE(file.date, QStringLiteral("Today"));
        // None of these kinds of entries may write to the console.
        QVERIFY(console.lines().isEmpty());
    }

    void vanishedFileGivesAnEmptyDateAndOneConsoleLine() {
        ConsoleCapture console;
        const File file(fileURLWithPath(dir_->filePath("gone.pdf")));
        // A file that does not exist has no attributes, an empty date label and still "1 pages".
        QVERIFY(!file.fileAttributes);
        QCOMPARE(file.date, QString());
        QCOMPARE(file.pagesCount, QStringLiteral("1 pages"));
        QCOMPARE(console.lines().size(), 1);
        // One console line, ending with the name of the failing attribute call.
        QVERIFY(console.lines().first().endsWith(" getFileAttributesOfURL"));
    }

    void creationDateLabels_data() {
        QTest::addColumn<std::optional<FileAttributes>>("attributes");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("label");
        const QDateTime thursday = at(2024, 3, 7, 10);  // week of Sun 3 to Sat 9 March
        const QDateTime monday = at(2024, 3, 4, 10);
        // Missing attributes and attributes without a creation date both give an empty label.
        QTest::newRow("no attributes") << std::optional<FileAttributes>() << thursday << "";
        QTest::newRow("no creation date") << std::optional<FileAttributes>(FileAttributes{}) << thursday << "";
        QTest::newRow("today just after midnight") << createdAt(at(2024, 3, 7, 0, 0, 1)) << thursday << "Today";
        QTest::newRow("yesterday just before midnight") << createdAt(at(2024, 3, 6, 23, 59)) << thursday << "Yesterday";
        QTest::newRow("monday of the same week") << createdAt(monday) << thursday << "This week";
        // Saturday 2 March is two days before Monday 4 March but in the previous
        // Sunday-to-Saturday week, so it gets the full date.
        QTest::newRow("saturday before a monday") << createdAt(at(2024, 3, 2, 10)) << monday << "Mar 2, 2024, 10:00:00";
        // Dates later than now within the same week count as "This week".
        QTest::newRow("tomorrow, same week") << createdAt(at(2024, 3, 8, 9)) << thursday << "This week";
        QTest::newRow("saturday ahead, same week") << createdAt(at(2024, 3, 9, 23)) << thursday << "This week";
        // Sunday 10 March starts a new week, so it gets the full date.
        QTest::newRow("next week") << createdAt(at(2024, 3, 10, 9)) << thursday << "Mar 10, 2024, 09:00:00";
        QTest::newRow("eight days ahead") << createdAt(at(2024, 3, 15, 10)) << thursday << "Mar 15, 2024, 10:00:00";
        // A date in the same week of the year but a different year gets the full date.
        QTest::newRow("same week number a year ago")
            << createdAt(at(2023, 3, 8, 10)) << thursday << "Mar 8, 2023, 10:00:00";
    }
    void creationDateLabels() {
        QFETCH(std::optional<FileAttributes>, attributes);
        QFETCH(QDateTime, now);
        QFETCH(QString, label);
        QCOMPARE(creationDateLabel(attributes, now), label);
    }

    void sameWeekNeedsLessThanSevenDays() {
        const QDateTime sunday = at(2024, 3, 3, 0, 0, 0);
        // Sunday 00:00:00 plus 6 days 23:59:59 is Saturday 23:59:59, still the same week; the next
        // Sunday at midnight is not.
        QVERIFY(isInSameWeek(sunday, sunday.addSecs(6 * 86400 + 86399)));
        QVERIFY(!isInSameWeek(sunday, sunday.addDays(7)));
    }

    void producedFileNames() {
        const QDateTime now = at(2024, 3, 5, 14, 7, 9);
        // The moment is written as dd:MM:yyyy HH:mm:ss, so 5 March 2024 14:07:09 gives "05:03:2024
        // 14:07:09".
        QCOMPARE(pdfFileName(now), QStringLiteral("PDF 05:03:2024 14:07:09.pdf"));
        // The numbered form puts "-3" between the time and the extension.
        QCOMPARE(pdfFileName(3, now), QStringLiteral("PDF 05:03:2024 14:07:09-3.pdf"));
        QCOMPARE(fileName("Text PDF", ".pdf", now), QStringLiteral("Text PDF 05:03:2024 14:07:09.pdf"));
        QCOMPARE(fileName("Locked PDF Report", ".pdf", now),
                 QStringLiteral("Locked PDF Report 05:03:2024 14:07:09.pdf"));
        // Called on a worker thread, the function gives the same name as on the main thread.
        QCOMPARE(QtConcurrent::run([now] { return pdfFileName(now); }).result(), pdfFileName(now));  // worker-safe
        // Without a fixed moment: the current time, to the second.
        QVERIFY(QRegularExpression(R"(^PDF \d\d:\d\d:\d{4} \d\d:\d\d:\d\d\.pdf$)").match(pdfFileName()).hasMatch());
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

TAVRICK_TEST_MAIN(DocumentModelsTest)
#include "test_document_models.moc"
