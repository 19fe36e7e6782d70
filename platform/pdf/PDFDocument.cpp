/*
 * Implements PDFDocument over a shared PDFStorage, which holds the state: the qpdf object (null
 * while locked), the file or bytes, url, ownFile and lastError. The static constructors run the
 * open check on a file or buffer before parsing it, then build and load storage. Page edits and
 * attribute calls act on storage's qpdf directly, record failures with storage's fail instead of
 * throwing, and mark the storage changed. Every write goes through write(): it fills a temporary
 * file, reopens and checks it, and commits it only while the document's own file is still in
 * place. Most page and attribute calls do nothing while qpdf is null, until unlockWithPassword
 * loads it.
 */
#include "platform/pdf/PDFDocument.h"

#include <QFileInfo>
#include <functional>
#include <qpdf/QUtil.hh>
#include <stdexcept>

#include "platform/pdf/PDFHeader.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFOpenGuard.h"
#include "platform/pdf/PDFOutputCheck.h"
#include "platform/pdf/PDFStorage.h"

namespace {

// QPDFWriter first tries to recompress a stream and, for JPEG data that it has to leave as it
// is, then reads the data a second time: a copied page's JPEG images are written as they are at
// once (for a photo page that is one read of the photo's file instead of two).
void keepJPEGImagesAsTheyAre(QPDFObjectHandle page) {
    // Only the page's own /Resources /XObject dictionary is looked at.
    QPDFObjectHandle images = page.getKey("/Resources").getKey("/XObject");
    if (!images.isDictionary()) return;
    for (auto& [name, image] : images.ditems()) {
        // Only DCTDecode streams are marked; setFilterOnWrite(false) makes QPDFWriter leave the
        // stream's filters untouched.
        if (image.isStream() && image.getDict().getKey("/Filter").isNameAndEquals("/DCTDecode"))
            image.setFilterOnWrite(false);
    }
}

// The forms a typed password may take in the file: UTF-8 (AES-256), and for the older
// encryption revisions the PDFDocEncoding bytes of the same characters.
std::vector<std::string> passwordCandidates(const QString& password) {
    std::vector<std::string> candidates{password.toStdString()};
    std::string legacy;
    // utf8_to_pdf_doc fails for a character PDFDocEncoding lacks, and then only UTF-8 is tried. An
    // identical result (plain ASCII such as "abc") is not added twice.
    if (QUtil::utf8_to_pdf_doc(candidates.front(), legacy) && legacy != candidates.front())
        candidates.push_back(legacy);
    return candidates;
}

const char* infoKey(PDFDocumentAttribute attribute) {
    switch (attribute) {
    case PDFDocumentAttribute::title: return "/Title";
    case PDFDocumentAttribute::author: return "/Author";
    case PDFDocumentAttribute::subject: return "/Subject";
    case PDFDocumentAttribute::creator: return "/Creator";
    case PDFDocumentAttribute::producer: return "/Producer";
    case PDFDocumentAttribute::keywords: return "/Keywords";
    }
    // Reached only for a value outside the enumerators.
    return "/Title";
}

QString localPathOrThrow(const QUrl& fileUrl) {
    // A non-file URL, or one with an empty local path, fails before any file is touched.
    if (!fileUrl.isLocalFile() || fileUrl.toLocalFile().isEmpty())
        throw fileSaveError(fileUrl.toString(), QStringLiteral("not a local file"));
    return fileUrl.toLocalFile();
}

// Streams the storage into the file; a qpdf or disk error becomes the file's FileError.
void serializeInto(AtomicFileWriter& file, const QString& path, const PDFStorage& storage,
                   PDFStorage::Protection protection, const QString& userPassword = {},
                   const QString& ownerPassword = {}) {
    try {
        // Any std::exception from the serialisation becomes a FileError naming path.
        storage.serializeTo(file.stream(), protection, userPassword, ownerPassword);
    } catch (const std::exception& error) {
        throw fileSaveError(path, QString::fromLocal8Bit(error.what()));
    }
}

// Throws the save error of the first failure, when there is one.
void throwOnFailure(const QString& path, const PDFError& failure) {
    if (failure.isFailure()) throw fileSaveError(path, failure.localizedDescription);
}

// The open check's refusal of `head`'s file at path or (empty path) of data: what has no PDF
// header either is no PDF at all.
PDFError refusal(const QByteArray& head, const QString& path = {}) {
    // Prefixes the path when there is one, e.g. "/tmp/a.pdf: the file is no PDF".
    const auto about = [&path](const QString& reason) { return path.isEmpty() ? reason : path + ": " + reason; };
    // Without a PDF header the input is notAPDF; with one, a refusal means damaged or over the
    // open budget.
    if (!hasPDFHeader(head))
        return {PDFError::Code::notAPDF,
                about(path.isEmpty() ? QStringLiteral("the data is no PDF") : QStringLiteral("the file is no PDF"))};
    return {PDFError::Code::refused, about(QStringLiteral("the PDF is damaged or too costly to read"))};
}

}  // namespace

