#include "platform/pdf/PDFCopiedLinks.h"

namespace {

// The explicit destination of a link annotation: its /Dest, or the /D of its GoTo action.
QPDFObjectHandle destinationOf(QPDFObjectHandle annotation) {
    if (!annotation.isDictionary()) return QPDFObjectHandle::newNull();
    QPDFObjectHandle dest = annotation.getKey("/Dest");
    if (dest.isArray()) return dest;
    QPDFObjectHandle action = annotation.getKey("/A");
    if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) {
        dest = action.getKey("/D");
        if (dest.isArray()) return dest;
    }
    return QPDFObjectHandle::newNull();
}

}  // namespace

void PDFCopiedLinks::pageCopied(const void* source, QPDFObjectHandle original, QPDFObjectHandle copy) {
    const auto arrived = waiting_.find({source, original.getObjGen()});
    if (arrived != waiting_.end()) {
        for (QPDFObjectHandle& dest : arrived->second) dest.setArrayItem(0, copy);
        waiting_.erase(arrived);
    }
    QPDFObjectHandle originals = original.getKey("/Annots");
    QPDFObjectHandle copies = copy.getKey("/Annots");
    if (!originals.isArray() || !copies.isArray()) return;
    const int count = std::min(originals.getArrayNItems(), copies.getArrayNItems());
    for (int i = 0; i < count; ++i) {
        QPDFObjectHandle target = destinationOf(originals.getArrayItem(i));
        QPDFObjectHandle copied = destinationOf(copies.getArrayItem(i));
        if (!target.isArray() || !copied.isArray() || target.getArrayNItems() == 0) continue;
        QPDFObjectHandle page = target.getArrayItem(0);
        if (page.isPageObject() && copied.getArrayItem(0).isNull())
            waiting_[{source, page.getObjGen()}].push_back(copied);
    }
}
