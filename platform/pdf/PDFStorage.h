#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <vector>

#include "platform/pdf/PDFCopiedForms.h"
#include "platform/pdf/PDFCopiedLinks.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFError.h"
#include "platform/pdf/PDFFileSource.h"
#include "platform/pdf/PDFOutputCheck.h"
#include "platform/pdf/PDFRenderer.h"

class PDFDocument;

// The data behind one document and the pages handed out from it: the qpdf structure, the file or
// bytes it reads from, the documents whose pages were copied in (qpdf copies their stream data only
// when writing, so they must live as long as this), and the cached renderer. Internal to the
// PDF layer.
struct PDFStorage {
    enum class OpenResult { opened, needsPassword, unreadable };
    enum class Protection { keepSource, none, encrypt };

    // A storage over `bytes`, not yet parsed.
    explicit PDFStorage(QByteArray bytes = {});
    // A storage over a file read on demand, not yet parsed.
    explicit PDFStorage(std::shared_ptr<const PDFFileSource> file);

    // A storage holding a new document without pages.
    static std::shared_ptr<PDFStorage> makeEmpty();

    // Parses the file or bytes with the password (as given: the caller chooses the encoding),
    // with or without a header as qpdf reads them (notAPDF when nothing parses and there is no
    // header). A page tree that is too deep or not a tree (hasWalkablePageTree) makes them unreadable, with
    // the reason in lastError. A page whose object is missing or is no dictionary becomes an
    // empty page of the size its page tree gives it, so that every tool keeps it the same way,
    // and page counts that disagree with the pages found are set to agree. Never throws.
    OpenResult load(const std::string& password);

    // The reading of a file for a list, at a cost that does not grow with its pages (a storage
    // over a file, in the checking helper): qpdf reads the cross-reference table, the trailer and
    // the catalog, and finds the first page by the first kids (firstPageByFirstKids). The pages
    // are then that page alone; the count the page tree's root declares is returned. Nothing, and
    // the storage stays unparsed, when anything is doubtful: a password is needed, qpdf warned
    // (it repaired something), the declared count is missing, below one or more than the file's
    // objects, the first page is out of reach, or the renderer reads another page count. The
    // full reading (load) answers then. Never throws.
    std::optional<int> loadFirstPage();

    // The page list; empty while locked or when the page tree cannot be read.
    const std::vector<QPDFObjectHandle>& pages() const;
    // -1 when the object is not one of the pages.
    int indexOfPage(QPDFObjGen page) const;

    // Something changed: the next drawing and data representation are made afresh.
    void markChanged();
    // The file a write to path replaces when path is the document's own place (where it was
    // opened from or its latest write over its file went); null otherwise.
    std::shared_ptr<const PDFFileSource> ownFileAt(const QString& path) const;
    // Whether a written serialisation or copy opens and shows the pages the document's edits
    // should give (expectedPageCount): the one check of every output.
    PDFError checkOutput(const QByteArray& bytes) const;
    PDFError checkOutput(const std::shared_ptr<const PDFFileSource>& written, const std::string& password,
                         WrittenProtection protection) const;
    // Keeps `source` alive as long as this storage (stream data is copied lazily).
    void retainSource(const std::shared_ptr<PDFStorage>& source);
    // Readies this document for having its pages copied into others, once: pages carry what
    // they inherit, and pages that share resources keep only those they use.
    void prepareForPageCopies();
    // `copy`, a page of this document, was just made from `original`, a page of source: it takes
    // along the form fields on it, the named destinations its links use and the source's
    // optional-content settings.
    void pageCopiedFrom(PDFStorage& source, QPDFObjectHandle original, QPDFObjectHandle copy);

