/*
 * Exercises the Text To PDF screen: openScreen taps its tile and returns the pushed EditTextVC,
 * convert types text and clicks the convert button, and the tests read back what was written. Each
 * test gets a fresh ToolsTab from init, which cleanup drops, and initTestCase sets the bundle
 * display name that the PDFs take as creator and author. Output is checked as PDF pages, as ink
 * inside and outside the margins, as text pulled out by pdftotext and as fonts listed by pdffonts.
 * Several checks follow convert without waiting, so the write and its toast happen within the
 * click.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "ConversionsFixture.h"
#include "ProducedDocuments.h"
#include "conversions/EditTextVC.h"
#include "documents/FileNaming.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "support/PageInk.h"
#include "support/TestMain.h"

namespace {

// The text pdftotext reads out of the PDF at path, in compatibility form and without the
// direction marks it puts around right-to-left runs; empty when it does not run.
QString textOfPDF(const QString& path) {
    QProcess pdftotext;
    // The "-" argument sends the text to standard output instead of to a file.
    pdftotext.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    // waitForFinished returns false when pdftotext does not start or runs past the default 30
    // seconds, and that gives the empty result.
    if (!pdftotext.waitForFinished()) return {};
    // NFKC folds compatibility characters, such as Arabic presentation forms, back to plain
    // letters. The regex then strips LRM, RLM and the embedding and override marks U+202A to
    // U+202E.
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
}

// Every whitespace character is dropped, so where lines wrap or blanks fall cannot affect a
// comparison.
QString withoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

}  // namespace

class TextToPDFTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ToolsTab> tab_;
    // tools_ is not owned: it points into the ToolsTab that tab_ holds, and init refreshes it.
    UINavigationController* tools_ = nullptr;

    // The "Text To PDF" tile, tapped; the screen it pushes on the tools tab.
    EditTextVC* openScreen() {
        // Tile 4 of section 1 is Text To PDF. A pushed screen that does not hide the bottom bar is
        // treated as a failure and gives null.
        if (!tab_->tap(1, 4)) return nullptr;
        const auto pushed = [&] { return qobject_cast<EditTextVC*>(tools_->topViewController()); };
        if (!QTest::qWaitFor([&] { return pushed() != nullptr; })) return nullptr;
        return pushed()->hidesBottomBarWhenPushed() ? pushed() : nullptr;
    }

    static void convert(EditTextVC* screen, const QString& text) {
        screen->textView->setText(text);
        QTest::mouseClick(screen->convertToPDFBtn, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() {
        View::setAnimationsEnabled(false);
        // The PDFs' creator and author come from this display name, as the first test checks.
        Bundle::main().setInfoValue("CFBundleDisplayName", QStringLiteral("Tavrick Docs"));
    }

    void init() {
        ProducedDocuments::clear();
        tab_ = std::make_unique<ToolsTab>();
        tools_ = tab_->grid->navigationController();
        QVERIFY(tools_);
    }

    // Destroying the tab after each test keeps one test's screens and pushed controllers out of
    // the next.
    void cleanup() { tab_.reset(); }

    void convertsTextToOneLetterPageAndReturns() {
        EditTextVC* screen = openScreen();
        QVERIFY(screen);
        QCOMPARE(screen->navigationItem().title(), QStringLiteral("Text To PDF"));
        QCOMPARE(screen->convertToPDFBtn->title(), QStringLiteral("Convert To PDF"));
        QCOMPARE(View::layer(screen->textView).cornerRadius(), 7.0);
        QCOMPARE(screen->navigationItem().leftBarButtonItems().size(), 1);
        int successes = 0;
        screen->onSuccess = [&successes] { ++successes; };
        const int reviews = int(SKStoreReviewController::requests().size());

        // Names are taken just before and just after the conversion, so the check still holds when
        // the clock crosses a second boundary during it.
        const QString before = fileName("Text PDF", ".pdf");
        convert(screen, "Hello");
        const QString after = fileName("Text PDF", ".pdf");
        QVERIFY(Toast::visibleTexts().contains("Successfully converted to PDF."));
        QCOMPARE(tools_->topViewController(), screen);  // the pop waits for the next turn
        QTRY_COMPARE(tools_->topViewController(), tab_->grid);
        QTRY_COMPARE(successes, 1);

        const QStringList written = ProducedDocuments::documents();
        QCOMPARE(written.size(), 1);
        QVERIFY(written.first() == before || written.first() == after);
        QVERIFY(
            QRegularExpression(R"(^Text PDF \d\d:\d\d:\d{4} \d\d:\d\d:\d\d\.pdf$)").match(written.first()).hasMatch());
        const auto document = PDFDocument::fromPath(QDir(ProducedDocuments::appFolder()).filePath(written.first()));
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 1);
        // 612 by 792 points is US Letter, 8.5 by 11 inches at 72 points per inch.
        QCOMPARE(document->pageAtIndex(0)->boundsForBox(PDFDisplayBox::mediaBox), QRectF(0, 0, 612, 792));
        QCOMPARE(document->attribute(PDFDocumentAttribute::creator), QStringLiteral("Tavrick Docs"));
        QCOMPARE(document->attribute(PDFDocumentAttribute::author), QStringLiteral("Tavrick Docs"));
        // Ink in the small area at the top left, inside the 5-point margin, shows that "Hello" was
        // drawn from the margin.
        QVERIFY(pageHasInk(*document, 0, QRect(5, 5, 55, 20)));
        // The text tool requests no review.
        QCOMPARE(int(SKStoreReviewController::requests().size()), reviews);
    }

    void emptyTextIsRefusedButBlanksAreText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("converted");
        // A null string is refused with a toast and no file, while a single blank or two line
        // breaks count as text.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("one blank") << QStringLiteral(" ") << true;
        QTest::newRow("line breaks") << QStringLiteral("\n\n") << true;
    }

    void emptyTextIsRefusedButBlanksAreText() {
        QFETCH(QString, text);
        QFETCH(bool, converted);
        EditTextVC* screen = openScreen();
        QVERIFY(screen);
        convert(screen, text);
        QCOMPARE(Toast::visibleTexts().contains("Please enter text."), !converted);
        QCOMPARE(ProducedDocuments::documents().size(), converted ? 1 : 0);
    }

    // Every word of a text comes back out of its document (pdftotext finds it), on US-Letter
    // pages, inside the 5-point margins, and a line wider than the page is wrapped. Arabic comes
    // back in its contextual letter forms: those texts are compared word by word. Every font the
    // pages use is embedded.
    void everyWordComesOutWrappedOnLetterPages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimumPages");
        QTest::addColumn<bool>("wordsInOrder");
        QStringList lines;
        // The text has 121 lines in all. At index 60 sits one line made of six sentences, a
        // 132-letter run with no blank and " end", which is wider than any Letter line.
        for (int i = 1; i <= 120; ++i) lines.append(QStringLiteral("Line %1 of the typed text.").arg(i));
        lines.insert(60, QString("The quick brown fox jumps over the lazy dog. ").repeated(6) +
                             QString("Unbreakable").repeated(12) + " end");
        // Three pages is a floor, not an exact count.
        QTest::newRow("120 lines, one wider than the page") << lines.join('\n') << 3 << true;
        QTest::newRow("Japanese") << QStringLiteral("日本語の文章です。").repeated(12) << 1 << true;
        // Arabic and the mixed row come back in other letter forms and order, so they are checked
        // word by word.
        QTest::newRow("Arabic") << QStringLiteral("مرحبا بالعالم ").repeated(16).trimmed() << 1 << false;
        QTest::newRow("mixed")
            << QStringLiteral("Hello Привет Γειά σου שלום भारत 你好 안녕 مرحبا ").repeated(4).trimmed() << 1 << false;
    }
    void everyWordComesOutWrappedOnLetterPages() {
        QFETCH(QString, text);
        QFETCH(int, minimumPages);
        QFETCH(bool, wordsInOrder);
        EditTextVC* screen = openScreen();
        QVERIFY(screen);
        convert(screen, text);
        QTRY_COMPARE(ProducedDocuments::documents().size(), 1);
        const QString path = QDir(ProducedDocuments::appFolder()).filePath(ProducedDocuments::documents().first());

        const auto document = PDFDocument::fromPath(path);
        QVERIFY(document);
        QVERIFY2(document->pageCount() >= minimumPages, qPrintable(QString::number(document->pageCount())));
        for (int page = 0; page < document->pageCount(); ++page) {
            QCOMPARE(document->pageAtIndex(page)->boundsForBox(PDFDisplayBox::mediaBox), QRectF(0, 0, 612, 792));
            // The rectangle 5, 5, 602, 782 is the page less its 5-point margins: 612 − 10 = 602
            // and 792 − 10 = 782.
            QVERIFY(pageHasInk(*document, page, QRect(5, 5, 602, 782)));
            // No ink may reach x = 608 or beyond. The right margin starts at 607, which leaves a
            // point of slack.
            QVERIFY2(!pageHasInk(*document, page, QRect(608, 0, 4, 792)), qPrintable(QString::number(page)));
        }

        const QString extracted = textOfPDF(path);
        if (wordsInOrder) {
            // With blanks removed, line breaks from wrapping cannot spoil an in-order comparison.
            QCOMPARE(withoutBlanks(extracted), withoutBlanks(text));
        } else {
            for (const QString& word : text.split(' '))
                QVERIFY2(extracted.contains(word),
                         qPrintable(QStringLiteral("\"%1\" not in \"%2\"").arg(word, extracted)));
        }
        // Wrapped: the document has more lines than the text.
        const qsizetype documentLines = extracted.split('\n', Qt::SkipEmptyParts).size();
        // The 121-line text has 120 line breaks, so more than 121 non-empty lines must come out. A
        // text with no line break must come out on two or more.
        QVERIFY2(documentLines > text.count('\n') + 1, qPrintable(extracted));

        QProcess pdffonts;
        pdffonts.start("pdffonts", {path});
        QVERIFY(pdffonts.waitForFinished());
        // name, type, encoding, then the columns emb, sub, uni, object, generation.
        const QStringList rows =
            QString::fromUtf8(pdffonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!rows.isEmpty());
        for (const QString& row : rows) {
            const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
            // The emb column is counted from the end because the name and type columns can contain
            // blanks, as a type such as "CID TrueType" does.
            QVERIFY2(columns.size() >= 5 && columns[columns.size() - 5] == "yes", qPrintable(row));
        }
    }

    void neverReplacesADocumentOfTheSameName() {
        const QDateTime now = QDateTime::currentDateTime();
        QDir().mkpath(ProducedDocuments::appFolder());
        for (int second = 0; second < 3; ++second) {
            // Three documents already hold the names for now, one second later and two seconds
            // later, so a conversion landing in that span meets a name that is taken.
            QFile old(QDir(ProducedDocuments::appFolder()).filePath(fileName("Text PDF", ".pdf", now.addSecs(second))));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
        EditTextVC* screen = openScreen();
        QVERIFY(screen);
        convert(screen, "Newer");
        const QStringList names = ProducedDocuments::documents();
        // The four documents are the three earlier files plus the new one.
        QCOMPARE(names.size(), 4);
        for (const QString& name : names) {
            QFile file(QDir(ProducedDocuments::appFolder()).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Only a name with " (2)" may hold new content, and every other file must still read
            // "earlier".
            if (!name.contains(" (2)")) QCOMPARE(file.readAll(), QByteArray("earlier"));
        }
    }

    void failedWriteKeepsTheScreen() {
        // With the app folder blocked the save fails, and the screen must stay.
        QVERIFY(ProducedDocuments::blockAppFolder());

        EditTextVC* screen = openScreen();
        QVERIFY(screen);
        bool succeeded = false;
        screen->onSuccess = [&succeeded] { succeeded = true; };
        convert(screen, "Kept");
        // The message, then the system's reason.
        const QStringList toasts = Toast::visibleTexts().filter(QRegularExpression(
            QString::fromUtf8("^Something went wrong\\. Please try again\\.\n"
                              "The file \u201CText PDF .*\\.pdf\u201D couldn\u2019t be saved: .+\\.$")));
        // Exactly one toast must hold the message, the file name in curly quotes and a non-empty
        // reason.
        QVERIFY2(toasts.size() == 1, qPrintable(Toast::visibleTexts().join(" | ")));
        // The wait covers the next turn of the event loop, when a successful conversion would pop
        // the screen.
        QTest::qWait(50);
        QCOMPARE(tools_->topViewController(), screen);
        // The typed text is kept for another try.
        QCOMPARE(screen->textView->text(), QStringLiteral("Kept"));
        QVERIFY(!succeeded);
        ProducedDocuments::clear();
    }
};

TAVRICK_TEST_MAIN(TextToPDFTest)
#include "test_text_to_pdf.moc"
