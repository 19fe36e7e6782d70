#include "platform/pdf/PDFStorage.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "platform/pdf/PDFCopiedLayers.h"
#include "platform/pdf/PDFFileFacts.h"
#include "platform/pdf/PDFFileInput.h"
#include "platform/pdf/PDFHeader.h"
#include "platform/pdf/PDFOutputCheck.h"
#include "platform/pdf/PDFPageTree.h"
#include "platform/pdf/PDFUnusedResources.h"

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

// The most pages a declared count is taken for: the indirect objects a PDF reader is known to
// handle at most (one per page at least).
constexpr long long maximumDeclaredPages = 8388607;

// US Letter, what readers take for a page without a media box.
const QPDFObjectHandle::Rectangle kLetterPage(0, 0, 612, 792);

// A page whose object is missing (a reference to nothing) or is no dictionary becomes an empty
// page in its place: qpdf lists it as a page, a renderer would skip it, and each tool would do
// something else with it. True when one was replaced.
bool replaceMissingPageObjects(QPDF& qpdf) {
    bool replaced = false;
    // The tree was checked walkable, and qpdf's page list made every kid an indirect object.
    std::vector<QPDFObjectHandle> nodes{qpdf.getRoot().getKey("/Pages")};
    while (!nodes.empty()) {
        QPDFObjectHandle node = nodes.back();
        nodes.pop_back();
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) continue;
        for (int i = 0; i < kids.getArrayNItems(); ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
            if (kid.isDictionary() && kid.hasKey("/Kids")) nodes.push_back(kid);
            if (kid.isDictionary() || !kid.isIndirect()) continue;
            QPDFObjectHandle blank = QPDFObjectHandle::newDictionary();
            blank.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            blank.replaceKey("/Parent", node);
            qpdf.replaceObject(kid.getObjGen(), blank);
            replaced = true;
        }
    }
    if (!replaced) return false;
    qpdf.updateAllPagesCache();
    for (QPDFObjectHandle page : qpdf.getAllPages()) {
        if (!QPDFPageObjectHelper(page).getAttribute("/MediaBox", false).isRectangle())
            page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(kLetterPage));
    }
    return true;
}

// The version a document declares: its header's, or its catalog's when that is later.
PDFVersion versionOf(QPDF& qpdf) {
    PDFVersion version = qpdf.getVersionAsPDFVersion();
    QPDFObjectHandle declared = qpdf.getRoot().getKey("/Version");
    int major = 0;
    int minor = 0;
    if (declared.isName() && std::sscanf(declared.getName().c_str(), "/%d.%d", &major, &minor) == 2) {
        const PDFVersion catalogVersion(major, minor);
        if (version < catalogVersion) version = catalogVersion;
    }
    return version;
}

}  // namespace

PDFStorage::PDFStorage(QByteArray bytes) : bytes(std::move(bytes)) {}

PDFStorage::PDFStorage(std::shared_ptr<const PDFFileSource> file)
    : file(file), url(QUrl::fromLocalFile(file->path())), openedPath(file->path()), ownFile(file) {}

std::shared_ptr<PDFStorage> PDFStorage::makeEmpty() {
    auto storage = std::make_shared<PDFStorage>();
    storage->qpdf = quietQPDF();
    storage->qpdf->emptyPDF();
    storage->changed = true;
    return storage;
}

PDFError PDFStorage::parseFailure(const std::exception& error) const {
    if (hasPDFHeader(file ? file->head(1024) : bytes)) return PDFError::from(PDFError::Code::damaged, error);
    return {PDFError::Code::notAPDF,
            file ? QStringLiteral("the file is no PDF") : QStringLiteral("the data is no PDF")};
}

PDFStorage::OpenResult PDFStorage::load(const std::string& password) {
    auto parsed = quietQPDF();
    bool treeMended = false;
    try {
        if (file)
            parsed->processInputSource(std::make_shared<PDFFileInput>(file), password.c_str());
        else
            parsed->processMemoryFile("data", bytes.constData(), size_t(bytes.size()), password.c_str());
        // qpdf walks the page tree by recursion: it is checked first.
        QString treeProblem;
        if (!hasWalkablePageTree(*parsed, treeProblem)) {
            fail({PDFError::Code::damaged, treeProblem});
            return OpenResult::unreadable;
        }
        parsed->getAllPages();  // a page tree that cannot be read makes the file unreadable
        treeMended = replaceMissingPageObjects(*parsed);
        // Edits need counts that agree with the pages shown.
        treeMended = repairPageCounts(*parsed) || treeMended;
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password) {
            encrypted = true;
            fail(PDFError::from(PDFError::Code::damaged, error));
            return OpenResult::needsPassword;
        }
        fail(parseFailure(error));
        return OpenResult::unreadable;
    } catch (const std::exception& error) {
        fail(parseFailure(error));
        return OpenResult::unreadable;
    }
    // What was parsed must be the version that was opened (and checked).
    if (file && !file->isUnchanged()) {
        fail(file->changedError());
        return OpenResult::unreadable;
    }
    changed = changed || treeMended;
    repaired = !parsed->getWarnings().empty() || treeMended;
    encrypted = parsed->isEncrypted();
    qpdf = std::move(parsed);
    expectedPageCount = int(pages().size());
    renderer_.reset();
    notePageTooLargeToDraw();
    return OpenResult::opened;
}