    // A new serialisation; empty on failure.
    QByteArray serialize(Protection protection, const QString& userPassword = {},
                         const QString& ownerPassword = {}) const;
    // Streams a new serialisation into stream as qpdf writes it, holding no copy of the output.
    // Throws std::exception (a qpdf or write error); needs qpdf (not locked).
    void serializeTo(FILE* stream, Protection protection, const QString& userPassword = {},
                     const QString& ownerPassword = {}) const;
    // True while the bytes it was opened from are the document as it stands (nothing changed,
    // or still locked): those are then written as they are.
    bool originalBytesAreCurrent() const;
    // The bytes it was opened from (read from the file, when it came from one); empty with
    // lastError set when the file changed since.
    QByteArray originalBytes() const;
    // The bytes of the document as it stands; empty with lastError set on failure. A new
    // serialisation is checked to open with the document's page count.
    QByteArray currentBytes() const;
    // The failure of the first file, of this storage or of one its pages were copied from, that
    // another program changed since it was opened; none when all are as they were. What was
    // read from them may not be what was checked, so nothing made from them may be kept.
    PDFError changedSourceError() const;
    // Records a failure's reason as lastError and returns it.
    const PDFError& fail(PDFError error) const;

    // What a renderer draws: the original file or bytes while qpdf read them as they are and
    // nothing changed, else a serialisation that keeps the source's encryption. For a drawing
    // helper, which opens what it gets with qpdf and so repairs it as this storage did, the
    // original serves while nothing changed.
    enum class Reader { renderer, helper };
    PDFDrawingSource drawingSource(Reader reader = Reader::renderer) const;
    // The renderer for drawing on the calling thread; null when QtPdf cannot load the bytes.
    PDFRenderer* renderer();

    // Declared first, so that qpdf and the renderer (which read them lazily) go before them. A
    // document opened from a file has the file and no bytes; one from data has the bytes.
    std::shared_ptr<const PDFFileSource> file;
    QByteArray bytes;
    std::vector<std::shared_ptr<PDFStorage>> sources;
    std::shared_ptr<QPDF> qpdf;  // null while locked
    PDFCopiedLinks copiedLinks;  // declared after qpdf: its handles go first
    PDFCopiedForms copiedForms;
    std::set<const PDFStorage*> layersCarriedFrom;
    // Where the document's file is: where it was opened from, or where its latest write over its
    // own file went (following a rename by another program).
    QUrl url;
    QString openedPath;  // the absolute path it was opened from
    // The file version the document stands for at url: the one it was opened from, then the one
    // its latest write over it made. A write over url must find it there, bytes unchanged.
    std::shared_ptr<const PDFFileSource> ownFile;
    // The pages the document should have: those it was opened with, plus one per page an
    // insertion was asked to add, less one per page a removal was asked to take away.
    int expectedPageCount = 0;
    QString password;        // the password that opened it, handed to the renderer
    std::string openedWith;  // that password in the encoding the file took
    bool encrypted = false;
    bool repaired = false;  // qpdf had to repair the file: its page list may differ from pdfium's
    bool changed = false;
    bool preparedForPageCopies = false;
    // The page the checking helper ran out of memory drawing (its file's first page), wherever
    // it moves: never drawn in this process.
    std::optional<QPDFObjGen> pageTooLargeToDraw;
    PDFDocument* owner = nullptr;
    // The reason of the latest failure caught in this storage or its pages.
    mutable PDFError lastError;

private:
    // Why a parse failed: qpdf's reason, or notAPDF for what has no PDF header either.
    PDFError parseFailure(const std::exception& error) const;
    // Whether some objects of the file as read were in object streams (asked once, when written).
    bool usesObjectStreams() const;
    // The writer's settings for this document: never a lower PDF version than a document its
    // pages came from, object streams where such a document had them.
    void configureWriter(QPDFWriter& writer) const;
    // Reads from what is known of the opened file whether its first page is too large to draw.
    void notePageTooLargeToDraw();

    std::unique_ptr<PDFRenderer> renderer_;
    // After loadFirstPage: the count the page tree declares, and the first page alone as the pages.
    std::optional<int> declaredPageCount_;
    std::vector<QPDFObjectHandle> firstPageOnly_;
    mutable std::optional<bool> objectStreams_;
    static const std::vector<QPDFObjectHandle> noPages;
};