PDFDocument::PDFDocument() : PDFDocument(PDFStorage::makeEmpty()) {}

PDFDocument::PDFDocument(std::shared_ptr<PDFStorage> storage) : storage_(std::move(storage)) {
    // The storage points back at its document while the document lives. The destructor clears the
    // pointer, so storage kept alive by pages never points at a destroyed document.
    storage_->owner = this;
}

PDFDocument::~PDFDocument() {
    storage_->owner = nullptr;
}

std::shared_ptr<PDFDocument> PDFDocument::fromURL(const QUrl& fileUrl) {
    // The short forms discard the reason.
    PDFError ignored;
    return fromURL(fileUrl, ignored);
}

std::shared_ptr<PDFDocument> PDFDocument::fromPath(const QString& path) {
    PDFError ignored;
    return fromPath(path, ignored);
}

std::shared_ptr<PDFDocument> PDFDocument::fromData(const QByteArray& data) {
    PDFError ignored;
    return fromData(data, ignored);
}

std::shared_ptr<PDFDocument> PDFDocument::fromURL(const QUrl& fileUrl, PDFError& error) {
    // The same test as localPathOrThrow, reported as notAFile instead of thrown.
    if (!fileUrl.isLocalFile() || fileUrl.toLocalFile().isEmpty()) {
        error = {PDFError::Code::notAFile, QStringLiteral("%1: not a local file").arg(fileUrl.toString())};
        return nullptr;
    }
    return fromPath(fileUrl.toLocalFile(), error);
}

std::shared_ptr<PDFDocument> PDFDocument::fromPath(const QString& path, PDFError& error) {
    // Made absolute so the checks, the storage and url all refer to one path regardless of the
    // working directory.
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    std::shared_ptr<PDFFileSource> file = PDFFileSource::open(absolutePath, error);
    if (!file) return nullptr;
    PDFError readError;
    // The lambda reads the whole file only if the check calls it; readError catches a failure of
    // that read.
    if (!pdfFileMayOpen(absolutePath, file->status(), [&] { return file->readAll(readError); })) {
        // A failed read is reported as it is; otherwise the reason is judged from the first 1024
        // bytes.
        error = readError.isFailure() ? readError : refusal(file->head(1024), absolutePath);
        return nullptr;
    }
    // The document keeps its file open: the checking helper reads it once, briefly, and needs
    // no checksum.
    if (!PDFOpenBudget::inProcessOpensTrusted() && !file->takeChecksum(error)) return nullptr;
    auto storage = std::make_shared<PDFStorage>(std::move(file));
    storage->url = QUrl::fromLocalFile(absolutePath);
    return open(std::move(storage), error);
}

