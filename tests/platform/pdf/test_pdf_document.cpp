/*
 * Tests the PDF document layer end to end: opening from a path, a file URL or bytes, and refusing
 * anything that is no readable PDF; counting pages and finding them by index; copying pages
 * between documents with their annotations and link targets; editing pages in place; drawing;
 * atomic writes; AES-256 encryption and unlocking; and document attributes. Fixtures build each
 * PDF in memory, with QPdfWriter, by hand or through qpdf edits. Results are checked by reading
 * the written bytes back through QtPdf text extraction or through qpdf directly, not only through
 * the document's own accessors. All slots share one temporary directory, so the files written by
 * one row or slot stay there for later ones.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "HostilePDFs.h"
#include "PDFFixtures.h"
#include "platform/pdf/PDFDocument.h"
#include "support/TestMain.h"

using namespace PDFFixtures;

namespace {

// An open failure is ignored and the path is still returned, so a data row can create its file and
// name it in one expression.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Reads the texts back from the document's current bytes through QtPdf, so every page edit is
// checked by a second reader.
QStringList textsOf(const PDFDocument& document) {
    return pageTexts(document.dataRepresentation());
}

// On the first page: a link to a web address, a sticky note, and two links to the second page
// (a destination and a go-to action).
QByteArray annotated(const QByteArray& pdf) {
    return edited(pdf, [](QPDF& qpdf) {
        std::vector<QPDFObjectHandle> pages = qpdf.getAllPages();
        // The unparsed form of an indirect object is its reference text, so the link strings below
        // can point at the second page by object number.
        const std::string second = pages.at(1).unparse();
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        // The order matters: the later checks expect the subtypes Link, Text, Link, Link and index
        // the web link as 0 and the two page links as 2 and 3.
        for (const std::string& annotation :
             std::vector<std::string>{"<< /Subtype /Link /Rect [40 700 300 740] /A << /S /URI /URI (https://x.org/) >> "
                                      ">>",
                                      "<< /Subtype /Text /Rect [400 700 420 720] /Contents (Note) >>",
                                      "<< /Subtype /Link /Rect [40 600 300 640] /Dest [" + second + " /Fit] >>",
                                      "<< /Subtype /Link /Rect [40 500 300 540] /A << /S /GoTo /D [" + second +
                                          " /XYZ null null null] >> >>"})
            annots.appendItem(qpdf.makeIndirectObject(QPDFObjectHandle::parse(&qpdf, annotation)));
        // Replaces any annotations the first page already had, so the first page carries exactly
        // these four.
        pages.front().replaceKey("/Annots", annots);
    });
}

// Opens the bytes with the given password and reports the encryption revision that qpdf finds, or
// 0 when the file is not encrypted.
int encryptionRevision(const QByteArray& bytes, const std::string& password) {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("check", bytes.constData(), size_t(bytes.size()), password.c_str());
    int revision = 0;
    int permissions = 0;
    return qpdf.isEncrypted(revision, permissions) ? revision : 0;
}

}  // namespace

class PDFDocumentTest : public QObject {
    Q_OBJECT
private:
    // One directory for the whole test object: the rows that reuse a name such as counted.pdf or
    // locked.pdf overwrite the file an earlier row left.
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private Q_SLOTS:
    // The missing row's file is never created, and the folder row is a directory with a PDF's
    // name; the truncated row keeps only the first 120 bytes of a valid two-page file.
    void opensNothingThatIsNoReadablePDF_data() {
        QTest::addColumn<QString>("path");
        const QByteArray good = textPDF({"One", "Two"});
        QDir(dir_.path()).mkdir("folder.pdf");
        QTest::newRow("missing") << path("missing.pdf");
        QTest::newRow("folder") << path("folder.pdf");
        QTest::newRow("empty") << writeFile(path("empty.pdf"), {});
        QTest::newRow("text") << writeFile(path("text.pdf"), "Hello, this is no PDF.\n");
        QTest::newRow("image") << writeFile(path("image.pdf"), encoded(quadrants(8, 8), "PNG"));
        QTest::newRow("header only") << writeFile(path("header.pdf"), "%PDF-1.7\n%\xE2\xE3\n");
        QTest::newRow("truncated early") << writeFile(path("cut.pdf"), good.left(120));
        QTest::newRow("garbage after header")
            << writeFile(path("garbage.pdf"), "%PDF-1.4\n" + QByteArray(4000, '\x9C'));
    }
    // All three ways in must give null; the byte check is skipped whenever the path cannot be
    // opened for reading, as with the missing file.
    void opensNothingThatIsNoReadablePDF() {
        QFETCH(QString, path);
        QVERIFY(!PDFDocument::fromPath(path));
        QVERIFY(!PDFDocument::fromURL(QUrl::fromLocalFile(path)));
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) QVERIFY(!PDFDocument::fromData(file.readAll()));
    }

    // Only a file URL gives a document and becomes its URL; documents made from bytes or
    // default-constructed have an empty URL.
    void acceptsOnlyLocalFileURLs() {
        const QString file = writeFile(path("ok.pdf"), textPDF({"Fine"}));
        QVERIFY(!PDFDocument::fromURL(QUrl("https://example.org/ok.pdf")));
        auto document = PDFDocument::fromURL(QUrl::fromLocalFile(file));
        QVERIFY(document);
        QCOMPARE(document->documentURL(), QUrl::fromLocalFile(file));
        QVERIFY(PDFDocument::fromData(textPDF({"Fine"}))->documentURL().isEmpty());
        QVERIFY(std::make_shared<PDFDocument>()->documentURL().isEmpty());
    }

    void countsPages_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        const QByteArray three = textPDF({"A", "B", "C"});
        QTest::newRow("one") << textPDF({"Only"}) << 1;
        QTest::newRow("three") << three << 3;
        // The catalog is object 1, which rawPDF's trailer names as the root, and the empty page
        // tree is object 2.
        QTest::newRow("no pages") << rawPDF(
                                         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"})
                                  << 0;
        // Without its cross-reference table and trailer the file is rebuilt by scanning.
        QTest::newRow("xref cut off") << three.left(three.lastIndexOf("xref")) << 3;
    }
    // Both neighbours of the valid range, -1 and count, must give null; every valid index must map
    // back to itself, and the first page must draw something.
    void countsPages() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        auto document = PDFDocument::fromData(bytes);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), count);
        QVERIFY(!document->pageAtIndex(-1));
        QVERIFY(!document->pageAtIndex(count));
        for (int i = 0; i < count; ++i) QCOMPARE(document->indexForPage(*document->pageAtIndex(i)), i);
        if (count > 0) QVERIFY(!isBlank(document->pageAtIndex(0)->thumbnailOfSize({60, 80}, PDFDisplayBox::cropBox)));
    }

    // An unedited document hands out exactly the bytes it was made from, byte for byte, not a
    // rewrite.
    void unchangedDocumentGivesItsOwnBytes() {
        const QByteArray bytes = textPDF({"Same"});
        QCOMPARE(PDFDocument::fromData(bytes)->dataRepresentation(), bytes);
    }

    void copiesPagesFromOtherDocumentsLosslessly() {
        auto merged = std::make_shared<PDFDocument>();
        {
            // The sources go away before the result is written: it must keep their data.
            auto first = PDFDocument::fromData(annotated(textPDF({"Alpha", "Beta"})));
            auto second = PDFDocument::fromData(textPDF({"Gamma"}));
            // Each page is appended at the current end, so the merged order is Alpha, Beta, Gamma.
            for (const auto& source : {first, second})
                for (int i = 0; i < source->pageCount(); ++i)
                    merged->insertPage(*source->pageAtIndex(i), merged->pageCount());
        }
        QCOMPARE(merged->pageCount(), 3);
        const QString file = path("merged.pdf");
        QVERIFY(merged->writeToURL(QUrl::fromLocalFile(file)));

        auto reopened = PDFDocument::fromPath(file);
        QVERIFY(reopened);
        QCOMPARE(pageTexts(reopened->dataRepresentation()), (QStringList{"Alpha", "Beta", "Gamma"}));
        // The first page keeps all four annotations in their order; the second page gets none.
        QCOMPARE(reopened->pageAtIndex(0)->annotationSubtypes(), (QStringList{"Link", "Text", "Link", "Link"}));
        QVERIFY(reopened->pageAtIndex(1)->annotationSubtypes().isEmpty());
        QPDF check;
        check.processFile(file.toLocal8Bit().constData());
        const auto pages = check.getAllPages();
        // Text survives only with its font program and encoding; check that the font came along.
        for (QPDFObjectHandle page : pages) QVERIFY(page.getKey("/Resources").getKey("/Font").isDictionary());
        // The links to the second page lead to its copy, although it was copied after them.
        QPDFObjectHandle annots = QPDFObjectHandle(pages[0]).getKey("/Annots");
        QCOMPARE(annots.getArrayItem(0).getKey("/A").getKey("/URI").getUTF8Value(), std::string("https://x.org/"));
        // Comparing object number and generation proves that the destination points at the second
        // page as written in this file, not at some other copy.
        QCOMPARE(annots.getArrayItem(2).getKey("/Dest").getArrayItem(0).getObjGen(), pages[1].getObjGen());
        QCOMPARE(annots.getArrayItem(3).getKey("/A").getKey("/D").getArrayItem(0).getObjGen(), pages[1].getObjGen());
    }

    // Order trace: A B C, insert at 1 gives A X B C, insert at 0 gives X A X B C; the insert at 7
    // and at -1 are ignored, removing 2 gives X A B C, and again 5 and -1 are ignored.
    void insertsRemovesAndExchangesPagesInPlace() {
        auto document = PDFDocument::fromData(textPDF({"A", "B", "C"}));
        auto extra = PDFDocument::fromData(textPDF({"X"}));
        document->insertPage(*extra->pageAtIndex(0), 1);
        QCOMPARE(textsOf(*document), (QStringList{"A", "X", "B", "C"}));
        document->insertPage(*extra->pageAtIndex(0), 0);
        document->insertPage(*extra->pageAtIndex(0), 7);  // out of range
        document->insertPage(*extra->pageAtIndex(0), -1);
        QCOMPARE(textsOf(*document), (QStringList{"X", "A", "X", "B", "C"}));
        document->removePageAtIndex(2);
        document->removePageAtIndex(5);  // out of range
        document->removePageAtIndex(-1);
        QCOMPARE(textsOf(*document), (QStringList{"X", "A", "B", "C"}));
        // Exchanging 0 and 3 swaps the ends to give C A B X; exchanging 2 and 1 then gives C B A
        // X.
        document->exchangePageAtIndex(0, 3);
        QCOMPARE(textsOf(*document), (QStringList{"C", "A", "B", "X"}));
        document->exchangePageAtIndex(2, 1);
        QCOMPARE(textsOf(*document), (QStringList{"C", "B", "A", "X"}));
        // A page of the same document goes in again as a duplicate.
        document->insertPage(*document->pageAtIndex(0), document->pageCount());
        QCOMPARE(textsOf(*document), (QStringList{"C", "B", "A", "X", "C"}));
    }

    // A page tree whose counts disagree with its pages: the document has the pages it shows (qpdf
    // and pdfium alike), and deleting one leaves the others.
    void mendsPageCountsThatDisagreeWithThePages_data() {
        // Every row expects three pages whatever the page tree's counts claim.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("far too many") << HostilePDFs::wrongPageCount("/Count 100000");
        QTest::newRow("too few") << HostilePDFs::wrongPageCount("/Count 1");
        QTest::newRow("none") << HostilePDFs::wrongPageCount("");
        QTest::newRow("nested node") << HostilePDFs::wrongPageCount("/Count 100000", true);
    }
    void mendsPageCountsThatDisagreeWithThePages() {
        QFETCH(QByteArray, bytes);
        auto document = PDFDocument::fromPath(writeFile(path("counted.pdf"), bytes));
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 3);
        QCOMPARE(textsOf(*document).size(), 3);
        document->removePageAtIndex(1);
        QCOMPARE(document->pageCount(), 2);
        // Writes back over the file the document was opened from; on failure the document's own
        // error text is printed.
        QVERIFY2(document->writeToURL(QUrl::fromLocalFile(path("counted.pdf"))),
                 qPrintable(document->lastError().localizedDescription));
        const auto saved = PDFDocument::fromPath(path("counted.pdf"));
        QCOMPARE(saved->pageCount(), 2);
        QCOMPARE(textsOf(*saved).size(), 2);
    }

    // A page follows its document through edits: removing index 0 moves B to index 0, and removing
    // B too detaches it, so it has no document and index -1.
    void pagesKnowTheirDocument() {
        auto document = PDFDocument::fromData(textPDF({"A", "B"}));
        auto page = document->pageAtIndex(1);
        QCOMPARE(page->document(), document.get());
        // A page from another document is never found, and an empty document gives -1.
        QCOMPARE(std::make_shared<PDFDocument>()->indexForPage(*page), -1);
        document->removePageAtIndex(0);
        QCOMPARE(document->indexForPage(*page), 0);
        document->removePageAtIndex(0);
        QCOMPARE(page->document(), nullptr);
        QCOMPARE(document->indexForPage(*page), -1);
        // A removed page still draws, also once its document is gone.
        document.reset();
        QVERIFY(!isBlank(page->thumbnailOfSize({60, 80}, PDFDisplayBox::cropBox)));
    }

    // The two pages must draw differently; after the first is removed, index 0 must draw exactly
    // what the old second page drew, so no drawing stays tied to an index.
    void drawingFollowsChanges() {
        auto document = PDFDocument::fromData(textPDF({"First", "Second"}));
        const QImage second = document->pageAtIndex(1)->thumbnailOfSize({90, 120}, PDFDisplayBox::cropBox);
        QVERIFY(document->pageAtIndex(0)->thumbnailOfSize({90, 120}, PDFDisplayBox::cropBox) != second);
        document->removePageAtIndex(0);
        QCOMPARE(document->pageAtIndex(0)->thumbnailOfSize({90, 120}, PDFDisplayBox::cropBox), second);
    }

    // The worker is joined before the results are compared, so the two threads take turns and
    // never draw at once; the main thread draws again afterwards.
    void drawsOnAnyThreadThatOwnsItAtTheTime() {
        auto document = PDFDocument::fromData(textPDF({"Threads"}));
        QImage onMain = document->pageAtIndex(0)->thumbnailOfSize({60, 80}, PDFDisplayBox::cropBox);
        QImage onWorker;
        std::thread worker([&] {
            onWorker = document->pageAtIndex(0)->thumbnailOfSize({60, 80}, PDFDisplayBox::cropBox);
        });
        worker.join();
        QCOMPARE(onWorker, onMain);
        QCOMPARE(document->pageAtIndex(0)->thumbnailOfSize({60, 80}, PDFDisplayBox::cropBox), onMain);
    }

    // Three targets must fail: a folder that does not exist, a URL that is not a file, and the
    // directory itself.
    void writesAtomicallyAndReportsFailure() {
        auto document = PDFDocument::fromData(textPDF({"Keep"}));
        const QString target = writeFile(path("target.pdf"), "old content");
        QVERIFY(!document->writeToURL(QUrl::fromLocalFile(path("no/such/folder/x.pdf"))));
        QVERIFY(!document->writeToURL(QUrl("https://example.org/x.pdf")));
        QVERIFY(!document->writeToURL(QUrl::fromLocalFile(dir_.path())));
        QVERIFY(document->writeToURL(QUrl::fromLocalFile(target)));
        QCOMPARE(pageTexts(PDFDocument::fromPath(target)->dataRepresentation()), QStringList{"Keep"});
        // The prefix match shows that no temporary or leftover file with the target's name stays
        // beside the result.
        QCOMPARE(QDir(dir_.path()).entryList({"target.pdf*"}, QDir::Files), QStringList{"target.pdf"});
    }

    void locksWithAES256AndUnlocks_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("owner");
        QTest::newRow("same password") << "secret"
                                       << "secret";
        QTest::newRow("different owner") << "reader"
                                         << "author";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße-密码") << QString::fromUtf8("Grüße-密码");
        QTest::newRow("no owner password") << "only-user"
                                           << "";
    }
    // In the row with no owner password the owner check below is skipped.
    void locksWithAES256AndUnlocks() {
        QFETCH(QString, user);
        QFETCH(QString, owner);
        const QString file = path("locked.pdf");
        QVERIFY(
            PDFDocument::fromData(textPDF({"Private", "Pages"}))->writeToURL(QUrl::fromLocalFile(file), {user, owner}));

        auto locked = PDFDocument::fromPath(file);
        QVERIFY(locked);
        QVERIFY(locked->isEncrypted());
        QVERIFY(locked->isLocked());
        // A locked document shows no pages until it is unlocked.
        QCOMPARE(locked->pageCount(), 0);
        // Each row has a non-empty user password, so the empty one must fail.
        QVERIFY(!locked->unlockWithPassword(""));
        QVERIFY(!locked->unlockWithPassword("wrong"));
        QVERIFY(locked->unlockWithPassword(user));
        QVERIFY(!locked->isLocked());
        QCOMPARE(locked->pageCount(), 2);
        QVERIFY(!isBlank(locked->pageAtIndex(0)->thumbnailOfSize({60, 80}, PDFDisplayBox::cropBox)));
        if (!owner.isEmpty()) QVERIFY(PDFDocument::fromPath(file)->unlockWithPassword(owner));

        // Another reader agrees, and the encryption is AES-256 (revision 6).
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray data = bytes.readAll();
        QCOMPARE(pageTexts(data, user), (QStringList{"Private", "Pages"}));
        // qpdf, independent of QtPdf, must see revision 6.
        QCOMPARE(encryptionRevision(data, user.toStdString()), 6);
    }

    void writesEncryptionAsAsked() {
        const QString locked = path("source.pdf");
        QVERIFY(PDFDocument::fromData(textPDF({"Text"}))->writeToURL(QUrl::fromLocalFile(locked), {"pw", "pw"}));
        auto document = PDFDocument::fromPath(locked);
        QVERIFY(document->unlockWithPassword("pw"));
        // Duplicates the only page, so each file written below must have two pages.
        document->insertPage(*document->pageAtIndex(0), 1);

        // A plain write keeps the protection the file came with...
        QVERIFY(document->writeToURL(QUrl::fromLocalFile(path("kept.pdf"))));
        auto kept = PDFDocument::fromPath(path("kept.pdf"));
        QVERIFY(kept->isLocked());
        QVERIFY(kept->unlockWithPassword("pw"));
        QCOMPARE(kept->pageCount(), 2);
        // ...and empty passwords write it without any.
        QVERIFY(document->writeToURL(QUrl::fromLocalFile(path("open.pdf")), PDFWriteOptions{}));
        auto open = PDFDocument::fromPath(path("open.pdf"));
        QVERIFY(!open->isEncrypted());
        QCOMPARE(open->pageCount(), 2);
        // A locked document cannot be rewritten with new passwords.
        QVERIFY(!PDFDocument::fromPath(locked)->writeToURL(QUrl::fromLocalFile(path("x.pdf")), {"a", "a"}));
    }

    // With only an owner password the file opens encrypted yet unlocked; with a user password it
    // stays locked until that password is given.
    void opensFilesProtectedByOtherWriters_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("locked");
        QTest::newRow("owner password only") << ""
                                             << "owner" << false;
        QTest::newRow("user password") << "user"
                                       << "owner" << true;
        // Older encryption stores passwords in PDFDocEncoding, not UTF-8.
        QTest::newRow("Latin-1 user password") << QString::fromUtf8("café") << "owner" << true;
    }
    void opensFilesProtectedByOtherWriters() {
        QFETCH(QString, user);
        QFETCH(QString, owner);
        QFETCH(bool, locked);
        std::string userBytes;
        // Converts the user password to PDFDocEncoding bytes, so the non-ASCII row stores it in
        // the older encoding; the owner password is given as UTF-8 bytes.
        QUtil::utf8_to_pdf_doc(user.toStdString(), userBytes);
        const std::string ownerBytes = owner.toStdString();
        const QByteArray bytes = edited(
            textPDF({"Aged"}), [](QPDF&) {},
            [&](QPDFWriter& writer) {
                writer.setR4EncryptionParametersInsecure(userBytes.c_str(), ownerBytes.c_str(), true, true, true, true,
                                                         true, true, qpdf_r3p_full, true, true);
            });
        auto document = PDFDocument::fromData(bytes);
        QVERIFY(document);
        QVERIFY(document->isEncrypted());
        QCOMPARE(document->isLocked(), locked);
        if (locked) QVERIFY(document->unlockWithPassword(user));
        QCOMPARE(document->pageCount(), 1);
        QVERIFY(!isBlank(document->pageAtIndex(0)->thumbnailOfSize({60, 80}, PDFDisplayBox::cropBox)));
    }

    // A default document starts with an empty title.
    void keepsDocumentAttributes() {
        auto document = std::make_shared<PDFDocument>();
        QVERIFY(document->attribute(PDFDocumentAttribute::title).isEmpty());
        // Inserts a page taken from a temporary source document, so the document has content to
        // write.
        document->insertPage(*PDFDocument::fromData(textPDF({"Page"}))->pageAtIndex(0), 0);
        document->setAttribute(PDFDocumentAttribute::title, QString::fromUtf8("Überschrift"));
        document->setAttribute(PDFDocumentAttribute::author, "Tavrick");
        document->setAttribute(PDFDocumentAttribute::creator, "Tavrick");
        document->setAttribute(PDFDocumentAttribute::subject, "gone soon");
        // Setting the subject to an empty string must leave it empty after the round trip.
        document->setAttribute(PDFDocumentAttribute::subject, "");
        // Reopening from the written bytes shows that the attributes are stored in the PDF, not
        // only held in memory.
        auto reopened = PDFDocument::fromData(document->dataRepresentation());
        QCOMPARE(reopened->attribute(PDFDocumentAttribute::title), QString::fromUtf8("Überschrift"));
        QCOMPARE(reopened->attribute(PDFDocumentAttribute::author), QString("Tavrick"));
        QCOMPARE(reopened->attribute(PDFDocumentAttribute::creator), QString("Tavrick"));
        QVERIFY(reopened->attribute(PDFDocumentAttribute::subject).isEmpty());
    }
};

TAVRICK_TEST_MAIN(PDFDocumentTest)
#include "test_pdf_document.moc"
