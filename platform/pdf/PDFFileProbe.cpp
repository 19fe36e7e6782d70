#include "platform/pdf/PDFFileProbe.h"

#include <sys/stat.h>
#include <QFileInfo>

#include "platform/pdf/PDFOpenVerdicts.h"
#include "platform/pdf/PDFProbeProcess.h"

PDFFileSummary probePDFFile(const QString& givenPath, const QSize& thumbnailSize) {
    const QString path = QFileInfo(givenPath).absoluteFilePath();
    struct stat before {};
    const QByteArray encodedPath = path.toLocal8Bit();
    if (::stat(encodedPath.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return {};
    const QByteArray key = PDFOpenVerdicts::keyOfFile(path, before);
    if (const auto known = PDFOpenVerdicts::find(key)) {
        // A verdict answers everything but a thumbnail of a readable file.
        if (known->status != PDFFileSummary::Status::readable || thumbnailSize.isEmpty()) return *known;
    }
    const auto answered = runPDFProbe(path, thumbnailSize);
    if (!answered) return {};  // unreadable for now; the next call tries again
    const PDFFileSummary& summary = *answered;
    struct stat after {};
    if (::stat(encodedPath.constData(), &after) == 0 && PDFOpenVerdicts::keyOfFile(path, after) == key)
        PDFOpenVerdicts::remember(key, summary);
    return summary;
}