std::shared_ptr<PDFDocument> PDFDocument::firstPageOf(const QString& path, int& declaredPageCount) {
    // Outside trusted in-process opens, this path yields nothing at all.
    if (!PDFOpenBudget::inProcessOpensTrusted()) return nullptr;
    PDFError error;
    std::shared_ptr<PDFFileSource> file = PDFFileSource::open(QFileInfo(path).absoluteFilePath(), error);
    if (!file) return nullptr;
    auto storage = std::make_shared<PDFStorage>(std::move(file));
    // nullopt marks a file doubtful for this partial reading.
    const auto declared = storage->loadFirstPage();
    if (!declared) return nullptr;
    declaredPageCount = *declared;
    // Bypasses open(): the storage is not fully loaded.
    return std::shared_ptr<PDFDocument>(new PDFDocument(std::move(storage)));
}

std::shared_ptr<PDFDocument> PDFDocument::fromData(const QByteArray& data, PDFError& error) {
    // The bytes are checked before any parse; the refusal then carries no path.
    if (!pdfDataMayOpen(data)) {
        error = refusal(data);
        return nullptr;
    }
    return open(std::make_shared<PDFStorage>(data), error);
}

std::shared_ptr<PDFDocument> PDFDocument::open(std::shared_ptr<PDFStorage> storage, PDFError& error) {
    // Only unreadable is refused; other results give a document, which may be locked (no qpdf)
    // until unlockWithPassword.
    if (storage->load({}) == PDFStorage::OpenResult::unreadable) {
        error = storage->lastError;
        return nullptr;
    }
    return std::shared_ptr<PDFDocument>(new PDFDocument(std::move(storage)));
}

QUrl PDFDocument::documentURL() const {
    return storage_->url;
}

int PDFDocument::pageCount() const {
    return int(storage_->pages().size());
}

std::shared_ptr<PDFPage> PDFDocument::pageAtIndex(int index) const {
    const auto& pages = storage_->pages();
    if (index < 0 || index >= int(pages.size())) return nullptr;
    const QPDFObjGen id = pages[size_t(index)].getObjGen();
    // The page is identified by object number and generation, not by index, so the handle keeps
    // meaning the same page when pages move; it shares storage_.
    return std::shared_ptr<PDFPage>(new PDFPage(storage_, id.getObj(), id.getGen()));
}

int PDFDocument::indexForPage(const PDFPage& page) const {
    // Pages are matched by storage pointer, so a page of another document gives -1.
    if (page.storage_ != storage_) return -1;
    return page.indexInStorage();
}

void PDFDocument::insertPage(const PDFPage& page, int atIndex) {
    const int count = pageCount();
    // atIndex may equal count, which appends. Nothing happens when either document is locked.
    if (!storage_->qpdf || !page.storage_->qpdf || atIndex < 0 || atIndex > count) return;
    // Counts the pages the edits should give. It is raised before the attempt, so it holds even
    // when the insert below fails.
    ++storage_->expectedPageCount;
    try {
        QPDFObjectHandle source = page.storage_->qpdf->getObject(page.objectID_, page.generation_);
        if (!source.isPageObject()) throw std::runtime_error("the object to insert is no page");
        if (page.storage_ != storage_) {
            // A foreign page: its source is readied for copying and kept alive by this storage.
            page.storage_->prepareForPageCopies();
            storage_->retainSource(page.storage_);
        }
        // Appending uses addPage; otherwise the page goes before the one now at atIndex.
        if (atIndex == count)
            storage_->qpdf->addPage(source, false);
        else
            storage_->qpdf->addPageAt(source, true, storage_->pages()[size_t(atIndex)]);
        if (page.storage_ != storage_) {
            // After either branch the new page sits at atIndex: inserting at 2 of 5 pages puts it
            // at 2, appending to 5 puts it at 5.
            QPDFObjectHandle copy = storage_->pages()[size_t(atIndex)];
            storage_->pageCopiedFrom(*page.storage_, source, copy);
            keepJPEGImagesAsTheyAre(copy);
        }
    } catch (const std::exception& error) {
        // The failure is recorded rather than thrown, and the page cache is rebuilt so pages()
        // matches the tree after a partial edit.
        storage_->fail(PDFError::from(PDFError::Code::editFailed, error));
        storage_->qpdf->updateAllPagesCache();
    }
    // Marked changed even when the edit failed.
    storage_->markChanged();
}

