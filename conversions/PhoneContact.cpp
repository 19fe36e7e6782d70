/*
 * Turns address-book entries into PhoneContact rows, and fetches every entry from every address
 * book with the keys those rows read.
 */
#include "conversions/PhoneContact.h"

#include "platform/foundation/Console.h"
#include "platform/media/CNContactFormatter.h"
#include "platform/media/CNContactStore.h"

PhoneContact::PhoneContact(const CNContact& contact)
    : name(contact.givenName + u' ' + contact.familyName), email(contact.emailAddresses) {
    if (!contact.thumbnailImageData.isEmpty()) avatarData = contact.thumbnailImageData;
    // Only the string form of each number is kept, in the contact's order.
    for (const CNPhoneNumber& number : contact.phoneNumbers) phoneNumber.append(number.stringValue);
}

QList<CNContact> PhoneContacts::fetchContacts() {
    const QString failure = QStringLiteral("Error fetching containers");
    CNContactStore store;
    // The keys requested: those the full-name formatter needs, plus the numbers, addresses and
    // thumbnail that the PhoneContact constructor reads.
    const CNContactKeys keys =
        CNContactFormatter::descriptorForRequiredKeysForStyle(CNContactFormatterStyle::fullName) |
        CNContactKey::phoneNumbers | CNContactKey::emailAddresses | CNContactKey::thumbnailImageData;
    const auto containers = store.containers();
    if (!containers) Console::print(failure);

    QList<CNContact> contacts;
    // With no container list the loop runs over an empty list, so the result is empty.
    for (const CNContainer& container : containers.value_or(QList<CNContainer>())) {
        const auto found = store.unifiedContactsInContainer(container.identifier, keys);
        if (found) {
            contacts.append(*found);
        } else {
            Console::print(failure);
        }
    }
    return contacts;
}
