/*
 * Copies a value from another qpdf document by recursing through direct arrays and dictionaries
 * and handing each indirect object it reaches to copyForeignObject.
 */
#include "platform/pdf/PDFForeignCopy.h"

QPDFObjectHandle copyForeignValue(QPDF& destination, QPDFObjectHandle value) {
    if (value.isIndirect()) return destination.copyForeignObject(value);
    if (value.isArray()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newArray();
        for (const QPDFObjectHandle& item : value.aitems()) copy.appendItem(copyForeignValue(destination, item));
        return copy;
    }
    if (value.isDictionary()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
        for (const auto& [key, item] : value.ditems()) copy.replaceKey(key, copyForeignValue(destination, item));
        return copy;
    }
    // What is left is a direct scalar, which is copied as it is.
    return value.shallowCopy();
}
