#include "platform/pdf/PDFFileProbe.h"

#include <QFileInfo>

#include "platform/pdf/PDFFileFacts.h"
#include "platform/pdf/PDFProbeProcess.h"

namespace {

// Whether what is known answers the call: everything but the picture of a first page that was
// drawn before, or not tried yet.
bool answers(const PDFFileSummary& known, const QSize& thumbnailSize) {
    if (thumbnailSize.isEmpty() || known.status != PDFFileSummary::Status::readable) return true;
    return known.firstPage == PDFFileSummary::FirstPage::undrawable ||
           known.firstPage == PDFFileSummary::FirstPage::late || known.firstPage == PDFFileSummary::FirstPage::tooLarge;
}

}  // namespace

PDFFileSummary probePDFFile(const QString& givenPath, const QSize& thumbnailSize) {
    const QString path = QFileInfo(givenPath).absoluteFilePath();
    const auto before = PDFFileIdentity::ofPath(path);
    if (!before) return {};
    const auto known = PDFFileFacts::find(path, *before);
    if (known && answers(*known, thumbnailSize)) return *known;
    // A list counts what it does not know; what was checked is read as checked again.
    const bool checked = known && known->reading == PDFFileSummary::Reading::checked;
    const auto answered =
        runPDFProbe(path, thumbnailSize, checked ? PDFFileSummary::Reading::checked : PDFFileSummary::Reading::counted);
    if (!answered) return {};  // unreadable for now; the next call tries again
    // Only an answer about the version that is still there is kept.
    if (PDFFileIdentity::ofPath(path) == before) PDFFileFacts::remember(path, *before, *answered);
    return *answered;
}
