#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "platform/media/CNContact.h"

// Whether the app may read the address book. Kept in the app's settings once answered.
enum class CNAuthorizationStatus { notDetermined, restricted, denied, authorized };

// The address book: vCard files in vdir layout under $XDG_DATA_HOME/contacts/. Each folder
// there is an address book (a container) holding one card per ".vcf" item; hidden entries are
// skipped, and containers and items are read in name order. Main thread only.
//
// The address book is the user's own folder, so the first read grants access and the answer is
// kept; a kept denial makes every read fail.
class CNContactStore {
public:
    static QString storePath();

    static CNAuthorizationStatus authorizationStatus();
    // Changes the kept answer (settings, tests).
    static void setAuthorizationStatus(CNAuthorizationStatus status);

    // Every address book. nullopt and a reason in error when access is denied or the folder
    // cannot be read; a store folder that does not exist holds no address book.
    std::optional<QList<CNContainer>> containers(QString* error = nullptr) const;

    // The contacts of one address book with the parts named by keys. Cards that share a UID are
    // one contact (unified): the first card's parts, completed by the later ones, with their
    // numbers and addresses added. nullopt and a reason in error when access is denied or the
    // address book cannot be read; an item that cannot be read is left out.
    std::optional<QList<CNContact>> unifiedContactsInContainer(const QString& containerIdentifier, CNContactKeys keys,
                                                               QString* error = nullptr) const;
};
