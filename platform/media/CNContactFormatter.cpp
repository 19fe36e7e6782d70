/*
 * Builds a full name from the five name parts; style is ignored because fullName is the only
 * style.
 */
#include "platform/media/CNContactFormatter.h"

#include <QStringList>

CNContactKeys CNContactFormatter::descriptorForRequiredKeysForStyle(CNContactFormatterStyle) {
    return CNContactKey::namePrefix | CNContactKey::givenName | CNContactKey::middleName | CNContactKey::familyName |
           CNContactKey::nameSuffix;
}

QString CNContactFormatter::stringFromContact(const CNContact& contact, CNContactFormatterStyle) {
    QStringList parts{contact.namePrefix, contact.givenName, contact.middleName, contact.familyName,
                      contact.nameSuffix};
    // QString compares null and empty strings as equal, so both kinds of empty part are dropped.
    parts.removeAll(QString());
    return parts.join(u' ');
}
