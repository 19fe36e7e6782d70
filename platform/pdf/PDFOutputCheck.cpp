/*
 * Reopens a just-written PDF, from a file source or from bytes, in a fresh qpdf object and checks
 * that it opens, has a walkable page tree and shows the expected page count. Both overloads hand a
 * loader to one shared check, which turns every qpdf or standard exception into a writeFailed
 * error with its reason. An empty PDFError means the output passed.
 */
#include "platform/pdf/PDFOutputCheck.h"

#include <functional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include "platform/pdf/PDFFileInput.h"
#include "platform/pdf/PDFPageTree.h"

namespace {

PDFError writeFailure(const QString& reason) {
    return {PDFError::Code::writeFailed, reason};
}

// Returns at the first failing test; any exception from loading or from walking the pages ends in
// one of the catch branches below.
PDFError check(const std::function<void(QPDF&)>& process, int pageCount, bool encrypted) {
    QPDF written;
    // Keeps qpdf from printing its warnings about repaired damage; only thrown errors count here.
    written.setSuppressWarnings(true);
    try {
        process(written);
        // Only a protected write asks for this; an output that came out unencrypted from one fails
        // even though it opens.
        if (encrypted && !written.isEncrypted()) return writeFailure(QStringLiteral("the output is not encrypted"));
        if (!hasWalkablePageTree(written)) return writeFailure(QStringLiteral("the output has no readable page tree"));
        const auto pages = written.getAllPages().size();
        if (pages != size_t(pageCount))
            return writeFailure(QStringLiteral("the output shows %1 pages instead of %2").arg(pages).arg(pageCount));
    } catch (const QPDFExc& error) {
        // qpdf refuses the given password: the output's encryption does not accept what it was
        // written with.
        if (error.getErrorCode() == qpdf_e_password)
            return writeFailure(QStringLiteral("the protected file does not open with its password"));
        return writeFailure(QStringLiteral("the output does not open: ") + QString::fromLocal8Bit(error.what()));
    } catch (const std::exception& error) {
        return writeFailure(QStringLiteral("the output does not open: ") + QString::fromLocal8Bit(error.what()));
    }
    return {};
}

}  // namespace

PDFError checkWrittenPDF(const std::shared_ptr<const PDFFileSource>& written, int pageCount,
                         const std::string& password, WrittenProtection protection) {
    // The lambda captures by reference, which holds because check calls it at once, while written
    // and password are still alive.
    return check(
        [&](QPDF& output) { output.processInputSource(std::make_shared<PDFFileInput>(written), password.c_str()); },
        pageCount, protection == WrittenProtection::encrypted);
}

// Output held in memory is never required to be encrypted.
PDFError checkWrittenPDF(const QByteArray& bytes, int pageCount, const std::string& password) {
    return check(
        [&](QPDF& written) {
            written.processMemoryFile("output", bytes.constData(), size_t(bytes.size()), password.c_str());
        },
        pageCount, false);
}
