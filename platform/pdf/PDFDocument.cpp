#include "platform/pdf/PDFDocument.h"

#include <QFileInfo>
#include <QSaveFile>
#include <qpdf/QUtil.hh>

#include "platform/pdf/PDFOpenGuard.h"
#include "platform/pdf/PDFStorage.h"

namespace {

// The forms a typed password may take in the file: UTF-8 (AES-256), and for the older
// encryption revisions the PDFDocEncoding bytes of the same characters.
std::vector<std::string> passwordCandidates(const QString& password) {
    std::vector<std::string> candidates{password.toStdString()};
    std::string legacy;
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
    return "/Title";
}

bool writeAtomically(const QUrl& fileUrl, const QByteArray& bytes) {
    if (bytes.isEmpty() || !fileUrl.isLocalFile()) return false;
    QSaveFile file(fileUrl.toLocalFile());
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

PDFDocument::PDFDocument() : PDFDocument(PDFStorage::makeEmpty()) {}

PDFDocument::PDFDocument(std::shared_ptr<PDFStorage> storage) : storage_(std::move(storage)) {
    storage_->owner = this;
}

PDFDocument::~PDFDocument() {
    storage_->owner = nullptr;
}

std::shared_ptr<PDFDocument> PDFDocument::fromURL(const QUrl& fileUrl) {
    if (!fileUrl.isLocalFile()) return nullptr;
    return fromPath(fileUrl.toLocalFile());
}

std::shared_ptr<PDFDocument> PDFDocument::fromPath(const QString& path) {
    auto file = PDFFileMapping::open(path);
    if (!file || !PDFStorage::hasPDFHeader(file->bytes())) return nullptr;
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    if (!pdfFileMayOpen(absolutePath, file->status(), file->bytes())) return nullptr;
    auto storage = std::make_shared<PDFStorage>(std::move(file));
    storage->url = QUrl::fromLocalFile(absolutePath);
    return open(std::move(storage));
}

std::shared_ptr<PDFDocument> PDFDocument::fromData(const QByteArray& data) {
    if (!PDFStorage::hasPDFHeader(data) || !pdfDataMayOpen(data)) return nullptr;
    return open(std::make_shared<PDFStorage>(data));
}

std::shared_ptr<PDFDocument> PDFDocument::open(std::shared_ptr<PDFStorage> storage) {
    if (storage->load({}) == PDFStorage::OpenResult::unreadable) return nullptr;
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
    return std::shared_ptr<PDFPage>(new PDFPage(storage_, id.getObj(), id.getGen()));
}

int PDFDocument::indexForPage(const PDFPage& page) const {
    if (page.storage_ != storage_) return -1;
    return page.indexInStorage();
}

void PDFDocument::insertPage(const PDFPage& page, int atIndex) {
    const int count = pageCount();
    if (!storage_->qpdf || !page.storage_->qpdf || atIndex < 0 || atIndex > count) return;
    try {
        QPDFObjectHandle source = page.storage_->qpdf->getObject(page.objectID_, page.generation_);
        if (!source.isPageObject()) return;
        if (page.storage_ != storage_) {
            // A copied page must carry what it inherits from its own page tree.
            page.storage_->qpdf->pushInheritedAttributesToPage();
            storage_->retainSource(page.storage_);
        }
        if (atIndex == count)
            storage_->qpdf->addPage(source, false);
        else
            storage_->qpdf->addPageAt(source, true, storage_->pages()[size_t(atIndex)]);
        if (page.storage_ != storage_)
            storage_->copiedLinks.pageCopied(page.storage_.get(), source,
                                             storage_->pages()[size_t(atIndex)]);
    } catch (const std::exception&) {
        storage_->qpdf->updateAllPagesCache();
    }
    storage_->markChanged();
}

void PDFDocument::removePageAtIndex(int index) {
    if (index < 0 || index >= pageCount()) return;
    try {
        storage_->qpdf->removePage(storage_->pages()[size_t(index)]);
    } catch (const std::exception&) {
        storage_->qpdf->updateAllPagesCache();
    }
    storage_->markChanged();
}

void PDFDocument::exchangePageAtIndex(int index, int otherIndex) {
    const int count = pageCount();
    if (index == otherIndex || index < 0 || otherIndex < 0 || index >= count || otherIndex >= count)
        return;
    const int first = std::min(index, otherIndex);
    const int second = std::max(index, otherIndex);
    QPDF& qpdf = *storage_->qpdf;
    try {
        QPDFObjectHandle firstPage = storage_->pages()[size_t(first)];
        QPDFObjectHandle secondPage = storage_->pages()[size_t(second)];
        qpdf.removePage(secondPage);
        qpdf.addPageAt(secondPage, true, firstPage);
        qpdf.removePage(firstPage);
        if (second == pageCount())
            qpdf.addPage(firstPage, false);
        else
            qpdf.addPageAt(firstPage, true, storage_->pages()[size_t(second)]);
    } catch (const std::exception&) {
        qpdf.updateAllPagesCache();
    }
    storage_->markChanged();
}

QByteArray PDFDocument::dataRepresentation() const {
    return storage_->currentBytes();
}

bool PDFDocument::writeToURL(const QUrl& fileUrl) const {
    return writeAtomically(fileUrl, dataRepresentation());
}

bool PDFDocument::writeToURL(const QUrl& fileUrl, const PDFWriteOptions& options) const {
    if (!storage_->qpdf) return false;
    const QString owner =
        options.ownerPassword.isEmpty() ? options.userPassword : options.ownerPassword;
    const QByteArray bytes = owner.isEmpty() ? storage_->serialize(PDFStorage::Protection::none)
                                             : storage_->serialize(PDFStorage::Protection::encrypt,
                                                                   options.userPassword, owner);
    return writeAtomically(fileUrl, bytes);
}

bool PDFDocument::isEncrypted() const {
    return storage_->encrypted;
}

bool PDFDocument::isLocked() const {
    return !storage_->qpdf;
}

bool PDFDocument::unlockWithPassword(const QString& password) {
    if (storage_->qpdf) return true;
    // The unlocked structure is only now readable: it gets the open budget too.
    if (!pdfDataMayUnlock(storage_->bytes, password)) return false;
    for (const std::string& candidate : passwordCandidates(password)) {
        if (storage_->load(candidate) == PDFStorage::OpenResult::opened) {
            storage_->password = password;
            return true;
        }
    }
    return false;
}

QString PDFDocument::attribute(PDFDocumentAttribute attribute) const {
    if (!storage_->qpdf) return {};
    try {
        QPDFObjectHandle info = storage_->qpdf->getTrailer().getKey("/Info");
        if (!info.isDictionary()) return {};
        QPDFObjectHandle value = info.getKey(infoKey(attribute));
        return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
    } catch (const std::exception&) {
        return {};
    }
}

void PDFDocument::setAttribute(PDFDocumentAttribute attribute, const QString& value) {
    if (!storage_->qpdf) return;
    try {
        QPDFObjectHandle trailer = storage_->qpdf->getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = storage_->qpdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        if (value.isEmpty())
            info.removeKey(infoKey(attribute));
        else
            info.replaceKey(infoKey(attribute),
                            QPDFObjectHandle::newUnicodeString(value.toStdString()));
    } catch (const std::exception&) {
        return;
    }
    storage_->markChanged();
}
