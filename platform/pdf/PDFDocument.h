#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/foundation/AtomicFileWriter.h"
#include "platform/pdf/PDFError.h"
#include "platform/pdf/PDFPage.h"

struct PDFStorage;

// Options of a protected write. The file is encrypted with AES-256; passwords are taken as
// UTF-8, at most maximumPasswordBytes bytes of it. An empty owner password means "the same as
// the user password", so that an empty password never opens the file with full rights. With
// both passwords empty the file is written without any encryption.
struct PDFWriteOptions {
    // The longest password AES-256 encryption takes, in bytes of UTF-8.
    static constexpr int maximumPasswordBytes = 127;

    QString userPassword;
    QString ownerPassword;
};

// The document information entries (the Info dictionary).
enum class PDFDocumentAttribute { title, author, subject, creator, producer, keywords };

class PDFFileSource;

// What a thread of its own needs to draw a document's pages as they are now, with a PDFRenderer
// made there: the document's file (read on demand, see PDFFileSource.h) or its bytes, and the
// password that opened them.
struct PDFDrawingSource {
    QByteArray bytes;
    QString password;
    std::shared_ptr<const PDFFileSource> file;  // when set, drawn from instead of bytes
    // The index of a page that needs more memory to draw than one file may (the checking helper
    // ran out drawing it); it is left blank. -1: none.
    int pageNotToDraw = -1;
};

// A PDF document: structure over qpdf, drawing over QtPdf. Shared by std::shared_ptr.
//
// Threads: a document and its pages are used by one thread at a time; nothing inside is
// locked. A document may be made on a worker thread and handed to another thread as a whole.
// Drawing uses a QtPdf document that is built on first use in the drawing thread and rebuilt
// when another thread draws; QtPdf itself serialises its pdfium calls.
class PDFDocument {
public:
    // A new document without pages.
    PDFDocument();
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    // nullptr for anything that is no readable PDF: a missing file, a folder, a non-file URL,
    // bytes without a PDF header, a file damaged beyond repair, a page tree too deep or not a
    // tree, and a file that cannot be opened within the open budget (PDFOpenBudget.h). Never
    // throws. A file that needs a user password opens locked (isLocked(), no pages) until
    // unlockWithPassword succeeds; a file with only an owner password opens unlocked.
    // The first open of a file version (or of the same bytes) runs the helper process first and
    // blocks for up to the time limit; later opens, and files probePDFFile already read, do not.
    // A file is read on demand through its descriptor, neither mapped nor held in memory; once
    // another program cuts or rewrites it in place, its pages no longer draw and nothing made
    // from it is written (PDFFileSource.h). What is parsed is the version that was checked.
    static std::shared_ptr<PDFDocument> fromURL(const QUrl& fileUrl);
    static std::shared_ptr<PDFDocument> fromPath(const QString& path);
    static std::shared_ptr<PDFDocument> fromData(const QByteArray& data);
    // The same, filling in why when the result is nullptr.
    static std::shared_ptr<PDFDocument> fromURL(const QUrl& fileUrl, PDFError& error);
    static std::shared_ptr<PDFDocument> fromPath(const QString& path, PDFError& error);
    static std::shared_ptr<PDFDocument> fromData(const QByteArray& data, PDFError& error);

    // For the checking helper (nullptr elsewhere: the app opens nothing unchecked): the file read
    // only as far as a document list needs, at a cost that does not grow with its pages (see
    // PDFFileSummary::Reading::counted). The document holds the first page alone, to be drawn;
    // declaredPageCount is the count its page tree declares. nullptr when the file is doubtful
    // for such a reading (a repair, a missing or absurd count, a password): fromPath tells then.
    static std::shared_ptr<PDFDocument> firstPageOf(const QString& path, int& declaredPageCount);
    // The file the document was opened from; empty for documents from data and new ones.
    QUrl documentURL() const;

    // 0 while locked.
    int pageCount() const;
    // nullptr out of range. Each call gives a new handle to the same page.
    std::shared_ptr<PDFPage> pageAtIndex(int index) const;
    // -1 when the page is not a page of this document.
    int indexForPage(const PDFPage& page) const;

