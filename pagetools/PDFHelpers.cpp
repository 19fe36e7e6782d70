/*
 * Opening PDF data unlocks it with the given password only when the document is locked.
 */
#include "pagetools/PDFHelpers.h"

#include "platform/pdf/PDFDocument.h"

std::shared_ptr<PDFDocument> PDFHelpers::openDocument(const QByteArray& data, const QString& password) {
    std::shared_ptr<PDFDocument> document = PDFDocument::fromData(data);
    if (!document) return nullptr;
    // An unlocked document is returned as is and the password is ignored; a locked one that the
    // password does not open gives nullptr.
    if (document->isLocked() && !document->unlockWithPassword(password)) return nullptr;
    return document;
}
