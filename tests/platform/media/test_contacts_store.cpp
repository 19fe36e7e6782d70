/*
 * Tests parseVCards on vCard 2.1, 3.0 and 4.0 input, including folded lines, escapes,
 * quoted-printable text, charsets, embedded photos and broken input. It also tests CNContactStore,
 * which reads .vcf files from container folders under storePath. The store tests check container
 * order and naming, authorisation handling, and the merging of cards that share a UID into one
 * contact limited to the requested keys. Each test starts from an empty store folder with
 * authorisation undecided.
 */
#include <QDir>
#include <QFile>

#include "platform/media/CNContactFormatter.h"
#include "platform/media/CNContactStore.h"
#include "platform/media/VCardParser.h"
#include "support/TestMain.h"

namespace {

// Creates the container folder on demand under storePath, so tests can lay out a store item by
// item.
void writeItem(const QString& container, const QString& name, const QByteArray& card) {
    const QString folder = QDir(CNContactStore::storePath()).filePath(container);
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(card);
}

// Builds a version 3.0 card with CRLF line ends. An empty uid still writes a "UID:" line with no
// value.
QByteArray card(const QByteArray& uid, const QByteArray& body) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\n" + body + "END:VCARD\r\n";
}

QStringList numbers(const CNContact& contact) {
    QStringList texts;
    for (const CNPhoneNumber& number : contact.phoneNumbers) texts << number.stringValue;
    return texts;
}

// Used both as the photo embedded in cards and as the expected thumbnailImageData.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");

}  // namespace

class TestContactsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Wiping the store and resetting authorisation stops containers and authorisation left by one
    // test from reaching the next.
    void init() {
        QDir(CNContactStore::storePath()).removeRecursively();
        CNContactStore::setAuthorizationStatus(CNAuthorizationStatus::notDetermined);
    }

    void parsesEachVersion_data() {
        QTest::addColumn<QByteArray>("vcard");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("phones");
        QTest::addColumn<QStringList>("emails");
        QTest::addColumn<QByteArray>("photo");

        // Escaped "\;" and "\," become plain characters inside a name part. A line break followed
        // by a space continues the previous line, so "+1 555", CRLF, two spaces and "0100" gives
        // "+1 555 0100". The "item1." group prefix is dropped, and a quoted parameter holding a
        // colon does not end the property name.
        QTest::newRow("3.0 folded and escaped")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:O\\;Neil\\, Jr.;Ann;;;\r\nFN:Ann O;Neil\r\n"
                   "TEL;TYPE=CELL:+1 555\r\n  0100\r\nitem1.EMAIL;TYPE=INTERNET:ann@exa\r\n mple.org\r\n"
                   "X-SOCIAL;TYPE=\"a:b\":ignored\r\nNOTE:line\\nbreak\r\nTEL:555-0101\r\n"
                   "PHOTO;ENCODING=b;TYPE=PNG:" +
                   kPng.toBase64() + "\r\nEND:VCARD\r\n")
            << "Ann"
            << "O;Neil, Jr." << QStringList{"+1 555 0100", "555-0101"} << QStringList{"ann@example.org"} << kPng;
        // Uses bare LF line ends. The "=" at a line end is a quoted-printable soft break, so
        // "Ren=" plus "=E9" gives "René", decoded as ISO-8859-1. The base64 photo runs over two
        // lines and ends at the blank line.
        QTest::newRow("2.1 quoted-printable, charsets, bare parameters, base64 photo")
            << QByteArray(
                   "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;Ren=\n=E9\n"
                   "FN;CHARSET=UTF-8;QUOTED-PRINTABLE:Ren=C3=A9 M=C3=BCller\nTEL;HOME;VOICE:030 1234\n"
                   "PHOTO;PNG;BASE64:\n" +
                   kPng.toBase64().left(40) + "\n" + kPng.toBase64().mid(40) +
                   "\n\nEMAIL;INTERNET:rene@example.de\nEND:VCARD\n")
            << QString::fromUtf8("René") << QString::fromUtf8("Müller") << QStringList{"030 1234"}
            << QStringList{"rene@example.de"} << kPng;
        // With no N property, the whole FN becomes the given name and the family name stays empty.
        // The "tel:" scheme is stripped from the URI value.
        QTest::newRow("4.0 without N takes FN, tel URI, data URI photo")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Studio Nord\r\nTEL;VALUE=uri;TYPE=work:tel:+49-30-1\r\n"
                   "PHOTO:data:image/png;base64," +
                   kPng.toBase64() + "\r\nEND:VCARD\r\n")
            << "Studio Nord"
            << "" << QStringList{"+49-30-1"} << QStringList{} << kPng;
        // The card nested under AGENT, with its number 999, is skipped. A photo given as a URL is
        // not fetched, so no photo data results.
        QTest::newRow("no name at all, photo by link, nested card skipped")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Agent\r\nTEL:999\r\nEND:VCARD\r\n"
                   "PHOTO;VALUE=URL:http://example.org/a.png\r\nTEL:112\r\nEND:VCARD\r\n")
            << ""
            << "" << QStringList{"112"} << QStringList{} << QByteArray();
        // A leading byte-order mark, junk lines and a line without a colon are ignored. A card cut
        // off before END still yields a contact.
        QTest::newRow("cut off before END, garbage around")
            << QByteArray("\xEF\xBB\xBFjunk\r\nBEGIN:VCARD\r\nnot a property\r\nN:Doe;Jo\r\nEMAIL:jo@example.org")
            << "Jo"
            << "Doe" << QStringList{} << QStringList{"jo@example.org"} << QByteArray();
    }

    void parsesEachVersion() {
        QFETCH(QByteArray, vcard);
        const QList<CNContact> contacts = parseVCards(vcard);
        QCOMPARE(contacts.size(), 1);
        const CNContact& contact = contacts.first();
        QTEST(contact.givenName, "given");
        QTEST(contact.familyName, "family");
        QTEST(numbers(contact), "phones");
        QTEST(contact.emailAddresses, "emails");
        QTEST(contact.thumbnailImageData, "photo");
    }

    // Only visible .vcf files count: notes.txt, .hidden.vcf and the hidden .cache container are
    // never read.
    void readsContainersInOrderAndUnifiesCardsOfOneContact() {
        writeItem("work", "b.vcf", card("u-1", "N:Lee;Kim;;;\r\nTEL:1\r\nEMAIL:kim@work.example\r\n"));
        writeItem("work", "a.vcf", card("u-2", "N:Abe;Al;;;\r\n"));
        writeItem("work", "c.vcf",
                  card("u-1", "N:Other;Name;;;\r\nTEL:1\r\nTEL:2\r\nPHOTO;ENCODING=b:" + kPng.toBase64() + "\r\n"));
        writeItem("work", "notes.txt", card("u-3", "N:Not;Read;;;\r\n"));
        writeItem("work", ".hidden.vcf", card("u-4", "N:Not;Read;;;\r\n"));
        writeItem("family", "two.vcf", card("", "FN:First\r\n") + card("", "FN:Second\r\n"));
        writeItem(".cache", "x.vcf", card("u-5", "FN:Hidden\r\n"));
        // A displayname file in a container folder supplies the container's name. Its trailing
        // newline is not part of that name.
        QFile displayName(QDir(CNContactStore::storePath()).filePath("work/displayname"));
        QVERIFY(displayName.open(QIODevice::WriteOnly));
        displayName.write("Work contacts\n");
        displayName.close();

        CNContactStore store;
        const auto containers = store.containers();
        QVERIFY(containers);
        QCOMPARE(containers->size(), 2);
        // Containers come in name order, and a container without a displayname file is named after
        // its folder.
        QCOMPARE(containers->at(0).identifier, QStringLiteral("family"));
        QCOMPARE(containers->at(0).name, QStringLiteral("family"));
        QCOMPARE(containers->at(1).name, QStringLiteral("Work contacts"));
        // Reading the store while authorisation is undecided makes it authorized.
        QCOMPARE(CNContactStore::authorizationStatus(), CNAuthorizationStatus::authorized);

        const auto family = store.unifiedContactsInContainer("family", CNContactKey::givenName);
        QVERIFY(family);
        QCOMPARE(family->size(), 2);
        QCOMPARE(family->at(1).givenName, QStringLiteral("Second"));
        // Cards without a UID are never merged: each gets its own identifier, even when they share
        // a file.
        QVERIFY(family->at(0).identifier != family->at(1).identifier);

        const CNContactKeys names =
            CNContactFormatter::descriptorForRequiredKeysForStyle(CNContactFormatterStyle::fullName);
        const auto work =
            store.unifiedContactsInContainer("work", names | CNContactKey::phoneNumbers | CNContactKey::emailAddresses);
        QVERIFY(work);
        // b.vcf and c.vcf share UID u-1 and merge into one contact, so the work container holds
        // two. Al Abe, from a.vcf, comes first.
        QCOMPARE(work->size(), 2);
        QCOMPARE(work->at(0).familyName, QStringLiteral("Abe"));
        const CNContact& kim = work->at(1);
        // The name comes from b.vcf, which sorts before c.vcf, and the phone numbers merge as "1"
        // and "2" with the shared "1" listed once.
        QCOMPARE(CNContactFormatter::stringFromContact(kim, CNContactFormatterStyle::fullName),
                 QStringLiteral("Kim Lee"));
        QCOMPARE(numbers(kim), (QStringList{"1", "2"}));
        QCOMPARE(kim.emailAddresses, QStringList{"kim@work.example"});
        QVERIFY(kim.thumbnailImageData.isEmpty());  // not asked for

        // The photo in c.vcf appears only when thumbnailImageData is among the requested keys.
        const auto withPhotos = store.unifiedContactsInContainer("work", CNContactKey::thumbnailImageData);
        QCOMPARE(withPhotos->at(1).thumbnailImageData, kPng);
    }

    void failsWithoutAccessOrAddressBook() {
        CNContactStore store;
        QString error;
        // A store folder that does not exist yet gives an empty container list, not a failure.
        QCOMPARE(store.containers(&error)->size(), 0);  // no store folder yet: no address book
        QVERIFY(!store.unifiedContactsInContainer("missing", CNContactKey::givenName, &error));
        QVERIFY(!error.isEmpty());
        writeItem("work", "a.vcf", card("u-1", "FN:A\r\n"));
        // A container name that climbs out of the store with ".." is refused, even though the work
        // container now exists.
        QVERIFY(!store.unifiedContactsInContainer("../contacts/work", CNContactKey::givenName));

        // After access is denied, both calls fail, and containers also fills in the error text.
        CNContactStore::setAuthorizationStatus(CNAuthorizationStatus::denied);
        error.clear();
        QVERIFY(!store.containers(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!store.unifiedContactsInContainer("work", CNContactKey::givenName));
    }

    void formatsNamesAndDigits() {
        CNContact contact;
        // An empty contact formats to an empty string, not to spaces.
        QCOMPARE(CNContactFormatter::stringFromContact(contact, CNContactFormatterStyle::fullName), QString());
        contact.namePrefix = "Dr.";
        contact.familyName = "Ng";
        contact.nameSuffix = "PhD";
        QCOMPARE(CNContactFormatter::stringFromContact(contact, CNContactFormatterStyle::fullName),
                 QStringLiteral("Dr. Ng PhD"));
        // digits keeps only the digit characters, in order: 1, 555, 010, 9999 and 7 join to
        // "155501099997".
        QCOMPARE(CNPhoneNumber{"+1 (555) 010-9999 ext. 7"}.digits(), QStringLiteral("155501099997"));
    }
};

TAVRICK_TEST_MAIN(TestContactsStore)
#include "test_contacts_store.moc"