    // Inserts a copy of the page before index `atIndex` (0...pageCount()); out of range or
    // locked: nothing. A page of another document (or one made from an image) is copied
    // losslessly with its content, resources, fonts and annotations; that document's data is
    // kept alive as long as this one. A page of this document is inserted as a duplicate.
    void insertPage(const PDFPage& page, int atIndex);
    // Out of range: nothing.
    void removePageAtIndex(int index);
    // Out of range: nothing.
    void exchangePageAtIndex(int index, int otherIndex);

    // The document's bytes: the bytes it was opened from while nothing changed, otherwise a
    // new serialisation that keeps the source's encryption. Empty on failure (lastError says
    // why), also when a file it reads from was changed by another program since it was opened,
    // or the serialisation does not open with the document's page count. Holds the whole
    // output in memory: to make a file, use writeToURL.
    QByteArray dataRepresentation() const;
    // What a drawing helper opens (see PDFDrawingSource, PDFPageDrawer.h): the file or bytes it
    // was opened from while nothing changed (the helper repairs them as this document was), else
    // a new serialisation. Empty bytes while locked.
    PDFDrawingSource drawingSource() const;
    // Streams dataRepresentation() into a local file as it is made (never the whole output in
    // memory), replacing the file atomically: it appears complete or the old one stays
    // (AtomicFileWriter). Before the file takes its name it must open with the pages the
    // document's edits should give (an edit that failed fails the write) and every file the
    // document reads from must be as it was opened; otherwise it is not kept. A write over the
    // document's own file (the URL it was opened from or last written to) replaces it only
    // while it is the version the document stands for: same file, bytes unchanged. It goes to
    // the file's new name when another program renamed it, and fails when the file was removed
    // or another file took its name. After it the document stands for the file written. False
    // on failure (lastError says why).
    bool writeToURL(const QUrl& fileUrl) const;
    // Writes this document over the file `original` stands for, with the checks of a write over
    // its own file; this document stands for the file written afterwards.
    bool writeOverFileOf(const PDFDocument& original) const;
    // The same with a new serialisation protected as the options say (see PDFWriteOptions). A
    // protected file is opened again with its passwords before it takes its name; one that does
    // not open, or shows other pages, is not kept and the write fails.
    bool writeToURL(const QUrl& fileUrl, const PDFWriteOptions& options) const;
    // The two writes above, throwing FileError (writeFailed) with the reason for the console.
    // A batch of files passes FileDurability::endOfBatch and calls syncFolderToDisk at its end.
    void saveToURL(const QUrl& fileUrl, FileDurability durability = FileDurability::immediate) const;
    void saveToURL(const QUrl& fileUrl, const PDFWriteOptions& options,
                   FileDurability durability = FileDurability::immediate) const;

    bool isEncrypted() const;
    bool isLocked() const;
    // True when the document is (now) unlocked. The password is tried as UTF-8 and, for older
    // encryption, in the legacy encodings. The unlocked document is checked under the open
    // budget first (the helper gets the password over a pipe); over budget is false too.
    bool unlockWithPassword(const QString& password);

    // The reason of the latest failure caught in this document or its pages (an open, a page
    // edit, a drawing, a write); none when nothing failed yet.
    PDFError lastError() const;

    // Empty when absent or locked. Setting an empty value removes the entry.
    QString attribute(PDFDocumentAttribute attribute) const;
    void setAttribute(PDFDocumentAttribute attribute, const QString& value);

private:
    friend class PDFPage;
    explicit PDFDocument(std::shared_ptr<PDFStorage> storage);
    static std::shared_ptr<PDFDocument> open(std::shared_ptr<PDFStorage> storage, PDFError& error);
    // The document's bytes (the original ones while nothing changed) to path; replaced is the
    // document's own file when path is its place. Throws FileError.
    void saveOriginalOrEdits(const QString& path, const std::shared_ptr<const PDFFileSource>& replaced,
                             FileDurability durability) const;
    // Every write: produce fills a new file for path (or for the place of replaced), check
    // vouches for it, and it takes its name only while replaced is still the file there.
    // Throws FileError.
    void write(const QString& path, const std::shared_ptr<const PDFFileSource>& replaced,
               const std::function<void(AtomicFileWriter&, const QString&)>& produce,
               const std::function<PDFError(const std::shared_ptr<const PDFFileSource>&)>& check,
               FileDurability durability) const;
    // Writes the bytes the document was opened from; throws FileError.
    void copyOriginalInto(AtomicFileWriter& file, const QString& path) const;

    std::shared_ptr<PDFStorage> storage_;
};
