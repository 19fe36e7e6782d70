/*
 * Tests the "Unlock PDF" flow from tapping the tool and picking a file through the password prompt
 * to the unprotected copy in the app folder, plus the save step `ConvertionsVC::unlockAndSave`
 * called directly. Protected fixtures are written once in `initTestCase`, and `init` empties the
 * app folder and the Documents copy before each test. `pickForUnlock` drives the UI up to the
 * prompt, and each test then answers it and checks the toast, the selected tab and which files
 * exist afterwards. The direct calls cover odd names, read and write failures, a file of over 420
 * MiB and a document without pages.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "../documents/DocumentFixtures.h"
#include "ConversionsFixture.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UITextField.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

namespace {

// The user password of the locked fixture; its non-ASCII characters check that the password is
// matched as UTF-8 and not byte by byte.
const QString kRight = QStringLiteral("s\u00e9cr\u00eat \u20ac42");  // non-ASCII: taken as UTF-8
const QString kOwner = QStringLiteral("owner-only");
const QString kName = QStringLiteral("Statement.pdf");

QString appFolder() {
    // The folder where unlocked documents land, cleaned so it compares equal to paths built with
    // QDir.
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}
QString documentsCopy(const QString& name = kName) {
    // The copy the picker leaves in the Documents directory; most tests check whether it is kept
    // or removed.
    return urlPath(appendingPathComponent(FileManager::defaultManager().documentDirectoryURL(), name));
}

// A three-page PDF with pages of different sizes and a title, protected as asked.
void writeProtectedPdf(const QString& path, const PDFWriteOptions& protection) {
    // A temporary unprotected file, because protection is only applied when the document is
    // written again through PDFDocument.
    const QString plain = path + ".plain";
    {
        QPdfWriter writer(plain);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF());
        // The first page is sized before the painter exists, since the painter begins the first
        // page; the loop then sizes 300 x 400 and 400 x 500 before each new page.
        writer.setPageSize(QPageSize(QSizeF(200, 300), QPageSize::Point));
        QPainter painter(&writer);
        for (int side : {200, 300, 400}) {
            if (side != 200) {
                writer.setPageSize(QPageSize(QSizeF(side, side + 100), QPageSize::Point));
                writer.newPage();
            }
            // Each page gets its side length as text so it has content to draw.
            painter.drawText(10, 20, QString::number(side));
        }
    }
    auto document = PDFDocument::fromPath(plain);
    document->setAttribute(PDFDocumentAttribute::title, QStringLiteral("Quarterly"));
    // The title is set on the reopened document so the test can check that unlocking keeps
    // metadata as well as pages.
    QVERIFY(document->writeToURL(fileURLWithPath(path), protection));
    QFile::remove(plain);
}

// Gives the same block of bytes as every stream's data, so a large file costs no memory to make.
class RepeatedBlock : public QPDFObjectHandle::StreamDataProvider {
public:
    // The block is moved in, so the 10 MiB buffer exists only once however many streams share the
    // provider.
    explicit RepeatedBlock(std::string block) : block_(std::move(block)) {}
    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override {
        pipeline->writeString(block_);
        // Each stream's data is the whole block in one write, and the pipeline is finished after
        // it, as qpdf requires of a provider.
        pipeline->finish();
    }

private:
    std::string block_;
};

// A one-page document locked with AES-256 whose size is mostly `blocks` streams of 10 MB of
// random bytes that no page draws (nothing to compress, and every byte encrypted).
void writeLargeLockedPdf(const QString& path, int blocks, const QString& password) {
    QPDF qpdf;
    qpdf.emptyPDF();
    // 10 << 20 is 10 MiB, so 42 blocks give 420 MiB of stream data.
    std::string random(10 << 20, '\0');
    // A fixed seed, so every run writes the same bytes.
    QRandomGenerator generator(19);
    // fillRange counts 32-bit words, so the byte size is divided by 4: 10 MiB gives 2,621,440
    // words.
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), qsizetype(random.size() / sizeof(quint32)));
    // One shared provider serves every stream, so memory use stays at a single block while qpdf
    // writes each stream from it.
    auto provider = std::make_shared<RepeatedBlock>(std::move(random));
    QPDFObjectHandle filling = QPDFObjectHandle::newArray();
    for (int block = 0; block < blocks; ++block) {
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&qpdf);
        // Null filter and decode parameters mark the data as raw, so the writer neither decodes
        // nor re-encodes it.
        stream.replaceStreamData(provider, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        filling.appendItem(stream);
    }
    QPDFObjectHandle page = qpdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 300] /Resources << >> /Contents null >>"));
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&qpdf, "0 0 m 200 300 l S"));
    page.replaceKey("/PieceInfo", QPDFObjectHandle::parse("<< /Tavrick << /Private null >> >>"));
    // The stream array hangs off the page's /PieceInfo private data, so the streams are reachable
    // and written out but never referenced by the content stream.
    page.getKey("/PieceInfo").getKey("/Tavrick").replaceKey("/Private", filling);
    qpdf.addPage(page, false);
    QPDFWriter writer(qpdf, QFile::encodeName(path).constData());
    // Compression is off so the file really holds all 420 MiB; the size checks in the large-file
    // test depend on this.
    writer.setCompressStreams(false);
    const std::string user = password.toStdString();
    // R6 (AES-256) with the given user password and a separate owner password, with full
    // permissions, so only the user password stands between the file and its pages.
    writer.setR6EncryptionParameters(user.c_str(), "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
}

QList<QSizeF> mediaBoxes(const PDFDocument& document) {
    QList<QSizeF> sizes;
    for (int i = 0; i < document.pageCount(); ++i) {
        // The media box sizes, in page order, which the unlock test compares against the source to
        // show that each page keeps its own size.
        sizes.append(document.pageAtIndex(i)->boundsForBox(PDFDisplayBox::mediaBox).size());
    }
    return sizes;
}

// A store whose folder cannot take files.
class UnwritableStore : public LocalFileManager {
public:
    // A path under /proc, where no file can be created, so writing the unlocked copy fails.
    QUrl rootFolderURL() const override { return fileURLWithPath("/proc/tavrick-unwritable", true); }
};

}  // namespace

class UnlockTest : public QObject {
    Q_OBJECT

    QTemporaryDir picks_;
    QString locked_, ownerOnly_, plain_, notPdf_;

    // Taps "Unlock PDF" and picks path; gives the password prompt when one comes up, nullptr when
    // the flow answers with a toast instead.
    static UIAlertController* pickForUnlock(ToolsTab& tools, const QString& path) {
        // Taken before picking, so the wait below can tell a new toast from one already shown.
        const QStringList toastsBefore = Toast::visibleTexts();
        // Returns nullptr when the tap finds nothing to press, and also when no picker appears.
        if (!tools.tap(2, 1)) return nullptr;
        UIDocumentPickerViewController* picker = tools.picker();
        if (!picker) return nullptr;
        picker->pickDocumentsAtURLs({fileURLWithPath(path)});
        const auto presented = [&] { return qobject_cast<UIAlertController*>(tools.grid->presentedViewController()); };
        // Waits up to 10 s for either the prompt or a change in toasts; the result is not checked
        // here because the caller checks the returned pointer.
        [[maybe_unused]] const bool answered =
            QTest::qWaitFor([&] { return presented() != nullptr || Toast::visibleTexts() != toastsBefore; }, 10000);
        return presented();
    }

private Q_SLOTS:
    void initTestCase() {
        View::setAnimationsEnabled(false);
        locked_ = picks_.filePath(kName);
        // Needs the user password kRight to open; the owner password differs.
        writeProtectedPdf(locked_, {kRight, QStringLiteral("owner")});
        ownerOnly_ = picks_.filePath("OwnerOnly.pdf");
        // An empty user password with only an owner password, so the file opens without a prompt
        // and counts as not locked.
        writeProtectedPdf(ownerOnly_, {QString(), kOwner});
        plain_ = picks_.filePath("Plain.pdf");
        writeProtectedPdf(plain_, {});
        notPdf_ = picks_.filePath("Notes.pdf");
        // Starts with a PDF header but holds no document, so it opens as nothing to unlock.
        Fixtures::writeBytes(notPdf_, "%PDF-1.7 and then just some text");
    }

    void init() {
        // Each test starts with an empty app folder and no Documents copy, so existence checks
        // reflect only that test.
        QDir(appFolder()).removeRecursively();
        QFile::remove(documentsCopy());
    }

    void theRightPasswordWritesTheSameDocumentUnprotected() {
        ToolsTab tools;
        ConsoleCapture console;
        UIAlertController* alert = pickForUnlock(tools, locked_);
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("Enter password"));
        QCOMPARE(alert->message(), QString());
        QCOMPARE(alert->textFields().size(), 1);
        UITextField* field = alert->textFields().first();
        QCOMPARE(field->placeholder(), QStringLiteral("Password"));
        QVERIFY(field->isSecureTextEntry());
        field->insert(kRight);
        QVERIFY(alert->tapActionWithTitle("Unlock"));

        // Success toast, no overlay left on the grid and a switch to tab 2; failure cases stay on
        // tab 0.
        QTRY_COMPARE(Toast::visibleTexts(), QStringList{"Unlock PDF successfully"});
        QVERIFY(!ProgressOverlay::isShownOn(tools.grid->view()));
        QCOMPARE(tools.tabs()->selectedIndex(), 2);
        // After a successful unlock the picked copy in Documents is removed.
        QVERIFY(!QFile::exists(documentsCopy()));
        const auto unlocked = PDFDocument::fromPath(QDir(appFolder()).filePath(kName));
        QVERIFY(unlocked);
        QVERIFY(!unlocked->isEncrypted());
        QVERIFY(!unlocked->isLocked());
        auto source = PDFDocument::fromPath(locked_);
        QVERIFY(source->unlockWithPassword(kRight));
        // The source is unlocked in memory to read its boxes; the output must match page for page:
        // 200 x 300, 300 x 400, 400 x 500.
        QCOMPARE(mediaBoxes(*unlocked), mediaBoxes(*source));
        QCOMPARE(unlocked->pageCount(), 3);
        QCOMPARE(unlocked->attribute(PDFDocumentAttribute::title), QStringLiteral("Quarterly"));
        // The password must not appear in any console line written during the flow.
        for (const QString& line : console.lines()) QVERIFY(!line.contains(kRight));
    }

    void aWrongPasswordWritesNothing_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong") << "guess";
        QTest::newRow("empty") << "";
        // The UTF-8 bytes of the right password read as Latin-1 characters give a different
        // string, which must be refused like any wrong one.
        QTest::newRow("right one in Latin-1 bytes") << QString::fromLatin1(kRight.toUtf8());
    }
    void aWrongPasswordWritesNothing() {
        QFETCH(QString, password);
        ToolsTab tools;
        UIAlertController* alert = pickForUnlock(tools, locked_);
        QVERIFY(alert);
        alert->textFields().first()->setText(password);
        QVERIFY(alert->tapActionWithTitle("Unlock"));
        QTRY_COMPARE(Toast::visibleTexts(), QStringList{"Password is wrong"});
        // On a wrong password the tab stays 0, the Documents copy goes and nothing is written to
        // the app folder.
        QCOMPARE(tools.tabs()->selectedIndex(), 0);
        QVERIFY(!QFile::exists(documentsCopy()));
        QVERIFY(Fixtures::namesIn(appFolder()).isEmpty());
    }

    void aFileThatNeedsNoPasswordIsNotLocked_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("plain") << "plain";
        QTest::newRow("owner password only") << "owner";
        QTest::newRow("not a PDF") << "text";
    }
    void aFileThatNeedsNoPasswordIsNotLocked() {
        QFETCH(QString, which);
        // Maps each row to its fixture: "plain", "owner" or the fake PDF.
        const QString path = which == "plain" ? plain_ : which == "owner" ? ownerOnly_ : notPdf_;
        ToolsTab tools;
        // No prompt comes up for any of these files, so the helper returns nullptr after the
        // toast.
        QVERIFY(!pickForUnlock(tools, path));
        QTRY_COMPARE(Toast::visibleTexts(), QStringList{"File is not locked"});
        QVERIFY(QFile::exists(documentsCopy(QFileInfo(path).fileName())));  // the copy stays
        QVERIFY(Fixtures::namesIn(appFolder()).isEmpty());
    }

    // The focus is in the password field; Enter is Unlock, Escape is Cancel (the copy goes).
    void thePromptAnswersTheKeyboard() {
        ToolsTab tools;
        UIAlertController* alert = pickForUnlock(tools, locked_);
        QVERIFY(alert);
        QWidget* window = tools.grid->view()->window();
        // The prompt puts keyboard focus straight into its only text field.
        QCOMPARE(window->focusWidget(), alert->textFields().first());
        alert->textFields().first()->insert(kRight);
        // Return on the window acts as the Unlock action.
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        QTRY_COMPARE(Toast::visibleTexts(), QStringList{"Unlock PDF successfully"});
        QVERIFY(QFile::exists(QDir(appFolder()).filePath(kName)));
        // The focus follows to the documents screen, not to a tab button.
        QCOMPARE(tools.tabs()->selectedIndex(), 2);
        QVERIFY(window->focusWidget());
        QVERIFY(tools.tabs()->selectedViewController()->view()->isAncestorOf(window->focusWidget()));

        // A second round on the same tab checks Escape, which acts as Cancel.
        alert = pickForUnlock(tools, locked_);
        QVERIFY(alert);
        QVERIFY(QFile::exists(documentsCopy()));
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!QFile::exists(documentsCopy()));
        QVERIFY(!tools.grid->presentedViewController());
    }

    void cancelRemovesTheCopy() {
        ToolsTab tools;
        UIAlertController* alert = pickForUnlock(tools, locked_);
        QVERIFY(alert);
        QVERIFY(QFile::exists(documentsCopy()));
        QVERIFY(alert->tapActionWithTitle("Cancel"));
        QTRY_VERIFY(!QFile::exists(documentsCopy()));
        // Cancel shows no "Password is wrong" toast.
        QVERIFY(Toast::visibleTexts().isEmpty() || !Toast::visibleTexts().contains("Password is wrong"));
        QVERIFY(Fixtures::namesIn(appFolder()).isEmpty());
    }

    void aDocumentOfTheSameNameIsKept() {
        QDir().mkpath(appFolder());
        const QString existing = QDir(appFolder()).filePath(kName);
        // A file already holding the output name, whose bytes must survive.
        Fixtures::writeBytes(existing, "earlier document");
        ToolsTab tools;
        UIAlertController* alert = pickForUnlock(tools, locked_);
        QVERIFY(alert);
        alert->textFields().first()->setText(kRight);
        QVERIFY(alert->tapActionWithTitle("Unlock"));
        QTRY_COMPARE(Toast::visibleTexts(), QStringList{"Unlock PDF successfully"});
        QCOMPARE(Fixtures::readBytes(existing), QByteArray("earlier document"));
        // The unlocked copy takes the next free name, with " (2)" before the extension.
        const auto unlocked = PDFDocument::fromPath(QDir(appFolder()).filePath("Statement (2).pdf"));
        QVERIFY(unlocked && !unlocked->isEncrypted());
    }

    // A hidden name would keep the unlocked document out of every list.
    void aHiddenNameBecomesAVisibleOne_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("namePrefix");
        QTest::newRow("leading dot") << ".Statement.pdf"
                                     << "Statement.pdf";
        QTest::newRow("only an extension") << ".pdf"
                                           << "PDF ";
    }
    void aHiddenNameBecomesAVisibleOne() {
        QFETCH(QString, picked);
        QFETCH(QString, namePrefix);
        // Clears any copy left by an earlier row, since QFile::copy does not overwrite.
        QFile::remove(documentsCopy(picked));
        QVERIFY(QFile::copy(locked_, documentsCopy(picked)));
        QVERIFY(ConvertionsVC::unlockAndSave(fileURLWithPath(documentsCopy(picked)), kRight, LocalFileManager()));
        // Hidden files are listed too, so a hidden output would still be counted and its name
        // checked.
        const QStringList written = QDir(appFolder()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(written.size(), 1);
        QVERIFY2(written.first().startsWith(namePrefix), qPrintable(written.first()));
    }

    void failuresToReadOrWriteAreReportedAndDropTheCopy() {
        ConsoleCapture console;
        QVERIFY(
            !ConvertionsVC::unlockAndSave(fileURLWithPath(documentsCopy("Missing.pdf")), kRight, LocalFileManager()));
        QFile::copy(locked_, documentsCopy());
        // The store whose folder cannot take files fails the save; the Documents copy must still
        // be removed.
        QVERIFY(!ConvertionsVC::unlockAndSave(fileURLWithPath(documentsCopy()), kRight, UnwritableStore()));
        QVERIFY(!QFile::exists(documentsCopy()));
        // Exactly one console line per failure, in order, each naming the file.
        QCOMPARE(console.lines(), (QStringList{"The file \u201cMissing.pdf\u201d couldn\u2019t be opened.",
                                               "The file \u201cStatement.pdf\u201d couldn\u2019t be saved."}));
    }

    // Larger than a helper's share of memory: it checks the bytes in shared memory, never a copy.
    void aLargeLockedDocumentUnlocks() {
        writeLargeLockedPdf(documentsCopy(), 42, kRight);
        // `<<` binds tighter than `>`, so this reads size > 420 MiB.
        QVERIFY(QFileInfo(documentsCopy()).size() > 420 << 20);
        const bool unlocked =
            ConvertionsVC::unlockAndSave(fileURLWithPath(documentsCopy()), kRight, LocalFileManager());
        const QString output = QDir(appFolder()).filePath(kName);
        const auto document = PDFDocument::fromPath(output);
        const qint64 outputSize = QFileInfo(output).size();
        // The large files are removed before any QVERIFY, because a failing check returns early
        // and would leave them behind.
        QFile::remove(documentsCopy());
        QFile::remove(output);
        QVERIFY(unlocked);
        QVERIFY(document && !document->isEncrypted());
        QCOMPARE(document->pageCount(), 1);
        // The output is also over 420 MiB, so the stream data was carried over, not dropped.
        QVERIFY(outputSize > 420 << 20);
    }

    void aProtectedDocumentWithoutPagesIsWrittenWithoutPages() {
        PDFDocument empty;
        // A document with zero pages, protected with kRight as user password and no owner
        // password.
        QVERIFY(empty.writeToURL(fileURLWithPath(documentsCopy("Empty.pdf")), {kRight, QString()}));
        QVERIFY(ConvertionsVC::unlockAndSave(fileURLWithPath(documentsCopy("Empty.pdf")), kRight, LocalFileManager()));
        const auto unlocked = PDFDocument::fromPath(QDir(appFolder()).filePath("Empty.pdf"));
        QVERIFY(unlocked && !unlocked->isEncrypted());
        QCOMPARE(unlocked->pageCount(), 0);
    }

    void aGoneGridIgnoresTheAnswer() {
        auto tools = std::make_unique<ToolsTab>();
        UIAlertController* alert = pickForUnlock(*tools, locked_);
        QVERIFY(alert);
        alert->textFields().first()->setText(kRight);
        QVERIFY(alert->tapActionWithTitle("Unlock"));
        // The window and grid are destroyed while the unlock is still running.
        tools.reset();  // the window and the grid go while the worker runs
        QTest::qWait(300);
        // Once the worker ends, its answer must not show a toast on the destroyed grid.
        QVERIFY(Toast::visibleTexts().isEmpty());
    }
};

TAVRICK_TEST_MAIN(UnlockTest)
#include "test_unlock.moc"
