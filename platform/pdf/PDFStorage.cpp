#include "platform/pdf/PDFStorage.h"

#include <QThread>
#include <algorithm>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "platform/pdf/PDFPageTree.h"

const std::vector<QPDFObjectHandle> PDFStorage::noPages;

namespace {

std::shared_ptr<QPDF> quietQPDF() {
    auto qpdf = std::make_shared<QPDF>();
    qpdf->setSuppressWarnings(true);
    return qpdf;
}

// qpdf's output appended straight to a byte array, so a serialisation in memory is held once.
class AppendingPipeline : public Pipeline {
public:
    explicit AppendingPipeline(QByteArray& output) : Pipeline("memory", nullptr), output_(output) {}
    void write(unsigned char const* data, size_t length) override {
        output_.append(reinterpret_cast<const char*>(data), qsizetype(length));
    }
    void finish() override {}

private:
    QByteArray& output_;
};

// Sets the writer's encryption: the source's (keepSource), none, or AES-256 with the passwords
// as UTF-8.
void protect(QPDFWriter& writer, PDFStorage::Protection protection, const QString& userPassword,
             const QString& ownerPassword) {
    if (protection == PDFStorage::Protection::none) writer.setPreserveEncryption(false);
    if (protection == PDFStorage::Protection::encrypt) {
        const std::string user = userPassword.toStdString();
        const std::string owner = ownerPassword.toStdString();
        writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), true, true, true, true, true, true, qpdf_r3p_full,
                                         true);
    }
}

}  // namespace

PDFStorage::PDFStorage(QByteArray bytes) : bytes(std::move(bytes)) {}

PDFStorage::PDFStorage(std::unique_ptr<PDFFileMapping> file)
    : mappedFile(std::move(file)), bytes(mappedFile->bytes()) {}

bool PDFStorage::hasPDFHeader(const QByteArray& bytes) {
    return QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 1024)).contains("%PDF-");
}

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
        parsed->processMemoryFile(url.isEmpty() ? "data" : "file", bytes.constData(), size_t(bytes.size()),
                                  password.c_str());
        // qpdf walks the page tree by recursion: it is checked first.
        if (!hasWalkablePageTree(*parsed)) return OpenResult::unreadable;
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
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

QByteArray PDFStorage::serialize(Protection protection, const QString& userPassword,
                                 const QString& ownerPassword) const {
    if (!qpdf) return {};
    try {
        QByteArray output;
        AppendingPipeline pipeline(output);
        QPDFWriter writer(*qpdf);
        writer.setOutputPipeline(&pipeline);
        protect(writer, protection, userPassword, ownerPassword);
        writer.write();
        return output;
    } catch (const std::exception&) {
        return {};
    }
}

void PDFStorage::serializeTo(FILE* stream, Protection protection, const QString& userPassword,
                             const QString& ownerPassword) const {
    if (!qpdf) throw std::runtime_error("the document is locked");
    QPDFWriter writer(*qpdf);
    writer.setOutputFile("output", stream, false);
    protect(writer, protection, userPassword, ownerPassword);
    writer.write();
}

bool PDFStorage::originalBytesAreCurrent() const {
    return !qpdf || (!changed && !bytes.isEmpty());
}

QByteArray PDFStorage::currentBytes() const {
    if (originalBytesAreCurrent())
        // Mapped bytes are copied: the caller may keep them longer than this storage.
        return mappedFile ? QByteArray(bytes.constData(), bytes.size()) : bytes;
    return serialize(Protection::keepSource);
}

QByteArray PDFStorage::drawnBytes() const {
    // The original bytes draw fastest, but only when qpdf read them as they are: after a repair
    // the two readers may disagree on the pages.
    return repaired || changed || bytes.isEmpty() ? serialize(Protection::keepSource) : bytes;
}

PDFRenderer* PDFStorage::renderer() {
    if (renderer_ && renderer_->thread() == QThread::currentThread()) return renderer_.get();
    renderer_.reset();
    // pdfium walks page trees by recursion too: it only gets bytes whose tree qpdf checked.
    if (!qpdf) return nullptr;
    // The renderer goes before the bytes, so it may read mapped bytes without a copy.
    auto made = std::make_unique<PDFRenderer>(drawnBytes(), password);
    if (!made->isReady() || made->pageCount() != int(pages().size())) return nullptr;
    renderer_ = std::move(made);
    return renderer_.get();
}