void PDFDocument::removePageAtIndex(int index) {
    if (index < 0 || index >= pageCount()) return;
    // Lowered before the attempt, as in insertPage.
    --storage_->expectedPageCount;
    try {
        storage_->qpdf->removePage(storage_->pages()[size_t(index)]);
    } catch (const std::exception& error) {
        storage_->fail(PDFError::from(PDFError::Code::editFailed, error));
        storage_->qpdf->updateAllPagesCache();
    }
    storage_->markChanged();
}

void PDFDocument::exchangePageAtIndex(int index, int otherIndex) {
    const int count = pageCount();
    // The same index twice, or any index out of range, does nothing.
    if (index == otherIndex || index < 0 || otherIndex < 0 || index >= count || otherIndex >= count) return;
    const int first = std::min(index, otherIndex);
    const int second = std::max(index, otherIndex);
    QPDF& qpdf = *storage_->qpdf;
    try {
        QPDFObjectHandle firstPage = storage_->pages()[size_t(first)];
        QPDFObjectHandle secondPage = storage_->pages()[size_t(second)];
        // Swapping 1 and 3 in [A,B,C,D]: remove D gives [A,B,C]; D before B gives [A,D,B,C];
        // removing B gives [A,D,C].
        qpdf.removePage(secondPage);
        qpdf.addPageAt(secondPage, true, firstPage);
        qpdf.removePage(firstPage);
        // After B's removal the slot after D's old place is index second; here second is 3, equal
        // to the count, so B is appended to give [A,D,C,B]. Swapping 1 and 2 instead puts B before
        // D.
        if (second == pageCount())
            qpdf.addPage(firstPage, false);
        else
            qpdf.addPageAt(firstPage, true, storage_->pages()[size_t(second)]);
    } catch (const std::exception& error) {
        storage_->fail(PDFError::from(PDFError::Code::editFailed, error));
        qpdf.updateAllPagesCache();
    }
    storage_->markChanged();
}

QByteArray PDFDocument::dataRepresentation() const {
    return storage_->currentBytes();
}

PDFDrawingSource PDFDocument::drawingSource() const {
    // A locked document yields an empty source.
    if (isLocked()) return {};
    return storage_->drawingSource(PDFStorage::Reader::helper);
}

bool PDFDocument::writeToURL(const QUrl& fileUrl) const {
    // FileError is turned into lastError and false.
    try {
        saveToURL(fileUrl);
        return true;
    } catch (const FileError& error) {
        storage_->fail({PDFError::Code::writeFailed, error.localizedDescription()});
        return false;
    }
}

bool PDFDocument::writeToURL(const QUrl& fileUrl, const PDFWriteOptions& options) const {
    try {
        saveToURL(fileUrl, options);
        return true;
    } catch (const FileError& error) {
        storage_->fail({PDFError::Code::writeFailed, error.localizedDescription()});
        return false;
    }
}

bool PDFDocument::writeOverFileOf(const PDFDocument& original) const {
    // Documents made from data have no own file, so writing over them fails.
    const auto replaced = original.storage_->ownFile;
    const QString path = original.storage_->url.toLocalFile();
    try {
        if (!replaced) throw fileSaveError(path, QStringLiteral("the document has no file"));
        saveOriginalOrEdits(path, replaced, FileDurability::immediate);
        return true;
    } catch (const FileError& error) {
        storage_->fail({PDFError::Code::writeFailed, error.localizedDescription()});
        return false;
    }
}

void PDFDocument::saveToURL(const QUrl& fileUrl, FileDurability durability) const {
    const QString path = localPathOrThrow(fileUrl);
    // replaced comes from ownFileAt(path), used as the document's own file when path is its place.
    saveOriginalOrEdits(path, storage_->ownFileAt(path), durability);
}

