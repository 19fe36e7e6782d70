/*
 * Checks whether the document's pages share resources, and only then has qpdf cut each page's
 * resources down to what its content uses.
 */
#include "platform/pdf/PDFUnusedResources.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <set>

namespace {

bool pagesShareResources(QPDF& document) {
    std::set<QPDFObjGen> seen;
    const auto seenBefore = [&seen](QPDFObjectHandle object) {
        // True for an indirect object already met on an earlier page or under an earlier key.
        // Direct objects and missing keys never count as shared.
        return object.isIndirect() && !seen.insert(object.getObjGen()).second;
    };
    for (QPDFObjectHandle page : document.getAllPages()) {
        QPDFObjectHandle resources = page.getKey("/Resources");
        if (!resources.isDictionary()) return true;  // inherited from the page tree
        if (seenBefore(resources)) return true;
        for (const char* kind : {"/Font", "/XObject"}) {
            if (seenBefore(resources.getKey(kind))) return true;
        }
    }
    return false;
}

}  // namespace

void dropUnusedSharedResources(QPDF& document) {
    if (pagesShareResources(document)) QPDFPageDocumentHelper(document).removeUnreferencedResources();
}
