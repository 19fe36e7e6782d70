#include "platform/pdf/PDFStorage.h"

#include <QThread>
#include <algorithm>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

const std::vector<QPDFObjectHandle> PDFStorage::noPages;

namespace {

std::shared_ptr<QPDF> quietQPDF() {
    auto qpdf = std::make_shared<QPDF>();
    qpdf->setSuppressWarnings(true);
    return qpdf;
}

// qpdf repairs a lot, even bytes that never were a PDF; a PDF header near the start is what
// makes a file a PDF at all.
bool hasPDFHeader(const QByteArray& bytes) {
    return bytes.left(1024).contains("%PDF-");
}

}  // namespace

PDFStorage::PDFStorage(QByteArray bytes) : bytes(std::move(bytes)) {}

std::shared_ptr<PDFStorage> PDFStorage::makeEmpty() {
    auto storage = std::make_shared<PDFStorage>();
    storage->qpdf = quietQPDF();
    storage->qpdf->emptyPDF();
    storage->changed = true;
    return storage;
}

PDFStorage::OpenResult PDFStorage::load(const std::string& password) {
    if (!hasPDFHeader(bytes)) return OpenResult::unreadable;
    auto parsed = quietQPDF();
    try {
        parsed->processMemoryFile(url.isEmpty() ? "data" : "file", bytes.constData(),
                                  size_t(bytes.size()), password.c_str());
        parsed->getAllPages();  // a page tree that cannot be read makes the file unreadable
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password) {
            encrypted = true;
            return OpenResult::needsPassword;
        }
        return OpenResult::unreadable;
    } catch (const std::exception&) {
        return OpenResult::unreadable;
    }
    repaired = !parsed->getWarnings().empty();
    encrypted = parsed->isEncrypted();
    qpdf = std::move(parsed);
    renderer_.reset();
    return OpenResult::opened;
}

const std::vector<QPDFObjectHandle>& PDFStorage::pages() const {
    if (!qpdf) return noPages;
    try {
        return qpdf->getAllPages();
    } catch (const std::exception&) {
        return noPages;
    }
}

int PDFStorage::indexOfPage(QPDFObjGen page) const {
    if (!qpdf) return -1;
    try {
        return qpdf->findPage(page);
    } catch (const std::exception&) {
        return -1;
    }
}

void PDFStorage::markChanged() {
    changed = true;
    renderer_.reset();
}

void PDFStorage::retainSource(const std::shared_ptr<PDFStorage>& source) {
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}

QByteArray PDFStorage::serialize(Protection protection, const QString& userPassword,
                                 const QString& ownerPassword) const {
    if (!qpdf) return {};
    try {
        QPDFWriter writer(*qpdf);
        writer.setOutputMemory();
        if (protection == Protection::none) writer.setPreserveEncryption(false);
        if (protection == Protection::encrypt) {
            const std::string user = userPassword.toStdString();
            const std::string owner = ownerPassword.toStdString();
            writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), true, true, true, true,
                                             true, true, qpdf_r3p_full, true);
        }
        writer.write();
        const auto buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          qsizetype(buffer->getSize()));
    } catch (const std::exception&) {
        return {};
    }
}

QByteArray PDFStorage::currentBytes() const {
    if (!qpdf || (!changed && !bytes.isEmpty())) return bytes;
    return serialize(Protection::keepSource);
}

PDFRenderer* PDFStorage::renderer() {
    if (renderer_ && renderer_->thread() == QThread::currentThread()) return renderer_.get();
    renderer_.reset();
    // The original bytes draw fastest, but only when qpdf read them as they are: after a repair
    // the two readers may disagree on the pages.
    QByteArray drawn = repaired && !changed ? serialize(Protection::keepSource) : currentBytes();
    auto made = std::make_unique<PDFRenderer>(std::move(drawn), password);
    if (!made->isReady() || made->pageCount() != int(pages().size())) return nullptr;
    renderer_ = std::move(made);
    return renderer_.get();
}