void PDFDocument::saveOriginalOrEdits(const QString& path, const std::shared_ptr<const PDFFileSource>& replaced,
                                      FileDurability durability) const {
    // Decided once, before writing: an unchanged document copies its original bytes, a changed one
    // is serialised keeping the source's protection.
    const bool original = storage_->originalBytesAreCurrent();
    write(
        path, replaced,
        [&](AtomicFileWriter& file, const QString& destination) {
            if (original)
                copyOriginalInto(file, destination);
            else
                serializeInto(file, destination, *storage_, PDFStorage::Protection::keepSource);
        },
        [&](const std::shared_ptr<const PDFFileSource>& written) {
            // A locked document's pages cannot be counted; its bytes are the checked ones as they are.
            return !storage_->qpdf ? PDFError{}
                                   : storage_->checkOutput(written, storage_->openedWith, WrittenProtection::asItComes);
        },
        durability);
}

void PDFDocument::write(const QString& path, const std::shared_ptr<const PDFFileSource>& replaced,
                        const std::function<void(AtomicFileWriter&, const QString&)>& produce,
                        const std::function<PDFError(const std::shared_ptr<const PDFFileSource>&)>& check,
                        FileDurability durability) const {
    PDFError failure;
    // A write over the document's own file goes where that file is, only while it is the version
    // the document stands for; the file another program put in its place is never replaced.
    const auto place = replaced ? replaced->placeForReplacing(path, failure) : std::optional<QString>(path);
    // A refused place records the failure in storage and aborts the write.
    if (!place) throw fileSaveError(path, storage_->fail(failure).localizedDescription);
    const QString destination = *place;
    AtomicFileWriter file(destination);
    produce(file, destination);
    // Flushed so that the reopen below reads every byte.
    file.flush();
    // What took the document's place is the version it stands for next: its bytes are summed.
    const auto written = PDFFileSource::open(file.temporaryPath(), failure, destination);
    // A checksum is taken only over the own file, since it becomes the version the document stands
    // for.
    if (!written || (replaced && !written->takeChecksum(failure)))
        throw fileSaveError(destination, failure.localizedDescription);
    // The output check comes first, then a source file changed since opening fails the write too.
    throwOnFailure(destination, check(written));
    throwOnFailure(destination, storage_->changedSourceError());
    // The commit gets a check that the own file is still at destination, which throws when it is
    // not.
    file.commit(durability, [&] {
        if (replaced && !replaced->isAt(destination, failure))
            throw fileSaveError(destination, storage_->fail(failure).localizedDescription);
    });
    // Only a write over the own file moves the document's file and url.
    if (replaced) {
        storage_->ownFile = written;
        storage_->url = QUrl::fromLocalFile(destination);
    }
}

void PDFDocument::copyOriginalInto(AtomicFileWriter& file, const QString& path) const {
    if (!storage_->file) {
        // Without a file the bytes are copied; empty bytes mean there is nothing to write.
        if (storage_->bytes.isEmpty()) throw fileSaveError(path, QStringLiteral("the document has no data"));
        file.write(storage_->bytes.constData(), storage_->bytes.size());
        return;
    }
    // Copied in pieces, each read checked against the version that was opened.
    constexpr qint64 piece = 1024 * 1024;
    // The buffer is at most one piece. A 2.5 MiB file is copied as 1, 1 and 0.5 MiB; a zero-size
    // file writes nothing.
    QByteArray buffer(qsizetype(std::min(piece, storage_->file->size())), Qt::Uninitialized);
    for (qint64 offset = 0; offset < storage_->file->size(); offset += piece) {
        const qint64 length = std::min(piece, storage_->file->size() - offset);
        PDFError error;
        if (!storage_->file->read(offset, buffer.data(), length, error))
            throw fileSaveError(path, storage_->fail(error).localizedDescription);
        file.write(buffer.constData(), length);
    }
}

