#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>
#include <qpdf/QPDF.hh>
#include <vector>

#include "platform/pdf/PDFCopiedLinks.h"
#include "platform/pdf/PDFFileMapping.h"
#include "platform/pdf/PDFRenderer.h"

class PDFDocument;

// The data behind one document and the pages handed out from it: the qpdf structure, the bytes
// it reads from, the documents whose pages were copied in (qpdf copies their stream data only
// when writing, so they must live as long as this), and the cached renderer. Internal to the
// PDF layer.
struct PDFStorage {
    enum class OpenResult { opened, needsPassword, unreadable };
    enum class Protection { keepSource, none, encrypt };

    // A storage over `bytes`, not yet parsed.
    explicit PDFStorage(QByteArray bytes = {});
    // A storage over a mapped file's bytes, not yet parsed; it keeps the mapping.
    explicit PDFStorage(std::unique_ptr<PDFFileMapping> file);

    // qpdf repairs a lot, even bytes that never were a PDF; a PDF header near the start is what
    // makes a file a PDF at all.
    static bool hasPDFHeader(const QByteArray& bytes);
    // A storage holding a new document without pages.
    static std::shared_ptr<PDFStorage> makeEmpty();

    // Parses the bytes with the password (as given: the caller chooses the encoding). A page
    // tree that is too deep or not a tree (hasWalkablePageTree) makes the bytes unreadable. Never
    // throws.
    OpenResult load(const std::string& password);

    // The page list; empty while locked or when the page tree cannot be read.
    const std::vector<QPDFObjectHandle>& pages() const;
    // -1 when the object is not one of the pages.
    int indexOfPage(QPDFObjGen page) const;

    // Something changed: the next drawing and data representation are made afresh.
    void markChanged();
    // Keeps `source` alive as long as this storage (stream data is copied lazily).
    void retainSource(const std::shared_ptr<PDFStorage>& source);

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
    // The bytes of the document as it stands.
    QByteArray currentBytes() const;

    // The bytes a renderer draws: the original ones while qpdf read them as they are and nothing
    // changed (mapped bytes as they are: valid while this storage lives), else a serialisation
    // that keeps the source's encryption.
    QByteArray drawnBytes() const;
    // The renderer for drawing on the calling thread; null when QtPdf cannot load the bytes.
    PDFRenderer* renderer();

    // Declared first, so that qpdf and the renderer (which read these bytes lazily) go before
    // them. When the bytes are a mapped file's, they are only valid while `mappedFile` lives.
    std::unique_ptr<PDFFileMapping> mappedFile;
    QByteArray bytes;
    std::vector<std::shared_ptr<PDFStorage>> sources;
    std::shared_ptr<QPDF> qpdf;  // null while locked
    PDFCopiedLinks copiedLinks;  // declared after qpdf: its handles go first
    QUrl url;
    QString password;  // the password that opened it, handed to the renderer
    bool encrypted = false;
    bool repaired = false;  // qpdf had to repair the file: its page list may differ from pdfium's
    bool changed = false;
    PDFDocument* owner = nullptr;

private:
    std::unique_ptr<PDFRenderer> renderer_;
    static const std::vector<QPDFObjectHandle> noPages;
};
