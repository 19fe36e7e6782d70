#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/media/CNContact.h"

// One contact as the contacts screen lists it and the table draws it. Shared by the list, its
// rows and the renderer (std::shared_ptr).
class PhoneContact {
public:
    PhoneContact() = default;
    // Given name, a blank and family name (a lone blank when both are empty); the numbers and
    // addresses in the contact's order.
    explicit PhoneContact(const CNContact& contact);

    std::optional<QString> name;
    std::optional<QByteArray> avatarData;
    QStringList phoneNumber;
    QStringList email;
    bool isSelected = true;
    bool isInvited = false;
};

// Which contacts the list keeps: all, those with an e-mail address, those with a phone number.
enum class ContactsFilter { none, mail, message };

// The address book's contacts.
class PhoneContacts {
public:
    // Every contact of every address book: address books in the store's order, contacts in
    // their order within each; nothing sorted or merged across address books. An address book
    // that cannot be read is left out, with the console line "Error fetching containers" (also
    // printed once when the address books cannot be listed at all).
    static QList<CNContact> fetchContacts();
};
