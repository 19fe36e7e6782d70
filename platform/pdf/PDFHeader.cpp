/*
 * Looks for the PDF marker only within the first 1024 bytes.
 */
#include "platform/pdf/PDFHeader.h"

#include <algorithm>

bool hasPDFHeader(const QByteArray& head) {
    return QByteArrayView(head).first(std::min<qsizetype>(head.size(), 1024)).contains("%PDF-");
}
