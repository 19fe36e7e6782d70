/*
 * Normalises a phone number to its digits and trims a contact to the parts that were asked for.
 */
#include "platform/media/CNContact.h"

QString CNPhoneNumber::digits() const {
    QString result;
    for (const QChar c : stringValue) {
        // digitValue accepts any Unicode decimal digit, so an Arabic-Indic "٣" becomes an ASCII
        // '3'.
        if (c.isDigit()) result.append(QChar(u'0' + c.digitValue()));
    }
    return result;
}

// identifier is never cleared, whatever keys holds.
void CNContact::keepOnly(CNContactKeys keys) {
    if (!keys.testFlag(CNContactKey::namePrefix)) namePrefix.clear();
    if (!keys.testFlag(CNContactKey::givenName)) givenName.clear();
    if (!keys.testFlag(CNContactKey::middleName)) middleName.clear();
    if (!keys.testFlag(CNContactKey::familyName)) familyName.clear();
    if (!keys.testFlag(CNContactKey::nameSuffix)) nameSuffix.clear();
    if (!keys.testFlag(CNContactKey::phoneNumbers)) phoneNumbers.clear();
    if (!keys.testFlag(CNContactKey::emailAddresses)) emailAddresses.clear();
    if (!keys.testFlag(CNContactKey::thumbnailImageData)) thumbnailImageData.clear();
}
