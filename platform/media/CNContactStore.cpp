/*
 * Reads address books as folders of .vcf files under the generic data folder's "contacts". The
 * access status is kept in UserDefaults, and the first read grants it. unifiedContactsInContainer
 * parses each file, trims each card to the requested keys and merges cards sharing a UID into the
 * first one seen.
 */
#include "platform/media/CNContactStore.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include "platform/foundation/UserDefaults.h"
#include "platform/media/VCardParser.h"

namespace {

// The status is stored as its integer value.
const QString kAuthorizationKey = QStringLiteral("ContactsAuthorizationStatus");

// Grants access on the first read; false when access is refused.
bool hasAccess(QString* error) {
    // The first read stores authorized for good; any other status that was set stays.
    if (CNContactStore::authorizationStatus() == CNAuthorizationStatus::notDetermined)
        CNContactStore::setAuthorizationStatus(CNAuthorizationStatus::authorized);
    if (CNContactStore::authorizationStatus() == CNAuthorizationStatus::authorized) return true;
    if (error) *error = QStringLiteral("Access to the contacts is not granted.");
    return false;
}

template <typename T>
std::optional<T> failure(QString* error, const QString& reason) {
    if (error) *error = reason;
    return std::nullopt;
}

void appendMissing(QStringList& into, const QStringList& more) {
    for (const QString& item : more) {
        // Keeps the existing order and appends only items not already present.
        if (!into.contains(item)) into.append(item);
    }
}

void fillEmpty(QString& into, const QString& other) {
    if (into.isEmpty()) into = other;
}

// Adds what a later card of the same contact knows.
void unify(CNContact& contact, const CNContact& other) {
    // The first card's non-empty values win; a later card only fills gaps.
    fillEmpty(contact.namePrefix, other.namePrefix);
    fillEmpty(contact.givenName, other.givenName);
    fillEmpty(contact.middleName, other.middleName);
    fillEmpty(contact.familyName, other.familyName);
    fillEmpty(contact.nameSuffix, other.nameSuffix);
    for (const CNPhoneNumber& number : other.phoneNumbers) {
        // Equality compares the entered text, so "+1 555" and "+1555" are both kept.
        if (!contact.phoneNumbers.contains(number)) contact.phoneNumbers.append(number);
    }
    appendMissing(contact.emailAddresses, other.emailAddresses);
    if (contact.thumbnailImageData.isEmpty()) contact.thumbnailImageData = other.thumbnailImageData;
}

}  // namespace

QString CNContactStore::storePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("contacts"));
}

CNAuthorizationStatus CNContactStore::authorizationStatus() {
    const int value = UserDefaults::standard().objectForKey(kAuthorizationKey).toInt();
    // A stored value outside the enum's range reads as notDetermined.
    return value >= 0 && value <= int(CNAuthorizationStatus::authorized) ? CNAuthorizationStatus(value)
                                                                         : CNAuthorizationStatus::notDetermined;
}

void CNContactStore::setAuthorizationStatus(CNAuthorizationStatus status) {
    UserDefaults::standard().setValue(kAuthorizationKey, int(status));
}

std::optional<QList<CNContainer>> CNContactStore::containers(QString* error) const {
    if (!hasAccess(error)) return std::nullopt;
    const QDir store(storePath());
    // A missing store is an empty list, not an error.
    if (!store.exists()) return QList<CNContainer>();
    if (!store.isReadable())
        return failure<QList<CNContainer>>(error, QStringLiteral("The contacts folder cannot be read."));

    QList<CNContainer> result;
    for (const QString& folder : store.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile displayName(store.filePath(folder + QStringLiteral("/displayname")));
        // A missing, unreadable or blank displayname file falls back to the folder name.
        QString name =
            displayName.open(QIODevice::ReadOnly) ? QString::fromUtf8(displayName.readAll()).trimmed() : QString();
        result.append(CNContainer{folder, name.isEmpty() ? folder : name});
    }
    return result;
}

std::optional<QList<CNContact>> CNContactStore::unifiedContactsInContainer(const QString& containerIdentifier,
                                                                           CNContactKeys keys, QString* error) const {
    if (!hasAccess(error)) return std::nullopt;
    const QDir container(QDir(storePath()).filePath(containerIdentifier));
    // Rejects an empty name, a slash and a leading dot, so the identifier can only name a direct
    // child folder and never "." or "..".
    const bool valid =
        !containerIdentifier.isEmpty() && !containerIdentifier.contains(u'/') && !containerIdentifier.startsWith(u'.');
    if (!valid || !container.exists() || !container.isReadable())
        return failure<QList<CNContact>>(
            error, QStringLiteral("The address book \u201c%1\u201d cannot be read.").arg(containerIdentifier));

    QList<CNContact> contacts;
    QHash<QString, qsizetype> indexByUID;
    const QStringList items =
        container.entryList({QStringLiteral("*.vcf")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& item : items) {
        QFile file(container.filePath(item));
        // A file that cannot be opened is skipped without an error.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QList<CNContact> cards = parseVCards(file.readAll());
        for (qsizetype i = 0; i < cards.size(); ++i) {
            CNContact card = cards[i];
            // Trimming before merging keeps merged data to the requested keys as well.
            card.keepOnly(keys);
            if (!card.identifier.isEmpty() && indexByUID.contains(card.identifier)) {
                unify(contacts[indexByUID.value(card.identifier)], card);
                continue;
            }
            if (card.identifier.isEmpty()) {
                // Example: in "Work", a.vcf's first UID-less card gets "Work/a.vcf" and the card
                // at index 2 gets "Work/a.vcf#2"; i counts every card in the file.
                card.identifier =
                    containerIdentifier + u'/' + item + (i > 0 ? QStringLiteral("#%1").arg(i) : QString());
            } else {
                // contacts.size() is read before the append, so it is the new card's index.
                indexByUID.insert(card.identifier, contacts.size());
            }
            contacts.append(card);
        }
    }
    return contacts;
}
