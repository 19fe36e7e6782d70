#pragma once

#include <map>
#include <qpdf/QPDFObjectHandle.hh>
#include <utility>
#include <vector>

// Links between the pages of a document survive copying page by page. qpdf replaces a link
// target that is a page not copied yet with null; this remembers every such link of a copied
// page and points it at the target's copy once that page is copied too.
class PDFCopiedLinks {
public:
    // `copy` was just made from `original`, a page of the document identified by `source`.
    void pageCopied(const void* source, QPDFObjectHandle original, QPDFObjectHandle copy);

private:
    using Target = std::pair<const void*, QPDFObjGen>;
    std::map<Target, std::vector<QPDFObjectHandle>> waiting_;  // destination arrays to complete
};