void PDFDocument::saveToURL(const QUrl& fileUrl, const PDFWriteOptions& options, FileDurability durability) const {
    const QString path = localPathOrThrow(fileUrl);
    // A locked document cannot be serialised with new protection.
    if (!storage_->qpdf) throw fileSaveError(path, QStringLiteral("the document is locked"));
    // An empty owner password takes the user password: user "a" with owner "" encrypts with owner
    // "a". Both empty leaves owner empty and the file unencrypted.
    const QString owner = options.ownerPassword.isEmpty() ? options.userPassword : options.ownerPassword;
    write(
        path, storage_->ownFileAt(path),
        [&](AtomicFileWriter& file, const QString& destination) {
            if (owner.isEmpty())
                serializeInto(file, destination, *storage_, PDFStorage::Protection::none);
            else
                serializeInto(file, destination, *storage_, PDFStorage::Protection::encrypt, options.userPassword,
                              owner);
        },
        [&](const std::shared_ptr<const PDFFileSource>& written) {
            // Unencrypted output is opened without a password.
            if (owner.isEmpty()) return storage_->checkOutput(written, {}, WrittenProtection::asItComes);
            // Each password must open it, as a user would type it.
            PDFError failure = storage_->checkOutput(written, owner.toStdString(), WrittenProtection::encrypted);
            // The user password gets its own open only when it is set and differs: user "a" with
            // owner "b" means two opens.
            if (!failure.isFailure() && !options.userPassword.isEmpty() && options.userPassword != owner)
                failure =
                    storage_->checkOutput(written, options.userPassword.toStdString(), WrittenProtection::encrypted);
            return failure;
        },
        durability);
}

PDFError PDFDocument::lastError() const {
    return storage_->lastError;
}

bool PDFDocument::isEncrypted() const {
    return storage_->encrypted;
}

bool PDFDocument::isLocked() const {
    return !storage_->qpdf;
}

bool PDFDocument::unlockWithPassword(const QString& password) {
    // Already unlocked: true without another check.
    if (storage_->qpdf) return true;
    // The unlocked structure is only now readable: it gets the open budget too. A file is handed
    // to the helper as it was opened, never read whole for it.
    if (!storage_->file && storage_->bytes.isEmpty()) return false;
    if (!(storage_->file ? pdfFileMayUnlock(storage_->file->descriptor(), password)
                         : pdfDataMayUnlock(storage_->bytes, password))) {
        // A refusal by the check is recorded in lastError.
        storage_->fail({PDFError::Code::refused, QStringLiteral("the password does not open the file")});
        return false;
    }
    // The first form that loads becomes openedWith, the byte form saveOriginalOrEdits later checks
    // the output with.
    for (const std::string& candidate : passwordCandidates(password)) {
        if (storage_->load(candidate) == PDFStorage::OpenResult::opened) {
            storage_->password = password;
            storage_->openedWith = candidate;
            return true;
        }
    }
    return false;
}

QString PDFDocument::attribute(PDFDocumentAttribute attribute) const {
    // Locked: empty, without touching the trailer.
    if (!storage_->qpdf) return {};
    try {
        QPDFObjectHandle info = storage_->qpdf->getTrailer().getKey("/Info");
        if (!info.isDictionary()) return {};
        QPDFObjectHandle value = info.getKey(infoKey(attribute));
        // A value that is not a string gives an empty result.
        return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
    } catch (const std::exception& error) {
        // A read failure is recorded as damaged.
        storage_->fail(PDFError::from(PDFError::Code::damaged, error));
        return {};
    }
}

void PDFDocument::setAttribute(PDFDocumentAttribute attribute, const QString& value) {
    if (!storage_->qpdf) return;
    try {
        QPDFObjectHandle trailer = storage_->qpdf->getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            // Created as an indirect dictionary when the trailer has no /Info.
            info = storage_->qpdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        if (value.isEmpty())
            info.removeKey(infoKey(attribute));
        else
            info.replaceKey(infoKey(attribute), QPDFObjectHandle::newUnicodeString(value.toStdString()));
    } catch (const std::exception& error) {
        storage_->fail(PDFError::from(PDFError::Code::editFailed, error));
        // A failed edit returns without marking the storage changed.
        return;
    }
    storage_->markChanged();
}
