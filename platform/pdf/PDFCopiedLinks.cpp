/*
 * Keeps the links of pages copied one at a time pointing into the copies. pageCopied first records
 * each copy under (source, original page id). It then fills in any destination arrays that were
 * waiting for that page. Finally it walks the original and copied /Annots side by side: an
 * explicit destination whose page slot came out null is queued in waiting_, and a named
 * destination is handed to carryNamedDestination. That method looks the name up in the source and
 * copies the destination with copiedDestination, which queues the array itself when its page is
 * not copied yet. It then stores the destination under a free name and remembers the name in
 * names_, so later links to the same name reuse it. Pages may be copied in any order, because the
 * three maps persist across calls.
 */
#include "platform/pdf/PDFCopiedLinks.h"

#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "platform/pdf/PDFForeignCopy.h"

namespace {

// The GoTo action of a link annotation, or null.
QPDFObjectHandle goToActionOf(QPDFObjectHandle annotation) {
    QPDFObjectHandle action = annotation.getKey("/A");
    // Only a GoTo action carries a destination inside the document; any other action type gives
    // null, so destinationOf and nameHolderOf pass such links by.
    if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) return action;
    return QPDFObjectHandle::newNull();
}

// The explicit destination of a link annotation: its /Dest, or the /D of its GoTo action.
QPDFObjectHandle destinationOf(QPDFObjectHandle annotation) {
    if (!annotation.isDictionary()) return QPDFObjectHandle::newNull();
    QPDFObjectHandle dest = annotation.getKey("/Dest");
    // A /Dest that is a name or string is not an explicit destination, so the action's /D is tried
    // next; nameHolderOf deals with the named forms.
    if (dest.isArray()) return dest;
    QPDFObjectHandle action = goToActionOf(annotation);
    if (action.isDictionary() && action.getKey("/D").isArray()) return action.getKey("/D");
    return QPDFObjectHandle::newNull();
}

bool isDestinationName(QPDFObjectHandle value) {
    // A name is looked up in the catalog's /Dests dictionary, a string in the /Dests name tree.
    return value.isName() || value.isString();
}

// Where a link annotation names its destination: its /Dest, or the /D of its GoTo action.
std::optional<std::pair<QPDFObjectHandle, std::string>> nameHolderOf(QPDFObjectHandle annotation) {
    if (!annotation.isDictionary()) return std::nullopt;
    // Checked in the same order as destinationOf. The pair of holder and key lets the caller
    // rewrite that entry in place.
    if (isDestinationName(annotation.getKey("/Dest"))) return std::make_pair(annotation, std::string("/Dest"));
    QPDFObjectHandle action = goToActionOf(annotation);
    if (action.isDictionary() && isDestinationName(action.getKey("/D")))
        return std::make_pair(action, std::string("/D"));
    return std::nullopt;
}

// The explicit destination a name stands for in document: a name in the catalog's /Dests, a
// string in the /Dests name tree. Null when there is none.
QPDFObjectHandle lookUpDestination(QPDF& document, QPDFObjectHandle name) {
    QPDFObjectHandle root = document.getRoot();
    QPDFObjectHandle found = QPDFObjectHandle::newNull();
    if (name.isName()) {
        QPDFObjectHandle dests = root.getKey("/Dests");
        // getName keeps the leading slash, e.g. "/Intro", which is how the dictionary's keys are
        // spelled.
        if (dests.isDictionary()) found = dests.getKey(name.getName());
    } else if (QPDFObjectHandle names = root.getKey("/Names"); names.isDictionary()) {
        QPDFObjectHandle tree = names.getKey("/Dests");
        // findObject leaves found null when the string is not in the tree.
        if (tree.isDictionary()) QPDFNameTreeObjectHelper(tree, document).findObject(name.getUTF8Value(), found);
    }
    // An entry may be a dictionary such as << /D [page /Fit] >>; it is unwrapped so callers only
    // ever see the array.
    if (found.isDictionary()) found = found.getKey("/D");
    // A missing or malformed entry gives null.
    return found.isArray() ? found : QPDFObjectHandle::newNull();
}

QPDFObjectHandle destinationName(bool asName, const std::string& text) {
    // A name stays a name and a string stays a string, so storeDestination and lookUpDestination
    // use the same place for the carried name.
    return asName ? QPDFObjectHandle::newName(text) : QPDFObjectHandle::newUnicodeString(text);
}

void storeDestination(QPDF& document, bool asName, const std::string& name, QPDFObjectHandle destination) {
    QPDFObjectHandle root = document.getRoot();
    if (asName) {
        if (!root.getKey("/Dests").isDictionary())
            root.replaceKey("/Dests", document.makeIndirectObject(QPDFObjectHandle::newDictionary()));
        root.getKey("/Dests").replaceKey(name, destination);
        return;
    }
    if (!root.getKey("/Names").isDictionary()) root.replaceKey("/Names", QPDFObjectHandle::newDictionary());
    QPDFObjectHandle names = root.getKey("/Names");
    if (!names.getKey("/Dests").isDictionary())
        names.replaceKey("/Dests", QPDFNameTreeObjectHelper::newEmpty(document).getObjectHandle());
    QPDFNameTreeObjectHelper(names.getKey("/Dests"), document).insert(name, destination);
}

}  // namespace

