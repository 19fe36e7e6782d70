#include "platform/pdf/PDFOpenGuard.h"

#include "platform/pdf/PDFFileFacts.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFOpenVerdicts.h"
#include "platform/pdf/PDFProbeProcess.h"

namespace {

constexpr qint64 kBytesRememberedFromFiles = 64 * 1024 * 1024;

bool mayOpen(const PDFFileSummary& summary) {
    return summary.status == PDFFileSummary::Status::readable ||
           summary.status == PDFFileSummary::Status::needsPassword;
}

// The verdict on `bytes` under `key`, from memory or from the helper reading them.
bool checked(const QByteArray& key, const QByteArray& bytes) {
    if (const auto known = PDFOpenVerdicts::find(key)) return mayOpen(*known);
    const auto summary = runPDFProbeOnData(bytes);
    if (!summary) return false;
    PDFOpenVerdicts::remember(key, *summary);
    return mayOpen(*summary);
}

}  // namespace

bool pdfFileMayOpen(const QString& path, const struct stat& status, const std::function<QByteArray()>& readBytes) {
    if (PDFOpenBudget::inProcessOpensTrusted()) return true;
    const PDFFileIdentity identity = PDFFileIdentity::of(status);
    // Only a checked version opens here; a counted one is checked now (and known as checked).
    const auto known = PDFFileFacts::find(path, identity);
    if (known && known->reading == PDFFileSummary::Reading::checked) return mayOpen(*known);
    const auto summary = runPDFProbe(path, {}, PDFFileSummary::Reading::checked);
    if (!summary) return false;
    if (PDFFileIdentity::ofPath(path) != identity) {
        const QByteArray bytes = readBytes();
        return !bytes.isEmpty() && checked(PDFOpenVerdicts::keyOfData(bytes), bytes);
    }
    PDFFileFacts::remember(path, identity, *summary);
    // The tools often open a file's bytes again from memory: they need no second check. Only a
    // file of a size the tools read whole is read for it.
    if (status.st_size <= kBytesRememberedFromFiles) {
        const QByteArray bytes = readBytes();
        if (!bytes.isEmpty()) PDFOpenVerdicts::remember(PDFOpenVerdicts::keyOfData(bytes), *summary);
    }
    return mayOpen(*summary);
}

bool pdfDataMayOpen(const QByteArray& bytes) {
    if (PDFOpenBudget::inProcessOpensTrusted()) return true;
    return checked(PDFOpenVerdicts::keyOfData(bytes), bytes);
}

bool pdfDataMayUnlock(const QByteArray& bytes, const QString& password) {
    if (PDFOpenBudget::inProcessOpensTrusted()) return true;
    const QByteArray key = PDFOpenVerdicts::keyOfUnlock(bytes, password);
    if (const auto known = PDFOpenVerdicts::find(key)) return known->status == PDFFileSummary::Status::readable;
    const auto summary = runPDFProbeOnData(bytes, password);
    if (!summary) return false;
    PDFOpenVerdicts::remember(key, *summary);
    return summary->status == PDFFileSummary::Status::readable;
}

bool pdfFileMayUnlock(int descriptor, const QString& password) {
    if (PDFOpenBudget::inProcessOpensTrusted()) return true;
    const auto summary = runPDFProbeOnDescriptor(descriptor, password);
    return summary && summary->status == PDFFileSummary::Status::readable;
}