std::optional<int> PDFStorage::loadFirstPage() {
    if (!file) return std::nullopt;
    auto parsed = quietQPDF();
    try {
        parsed->processInputSource(std::make_shared<PDFFileInput>(file));
        QPDFObjectHandle declared = parsed->getRoot().getKey("/Pages").getKey("/Count");
        // Every page is an object of its own, and the trailer's /Size counts the objects.
        QPDFObjectHandle objects = parsed->getTrailer().getKey("/Size");
        if (!declared.isInteger() || !objects.isInteger() || declared.getIntValue() < 1 ||
            declared.getIntValue() >= objects.getIntValue() || declared.getIntValue() > maximumDeclaredPages)
            return std::nullopt;
        const auto firstPage = firstPageByFirstKids(*parsed);
        if (!firstPage || parsed->anyWarnings() || !file->isUnchanged()) return std::nullopt;
        firstPageOnly_ = {*firstPage};
        declaredPageCount_ = int(declared.getIntValue());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    encrypted = parsed->isEncrypted();
    qpdf = std::move(parsed);
    expectedPageCount = *declaredPageCount_;
    renderer_.reset();
    // pdfium must read the file as qpdf did (the same count; it does not where qpdf would repair
    // the tree): the full reading then draws from a repaired copy.
    if (!renderer()) {
        qpdf.reset();
        declaredPageCount_.reset();
        firstPageOnly_.clear();
        lastError = {};
        return std::nullopt;
    }
    return declaredPageCount_;
}

void PDFStorage::notePageTooLargeToDraw() {
    pageTooLargeToDraw.reset();
    if (!file || pages().empty()) return;
    const QString path = QFileInfo(file->path()).absoluteFilePath();
    const auto known = PDFFileFacts::find(path, PDFFileIdentity::of(file->status()));
    if (known && known->firstPage == PDFFileSummary::FirstPage::tooLarge)
        pageTooLargeToDraw = pages().front().getObjGen();
}

const std::vector<QPDFObjectHandle>& PDFStorage::pages() const {
    if (!qpdf) return noPages;
    if (declaredPageCount_) return firstPageOnly_;
    try {
        return qpdf->getAllPages();
    } catch (const std::exception& error) {
        fail(PDFError::from(PDFError::Code::damaged, error));
        return noPages;
    }
}

int PDFStorage::indexOfPage(QPDFObjGen page) const {
    if (!qpdf) return -1;
    if (declaredPageCount_) return firstPageOnly_.front().getObjGen() == page ? 0 : -1;
    try {
        return qpdf->findPage(page);
    } catch (const std::exception& error) {
        fail(PDFError::from(PDFError::Code::damaged, error));
        return -1;
    }
}

void PDFStorage::markChanged() {
    changed = true;
    renderer_.reset();
}

std::shared_ptr<const PDFFileSource> PDFStorage::ownFileAt(const QString& path) const {
    if (!ownFile) return nullptr;
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    return absolutePath == openedPath || absolutePath == url.toLocalFile() ? ownFile : nullptr;
}

PDFError PDFStorage::checkOutput(const QByteArray& bytes) const {
    return checkWrittenPDF(bytes, expectedPageCount, openedWith);
}

PDFError PDFStorage::checkOutput(const std::shared_ptr<const PDFFileSource>& written, const std::string& password,
                                 WrittenProtection protection) const {
    return checkWrittenPDF(written, expectedPageCount, password, protection);
}

void PDFStorage::retainSource(const std::shared_ptr<PDFStorage>& source) {
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void PDFStorage::prepareForPageCopies() {
    if (preparedForPageCopies || !qpdf) return;
    preparedForPageCopies = true;
    try {
        // Only leaves out what no page draws: on failure the pages keep all they had.
        dropUnusedSharedResources(*qpdf);
    } catch (const std::exception&) {}
    qpdf->pushInheritedAttributesToPage();
}

void PDFStorage::pageCopiedFrom(PDFStorage& source, QPDFObjectHandle original, QPDFObjectHandle copy) {
    if (layersCarriedFrom.insert(&source).second) carryOptionalContent(*qpdf, *source.qpdf);
    copiedLinks.pageCopied(&source, original, copy);
    copiedForms.pageCopied(*qpdf, *source.qpdf, original);
}

bool PDFStorage::usesObjectStreams() const {
    if (!objectStreams_) {
        objectStreams_ = false;
        for (const auto& [id, entry] : qpdf->getXRefTable()) {
            if (entry.getType() == 2) {
                objectStreams_ = true;
                break;
            }
        }
    }
    return *objectStreams_;
}

void PDFStorage::configureWriter(QPDFWriter& writer) const {
    bool sourcesUseObjectStreams = false;
    for (const auto& source : sources) {
        if (!source->qpdf) continue;
        writer.setMinimumPDFVersion(versionOf(*source->qpdf));
        sourcesUseObjectStreams = sourcesUseObjectStreams || source->usesObjectStreams();
    }
    if (sourcesUseObjectStreams && !usesObjectStreams()) writer.setObjectStreamMode(qpdf_o_generate);
}

QByteArray PDFStorage::serialize(Protection protection, const QString& userPassword,
                                 const QString& ownerPassword) const {
    if (!qpdf) return {};
    try {
        QByteArray output;
        AppendingPipeline pipeline(output);
        QPDFWriter writer(*qpdf);
        writer.setOutputPipeline(&pipeline);
        configureWriter(writer);
        protect(writer, protection, userPassword, ownerPassword);
        writer.write();
        return output;
    } catch (const std::exception& error) {
        fail(PDFError::from(PDFError::Code::writeFailed, error));
        return {};
    }
}

void PDFStorage::serializeTo(FILE* stream, Protection protection, const QString& userPassword,
                             const QString& ownerPassword) const {
    if (!qpdf) throw std::runtime_error("the document is locked");
    QPDFWriter writer(*qpdf);
    writer.setOutputFile("output", stream, false);
    configureWriter(writer);
    protect(writer, protection, userPassword, ownerPassword);
    writer.write();
}

bool PDFStorage::originalBytesAreCurrent() const {
    return !qpdf || (!changed && (file || !bytes.isEmpty()));
}

QByteArray PDFStorage::originalBytes() const {
    if (!file) return bytes;
    PDFError error;
    QByteArray read = file->readAll(error);
    if (read.isEmpty()) fail(error);
    return read;
}

QByteArray PDFStorage::currentBytes() const {
    if (originalBytesAreCurrent()) return originalBytes();
    QByteArray made = serialize(Protection::keepSource);
    if (made.isEmpty()) return {};
    PDFError failure = changedSourceError();
    if (!failure.isFailure()) failure = checkOutput(made);
    if (failure.isFailure()) {
        fail(failure);
        return {};
    }
    return made;
}

PDFError PDFStorage::changedSourceError() const {
    if (file && !file->isUnchanged()) return file->changedError();
    for (const auto& source : sources) {
        PDFError failure = source->changedSourceError();
        if (failure.isFailure()) return failure;
    }
    return {};
}

const PDFError& PDFStorage::fail(PDFError error) const {
    lastError = std::move(error);
    return lastError;
}

PDFDrawingSource PDFStorage::drawingSource(Reader reader) const {
    // The original file or bytes draw fastest, but only when qpdf read them as they are: after a
    // repair the two readers may disagree on the pages.
    const int pageNotToDraw = pageTooLargeToDraw ? indexOfPage(*pageTooLargeToDraw) : -1;
    if ((repaired && reader == Reader::renderer) || changed || (!file && bytes.isEmpty()))
        return {serialize(Protection::keepSource), password, {}, pageNotToDraw};
    return {bytes, password, file, pageNotToDraw};
}

PDFRenderer* PDFStorage::renderer() {
    if (renderer_ && renderer_->thread() == QThread::currentThread()) return renderer_.get();
    renderer_.reset();
    // pdfium walks page trees by recursion too: it only gets bytes whose tree qpdf checked.
    if (!qpdf) return nullptr;
    auto made = std::make_unique<PDFRenderer>(drawingSource());
    if (!made->isReady() || made->pageCount() != declaredPageCount_.value_or(int(pages().size()))) {
        const PDFError changedFile = changedSourceError();
        fail(changedFile.isFailure()
                 ? changedFile
                 : PDFError{PDFError::Code::drawFailed, QStringLiteral("the renderer could not load the document")});
        return nullptr;
    }
    renderer_ = std::move(made);
    return renderer_.get();
}