void PDFCopiedLinks::pageCopied(const void* source, QPDFObjectHandle original, QPDFObjectHandle copy) {
    // Recorded before any links are resolved, so links found later on this same page to this page
    // find the copy at once.
    copies_[{source, original.getObjGen()}] = copy;
    const auto arrived = waiting_.find({source, original.getObjGen()});
    if (arrived != waiting_.end()) {
        // Slot 0 of each waiting array is null. Setting it completes the link: a link on page 1 to
        // page 5, copied before page 5, is finished here when page 5 arrives.
        for (QPDFObjectHandle& dest : arrived->second) dest.setArrayItem(0, copy);
        waiting_.erase(arrived);
    }
    QPDFObjectHandle originals = original.getKey("/Annots");
    QPDFObjectHandle copies = copy.getKey("/Annots");
    if (!originals.isArray() || !copies.isArray()) return;
    // Annotations are paired by position; the smaller count keeps both indices in range.
    const int count = std::min(originals.getArrayNItems(), copies.getArrayNItems());
    for (int i = 0; i < count; ++i) {
        QPDFObjectHandle target = destinationOf(originals.getArrayItem(i));
        QPDFObjectHandle copied = destinationOf(copies.getArrayItem(i));
        if (target.isArray() && copied.isArray() && target.getArrayNItems() > 0) {
            QPDFObjectHandle page = target.getArrayItem(0);
            // Only a target that is a page and whose copied slot is null is queued; a slot already
            // filled needs nothing.
            if (page.isPageObject() && copied.getArrayItem(0).isNull())
                waiting_[{source, page.getObjGen()}].push_back(copied);
        }
        // The copy's annotation is the one rewritten, so its holder is taken.
        if (const auto named = nameHolderOf(copies.getArrayItem(i)))
            carryNamedDestination(source, *original.getOwningQPDF(), *copy.getOwningQPDF(), named->first,
                                  named->second);
    }
}

void PDFCopiedLinks::carryNamedDestination(const void* source, QPDF& from, QPDF& into, QPDFObjectHandle holder,
                                           const std::string& key) {
    QPDFObjectHandle name = holder.getKey(key);
    const bool asName = name.isName();
    const std::string original = asName ? name.getName() : name.getUTF8Value();
    // The kind prefix keeps a name and a string with the same text apart in names_: name /Intro
    // gives "n/Intro", string (Intro) gives "sIntro".
    const std::string kind = asName ? "n" : "s";
    const auto known = names_.find({source, kind + original});
    std::string carried;
    // A name already carried from this source reuses its carried name, so all its links share one
    // stored destination.
    if (known != names_.end()) {
        carried = known->second;
    } else {
        QPDFObjectHandle destination = copiedDestination(source, lookUpDestination(from, name), into);
        // An unresolvable name leaves the link as it is and is not remembered, so a later link
        // tries the lookup again.
        if (destination.isNull()) return;
        carried = freeName(into, asName, original);
        names_[{source, kind + original}] = carried;
        storeDestination(into, asName, carried, destination);
    }
    // The link is rewritten even when the carried name equals the original.
    holder.replaceKey(key, destinationName(asName, carried));
}

QPDFObjectHandle PDFCopiedLinks::copiedDestination(const void* source, QPDFObjectHandle destination, QPDF& into) {
    // An empty or non-array destination carries nothing.
    if (!destination.isArray() || destination.getArrayNItems() == 0) return QPDFObjectHandle::newNull();
    QPDFObjectHandle page = destination.getArrayItem(0);
    // A first item that is no page object, such as a page number, is not carried.
    if (!page.isPageObject()) return QPDFObjectHandle::newNull();
    // Made indirect so that the handle queued in waiting_ and the one stored in the tree are the
    // same object, and completing one completes the other.
    QPDFObjectHandle copy = into.makeIndirectObject(QPDFObjectHandle::newArray());
    const auto copied = copies_.find({source, page.getObjGen()});
    if (copied != copies_.end()) {
        copy.appendItem(copied->second);
    } else {
        copy.appendItem(QPDFObjectHandle::newNull());
        // The null placeholder waits until pageCopied sees that page.
        waiting_[{source, page.getObjGen()}].push_back(copy);
    }
    for (int i = 1; i < destination.getArrayNItems(); ++i)
        copy.appendItem(copyForeignValue(into, destination.getArrayItem(i)));
    return copy;
}

std::string PDFCopiedLinks::freeName(QPDF& into, bool asName, const std::string& name) {
    std::string free = name;
    // With "/Intro" taken, "/Intro-2" is tried, then "/Intro-3", and so on until a name resolves
    // to nothing.
    for (int n = 2; !lookUpDestination(into, destinationName(asName, free)).isNull(); ++n)
        free = name + "-" + std::to_string(n);
    return free;
}
