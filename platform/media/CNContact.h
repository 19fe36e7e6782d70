#pragma once

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

// A phone number as it was entered.
struct CNPhoneNumber {
    QString stringValue;

    // The number's digits only ("+1 (555) 010-9999" gives "15550109999").
    QString digits() const;

    bool operator==(const CNPhoneNumber&) const = default;
};

// The parts of a contact a fetch can fill. A contact holds only the parts that were asked for.
enum class CNContactKey {
    namePrefix = 0x01,
    givenName = 0x02,
    middleName = 0x04,
    familyName = 0x08,
    nameSuffix = 0x10,
    phoneNumbers = 0x20,
    emailAddresses = 0x40,
    thumbnailImageData = 0x80,
};
Q_DECLARE_FLAGS(CNContactKeys, CNContactKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(CNContactKeys)

// One contact of the address book, read from a vCard.
struct CNContact {
    // The card's UID; for a card without one, where it was read from.
    QString identifier;
    QString namePrefix;
    QString givenName;
    QString middleName;
    QString familyName;
    QString nameSuffix;
    // In the card's order.
    QList<CNPhoneNumber> phoneNumbers;
    QStringList emailAddresses;
    // The card's embedded photo as stored (JPEG, PNG ...); empty when it has none or only links
    // to one.
    QByteArray thumbnailImageData;

    // Clears every part that is not in keys.
    void keepOnly(CNContactKeys keys);
};

// An address book.
struct CNContainer {
    // The folder's name.
    QString identifier;
    // The name the address book shows: its "displayname" file, else the folder's name.
    QString name;
};
