#pragma once

#include <map>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <utility>
#include <vector>

// Links between the pages of a document survive copying page by page. qpdf replaces a link
// target that is a page not copied yet with null; this remembers every such link of a copied
// page and points it at the target's copy once that page is copied too. A link to a named
// destination takes that destination along (the catalog's /Dests or the /Dests name tree), under
// the same name unless a destination of another document took it first: then under a new name
// the link is changed to.
class PDFCopiedLinks {
public:
    // `copy` was just made from `original`, a page of the document identified by `source`.
    void pageCopied(const void* source, QPDFObjectHandle original, QPDFObjectHandle copy);

private:
    using Target = std::pair<const void*, QPDFObjGen>;

    // Carries the destination named under `key` in `holder` (a link of a page copied into
    // `into`) from `from`, and names it in the link as it is named in `into`.
    void carryNamedDestination(const void* source, QPDF& from, QPDF& into, QPDFObjectHandle holder,
                               const std::string& key);
    // A copy in `into` of the explicit destination `destination` of source; null when it names
    // no page of source.
    QPDFObjectHandle copiedDestination(const void* source, QPDFObjectHandle destination, QPDF& into);
    // `name`, or when a destination of into has it, the first free "name-2", "name-3", ...
    static std::string freeName(QPDF& into, bool asName, const std::string& name);

    std::map<Target, QPDFObjectHandle> copies_;                         // the copy of every page copied
    std::map<Target, std::vector<QPDFObjectHandle>> waiting_;           // destination arrays to complete
    std::map<std::pair<const void*, std::string>, std::string> names_;  // (source, kind + name)
};
