/*
 * Tests the contacts-to-PDF tool end to end. vCard files written into the contact store's folder
 * are read into the screen's list. The tests also exercise the list's check boxes and keyboard
 * handling, and the convert button, which writes a PDF into the app folder. init gives each test a
 * fresh store, authorization set back to notDetermined, an empty app folder and a newly launched
 * app, and cleanup destroys that app. ContactsToPDFCreator is also driven directly, and its page
 * breaks, row contents and drawn lines are read back from the produced PDF as text and ink.
 */
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>

#include "ConversionsFixture.h"
#include "ProducedDocuments.h"
#include "conversions/ContactsTableViewCell.h"
#include "conversions/ContactsToPDFCreator.h"
#include "conversions/ContactsToPDFVC.h"
#include "conversions/EditTextVC.h"
#include "documents/FileNaming.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/media/CNContactStore.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "support/ConsoleCapture.h"
#include "support/PageInk.h"
#include "support/TestMain.h"

namespace {

// Writes one vCard into a folder named book under the store path, creating the folder first; every
// entry in lines must end in CRLF, since the header and END line are joined to it with no
// separator.
void writeCard(const QString& book, const QString& item, const QByteArray& lines) {
    const QString folder = QDir(CNContactStore::storePath()).filePath(book);
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(item));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n");
}

// n contacts "Person 1" ... in one address book.
void writePeople(int count) {
    for (int i = 1; i <= count; ++i) {
        // Width 2 with '0' fill gives p01.vcf through p13.vcf, so names sort in number order; for
        // i = 7 the card has N:7;Person;;; and TEL:555-7.
        writeCard("people", QStringLiteral("p%1.vcf").arg(i, 2, 10, QChar('0')),
                  QStringLiteral("N:%1;Person;;;\r\nTEL:555-%1\r\n").arg(i).toUtf8());
    }
}

std::shared_ptr<PhoneContact> contact(const QString& name, QStringList phones, QStringList emails) {
    auto person = std::make_shared<PhoneContact>();
    person->name = name;
    person->phoneNumber = std::move(phones);
    person->email = std::move(emails);
    return person;
}

// The symbol the row's check box shows, and what a reader hears of it: a check box, checked
// with the filled symbol.
bool showsSymbol(ContactsTableViewCell* cell, const char* symbol) {
    // Compares the rendered images of the button's icon and the named system symbol, so the check
    // follows what is drawn; a null cell gives false.
    if (!cell || cell->checkBoxBtn->image().toImage() != UIImage::systemImageNamed(symbol).toImage()) return false;
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(cell->checkBoxBtn);
    // checked must be true exactly when the filled symbol is the one shown, tying what a reader
    // hears to the picture.
    return box->role() == QAccessible::CheckBox && box->text(QAccessible::Name) == QStringLiteral("Include contact") &&
           box->state().checked == (QByteArray(symbol) == "checkmark.circle.fill");
}

// The page's text without any blank, line break or control character between the glyphs.
QString pageText(const QByteArray& pdf, int page) {
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // \s removes whitespace and \p{C} removes control and other invisible characters, so words
    // split by the PDF layout compare as one run: Person 13 reads as Person13.
    return document.getAllText(page).text().remove(QRegularExpression(R"([\s\p{C}])"));
}

}  // namespace

class ContactsToPDFTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ToolsTab> tab_;
    // The tools tab's navigation controller, taken in init; tests read its top view controller to
    // see which screen is showing.
    UINavigationController* tools_ = nullptr;

    // "Text To PDF" from the grid, then its "Contacts" bar button.
    ContactsToPDFVC* openScreen() {
        // Section 1, item 4 opens the EditTextVC waited for below; each step that fails to happen
        // returns null, so the caller's QVERIFY fails.
        if (!tab_->tap(1, 4)) return nullptr;
        const auto top = [&] { return tools_->topViewController(); };
        if (!QTest::qWaitFor([&] { return qobject_cast<EditTextVC*>(top()) != nullptr; })) return nullptr;
        UIBarButtonItem* item = top()->navigationItem().rightBarButtonItems().value(0);
        if (!item) return nullptr;
        item->trigger();
        if (!QTest::qWaitFor([&] { return qobject_cast<ContactsToPDFVC*>(top()) != nullptr; })) return nullptr;
        auto* screen = qobject_cast<ContactsToPDFVC*>(top());
        // A screen that does not hide the bottom bar when pushed counts as not opened.
        return screen->hidesBottomBarWhenPushed() ? screen : nullptr;
    }

    static ContactsTableViewCell* row(ContactsToPDFVC* screen, int index) {
        return qobject_cast<ContactsTableViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(index)));
    }

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    void init() {
        // The store and the access status are reset before the app launches, so each test sees
        // only the cards it writes and a permission request still to come.
        QDir(CNContactStore::storePath()).removeRecursively();
        CNContactStore::setAuthorizationStatus(CNAuthorizationStatus::notDetermined);
        ProducedDocuments::clear();
        tab_ = std::make_unique<ToolsTab>();
        tools_ = tab_->grid->navigationController();
        QVERIFY(tools_);
    }

    // Destroys the launched app after each test, so the next init launches a fresh one.
    void cleanup() { tab_.reset(); }

    void listsEveryContactOfEveryAddressBook() {
        writeCard("a-home", "1.vcf", "N:Lee;Ann;;;\r\nTEL:+1 (555) 0100\r\nTEL:0170 22\r\nEMAIL:ann@example.org\r\n");
        // A card with a phone number but no N line, listed below with a blank name.
        writeCard("a-home", "2.vcf", "TEL:112\r\n");
        writeCard("b-work", "1.vcf", "N:Ng;;;;\r\nEMAIL:ng@example.org\r\nEMAIL:ng@work.example\r\n");
        ConsoleCapture console;
        ContactsToPDFVC* screen = openScreen();
        QVERIFY(screen);
        QCOMPARE(screen->navigationItem().title(), QStringLiteral("Contacts To PDF"));
        QCOMPARE(screen->convertToPDFBtn->title(), QStringLiteral("Convert To PDF"));
        QVERIFY(!screen->tableView->allowsSelection());

        QStringList names;
        for (const auto& person : screen->phoneContacts) names << person->name.value();
        // A name is given name, a space, then family name: Ann Lee, a lone space when both are
        // missing, and " Ng" when only the family name exists.
        QCOMPARE(names, (QStringList{"Ann Lee", " ", " Ng"}));
        // The last three lines are the phone numbers with every non-digit removed: +1 (555) 0100
        // becomes 15550100.
        QCOMPARE(console.lines(), (QStringList{"Name -> Ann Lee", R"(Email -> ["ann@example.org"])",
                                               R"(Phone Number -> ["+1 (555) 0100", "0170 22"])", "Name ->  ",
                                               "Email -> []", R"(Phone Number -> ["112"])", "Name ->  Ng",
                                               R"(Email -> ["ng@example.org", "ng@work.example"])",
                                               "Phone Number -> []", "15550100", "017022", "112"}));

        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 3);
        QCOMPARE(screen->tableView->rectForRowAtIndexPath(IndexPath::forRow(1)).height(), 70.0);
        QCOMPARE(row(screen, 0)->nameLbl->text(), QStringLiteral("Ann Lee"));
        // A row shows the contact's first phone number; a contact with only emails shows an empty
        // line.
        QCOMPARE(row(screen, 0)->contactLbl->text(), QStringLiteral("+1 (555) 0100"));
        QCOMPARE(row(screen, 2)->contactLbl->text(), QString());
        QVERIFY(!row(screen, 0)->mask().isEmpty());
    }

    void checkBoxesFlipButEveryContactIsWritten() {
        writePeople(13);
        ContactsToPDFVC* screen = openScreen();
        QVERIFY(screen);
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 13);
        int successes = 0;
        // Counts calls to onSuccess, so the test can check that a conversion reports success once.
        screen->onSuccess = [&successes] { ++successes; };

        QVERIFY(showsSymbol(row(screen, 0), "checkmark.circle.fill"));
        QTest::mouseClick(row(screen, 0)->checkBoxBtn, Qt::LeftButton);
        // The model flips at once on the click; the symbol follows only after the list reloads,
        // hence the QTRY wait.
        QVERIFY(!screen->phoneContacts.at(0)->isSelected);
        QTRY_VERIFY(showsSymbol(row(screen, 0), "circle"));
        QTest::mouseClick(row(screen, 0)->checkBoxBtn, Qt::LeftButton);
        QTRY_VERIFY(showsSymbol(row(screen, 0), "checkmark.circle.fill"));
        // Space on the third box flips it, and the focus stays on it as the list reloads.
        QWidget* window = screen->view()->window();
        // Tabs at most ten times to reach the third row's box; the QCOMPARE below fails if focus
        // never gets there.
        for (int i = 0; i < 10 && window->focusWidget() != row(screen, 2)->checkBoxBtn; ++i)
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        QCOMPARE(window->focusWidget(), row(screen, 2)->checkBoxBtn);
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        QTRY_VERIFY(showsSymbol(row(screen, 2), "circle"));
        QCOMPARE(window->focusWidget(), row(screen, 2)->checkBoxBtn);
        // Every contact is left unselected, yet the conversion below still writes 13 rows: at 12
        // rows a page, that gives 2 pages.
        for (const auto& person : screen->phoneContacts) person->isSelected = false;
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1));  // a row itself does nothing
        QVERIFY(!screen->phoneContacts.at(1)->isSelected);

        QTest::mouseClick(screen->convertToPDFBtn, Qt::LeftButton);
        QTRY_VERIFY(Toast::visibleTexts().contains("PDF created successfully"));
        QTRY_VERIFY(qobject_cast<EditTextVC*>(tools_->topViewController()));
        QTRY_COMPARE(successes, 1);

        const QStringList written = ProducedDocuments::documents();
        QCOMPARE(written.size(), 1);
        // The name is "Contacts", then the date and time of the conversion, in the shape the
        // pattern fixes.
        QVERIFY(
            QRegularExpression(R"(^Contacts \d\d:\d\d:\d{4} \d\d:\d\d:\d\d\.pdf$)").match(written.first()).hasMatch());
        const auto document = PDFDocument::fromPath(QDir(ProducedDocuments::appFolder()).filePath(written.first()));
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 2);
    }

    void drawsTheTablePageByPage_data() {
        QTest::addColumn<int>("contacts");
        QTest::addColumn<int>("pages");
        // No contacts give no pages; 12 rows fill one page and the 13th starts a second.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one page full") << 12 << 1;
        QTest::newRow("one more") << 13 << 2;
    }

    void drawsTheTablePageByPage() {
        QFETCH(int, contacts);
        QList<std::shared_ptr<PhoneContact>> people;
        for (int i = 1; i <= contacts; ++i) people << contact(QStringLiteral("Person %1").arg(i), {"555"}, {});
        const ContactsToPDFCreator creator(20, {"Full name", "Contacts", "Emails"}, people);
        const QByteArray pdf = creator.createPDF();
        const auto document = PDFDocument::fromData(pdf);
        QVERIFY(document);
        QTEST(document->pageCount(), "pages");
        // Only the 13-contact case is checked in detail, since it spans a page break.
        if (contacts != 13) return;

        for (int page = 0; page < 2; ++page) {
            const QString text = pageText(pdf, page);
            QVERIFY2(text.startsWith("FullNameContactsEmails"), qPrintable(text));
            QVERIFY(pageHasInk(*document, page, QRect(30, 19, 500, 2)));  // header band, top line
            QVERIFY(pageHasInk(*document, page, QRect(30, 59, 500, 2)));  // and bottom line
        }
        QVERIFY(pageHasInk(*document, 0, QRect(30, 779, 500, 2)));  // the twelfth row ends at 780
        QVERIFY(pageText(pdf, 1).contains("Person13"));
        QVERIFY(pageHasInk(*document, 1, QRect(30, 119, 500, 2)));  // the one row of page two ends at 120
        // Below the one row of page two, the band from 125 down to 792 is blank across the full
        // 612 width.
        QVERIFY(!pageHasInk(*document, 1, QRect(0, 125, 612, 667)));
    }

    void rowsShowListsOneEntryPerLineAndCutWhatDoesNotFit() {
        const ContactsToPDFCreator creator(
            20, {"Full name", "Contacts", "Emails"},
            {contact(" ", {"111", "222", "333", "444", "555", "666"}, {"a@example.org"})});
        const QByteArray pdf = creator.createPDF();
        const QString text = pageText(pdf, 0);
        QVERIFY2(text.contains("111") && text.contains("222") && text.contains("a@example.org"), qPrintable(text));
        // Six numbers overflow one row, so the last is cut and never written, while the first two
        // and the email still are.
        QVERIFY(!text.contains("666"));
        const auto document = PDFDocument::fromData(pdf);
        QVERIFY(pageHasInk(*document, 0, QRect(30, 119, 500, 2)));  // a nameless contact still gets its row
    }

    void nothingToWriteOrNoAccessGivesTheFailureToast() {
        // With access denied, the two cards written next must not reach the list.
        CNContactStore::setAuthorizationStatus(CNAuthorizationStatus::denied);
        writePeople(2);
        ConsoleCapture console;
        ContactsToPDFVC* screen = openScreen();
        QVERIFY(screen);
        QVERIFY(screen->phoneContacts.isEmpty());
        // Each failed fetch logs the same line; two are logged before the screen shows its empty
        // list.
        QCOMPARE(console.lines(), (QStringList{"Error fetching containers", "Error fetching containers"}));
        QTest::mouseClick(screen->convertToPDFBtn, Qt::LeftButton);
        QTRY_VERIFY(Toast::visibleTexts().contains("Something went wrong, please try gain."));
        // A failed conversion keeps the contacts screen on top instead of popping back.
        QCOMPARE(tools_->topViewController(), screen);
        QVERIFY(ProducedDocuments::documents().isEmpty());
    }

    void failedWriteIsReportedAndKeepsTheScreen() {
        writePeople(1);
        ContactsToPDFVC* screen = openScreen();
        QVERIFY(screen);
        // The folder is blocked only after the screen opens, so loading works and only the write
        // fails.
        QVERIFY(ProducedDocuments::blockAppFolder());

        ConsoleCapture console;
        QTest::mouseClick(screen->convertToPDFBtn, Qt::LeftButton);
        // The only console line is the write error, and the toast text below is built from it.
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().contains("Contacts "));
        // The toast says why, in the words the console has.
        QTRY_VERIFY(
            Toast::visibleTexts().contains("Something went wrong, please try gain.\n" + console.lines().first()));
        QVERIFY(console.lines().first().contains(QString::fromUtf8("couldn\u2019t be saved: ")));
        // Gives any delayed pop time to run, so the check below would catch it.
        QTest::qWait(50);
        QCOMPARE(tools_->topViewController(), screen);
        // Removes the blocking file, so the next test's app folder can be made.
        ProducedDocuments::clear();
    }

    void secondConversionInTheSameSecondKeepsTheFirst() {
        writePeople(1);
        ContactsToPDFVC* screen = openScreen();
        QVERIFY(screen);
        const QDateTime now = QDateTime::currentDateTime();
        // Files for now, now + 1 s and now + 2 s take the names the conversion could get,
        // whichever of those seconds it lands in.
        for (int second = 0; second < 3; ++second) {
            QFile earlier(
                QDir(ProducedDocuments::appFolder()).filePath(fileName("Contacts", ".pdf", now.addSecs(second))));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        screen->convertContactsToPDF();
        QCOMPARE(ProducedDocuments::documents().size(), 4);
        // The clash gives the new file a " (2)" suffix, and exactly one file carries it; the
        // earlier files stay.
        QCOMPARE(QDir(ProducedDocuments::appFolder()).entryList({"* (2).pdf"}).size(), 1);
    }
};

// Provides main for this test class; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
TAVRICK_TEST_MAIN(ContactsToPDFTest)
#include "test_contacts_to_pdf.moc"
