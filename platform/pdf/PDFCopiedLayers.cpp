/*
 * Carries a source document's optional content into a destination. When the destination has none
 * yet, the whole /OCProperties is copied. Otherwise each indirect layer is copied into /OCGs and
 * listed as on or off in the default configuration. The source's /Order (when the destination
 * keeps one), /RBGroups and /Locked entries are then appended.
 */
#include "platform/pdf/PDFCopiedLayers.h"

#include <set>

#include "platform/pdf/PDFForeignCopy.h"

namespace {

QPDFObjectHandle arrayAt(QPDFObjectHandle dictionary, const std::string& key) {
    // A missing or non-array entry is replaced by a new empty array, and that array is the one
    // callers append to.
    QPDFObjectHandle array = dictionary.getKey(key);
    if (!array.isArray()) {
        array = QPDFObjectHandle::newArray();
        dictionary.replaceKey(key, array);
    }
    return array;
}

std::set<QPDFObjGen> layersIn(QPDFObjectHandle array) {
    std::set<QPDFObjGen> layers;
    if (array.isArray()) {
        for (const QPDFObjectHandle& layer : array.aitems()) layers.insert(layer.getObjGen());
    }
    return layers;
}

// Appends copies of source's items under key to destination's array of that key.
void appendCopies(QPDF& destination, QPDFObjectHandle to, QPDFObjectHandle from, const std::string& key) {
    QPDFObjectHandle items = from.getKey(key);
    // An absent or empty list leaves the destination without a new key.
    if (!items.isArray() || items.getArrayNItems() == 0) return;
    QPDFObjectHandle target = arrayAt(to, key);
    for (const QPDFObjectHandle& item : items.aitems()) target.appendItem(copyForeignValue(destination, item));
}

}  // namespace

void carryOptionalContent(QPDF& destination, QPDF& source) {
    QPDFObjectHandle from = source.getRoot().getKey("/OCProperties");
    if (!from.isDictionary()) return;
    QPDFObjectHandle root = destination.getRoot();
    QPDFObjectHandle to = root.getKey("/OCProperties");
    if (!to.isDictionary()) {
        root.replaceKey("/OCProperties", copyForeignValue(destination, from));
        return;
    }
    QPDFObjectHandle fromConfig = from.getKey("/D");
    if (!fromConfig.isDictionary()) fromConfig = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle toConfig = to.getKey("/D");
    if (!toConfig.isDictionary()) {
        toConfig = QPDFObjectHandle::newDictionary();
        to.replaceKey("/D", toConfig);
    }
    // Each layer is listed as on or off, so the destination's base state does not change it.
    const bool offUnlessListed = fromConfig.getKey("/BaseState").isNameAndEquals("/OFF");
    // With /BaseState /OFF and /ON [A], layers A and B come out as A on, B off; otherwise a layer
    // is on unless /OFF lists it.
    const std::set<QPDFObjGen> listedOn = layersIn(fromConfig.getKey("/ON"));
    const std::set<QPDFObjGen> listedOff = layersIn(fromConfig.getKey("/OFF"));
    QPDFObjectHandle layers = from.getKey("/OCGs");
    if (!layers.isArray()) return;
    for (const QPDFObjectHandle& layer : layers.aitems()) {
        // Layers are matched against /ON and /OFF by object and generation number, which only
        // indirect objects carry.
        if (!layer.isIndirect()) continue;
        const bool on =
            offUnlessListed ? listedOn.count(layer.getObjGen()) > 0 : listedOff.count(layer.getObjGen()) == 0;
        QPDFObjectHandle copy = destination.copyForeignObject(layer);
        arrayAt(to, "/OCGs").appendItem(copy);
        arrayAt(toConfig, on ? "/ON" : "/OFF").appendItem(copy);
    }
    // /Order is extended only where the destination already has one, while /RBGroups and /Locked
    // are created when needed.
    if (toConfig.getKey("/Order").isArray()) appendCopies(destination, toConfig, fromConfig, "/Order");
    appendCopies(destination, toConfig, fromConfig, "/RBGroups");
    appendCopies(destination, toConfig, fromConfig, "/Locked");
}
