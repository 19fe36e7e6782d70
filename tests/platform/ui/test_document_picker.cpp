#include <sys/stat.h>
#include <unistd.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTreeView>

#include "../pdf/HostilePDFs.h"
#include "platform/foundation/URL.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"
#include "support/UnreadableFile.h"
#include "support/WindowGrab.h"

namespace {

struct RecordingDelegate : UIDocumentPickerDelegate {
    QList<QUrl> picked;
    QList<QUrl> originals;       // what each handed URL was made from, asked during the call
    QList<QByteArray> contents;  // read during the call: copies go when it returns
    int cancels = 0;
    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) override {
        picked = urls;
        for (const QUrl& url : urls) {
            originals.append(UIDocumentPickerViewController::originalURL(url));
            QFile file(urlPath(url));
            const bool readable = QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly);  // a FIFO would block
            contents.append(readable ? file.readAll() : QByteArray());
        }
    }
    void documentPickerWasCancelled(UIDocumentPickerViewController*) override { ++cancels; }
};

// A screen shown in a phone-sized window, to present pickers from.
struct Screen {
    UIViewController controller;
    explicit Screen(int width = 390) {
        controller.view()->resize(width, 844);
        controller.view()->show();
    }
};

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The pickers' own folders of this run in the temporary directory.
QStringList inboxes() {
    const QString pattern = QStringLiteral("%1-Inbox.%2.*").arg(QCoreApplication::applicationName()).arg(::getpid());
    return QDir::temp().entryList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Every visible widget inside `root` lies within `window`.
bool fitsInto(QWidget* root, QWidget* window) {
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(window) || child->isWindow()) continue;
        const QRect area(child->mapTo(window, QPoint(0, 0)), child->size());
        if (!window->rect().contains(area)) {
            qWarning() << child << area << "outside" << window->rect();
            return false;
        }
    }
    return true;
}

}  // namespace

class DocumentPickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        View::setAnimationsEnabled(false);
        for (const char* name : {"a.pdf", "b.pdf"})
            write(dir_.filePath(QString::fromLatin1(name)), QByteArray("%PDF-") + name);
    }

    void filtersFollowTheContentTypes() {
        QCOMPARE(UIDocumentPickerViewController::nameFiltersForTypes({UTType::pdf}), QStringList{"*.pdf"});
        QCOMPARE(UIDocumentPickerViewController::nameFiltersForTypes({UTType::wordOpenXML, UTType::plainText}),
                 (QStringList{"*.docx", "*.txt", "*.text"}));
        QVERIFY(UIDocumentPickerViewController::nameFiltersForTypes({"no.such.type"}).isEmpty());
        QCOMPARE(UIDocumentPickerViewController::nameFilterForTypes({UTType::wordDocument, UTType::wordOpenXML}),
                 QStringLiteral("Word documents (*.doc *.docx)"));
        QCOMPARE(UIDocumentPickerViewController::nameFilterForTypes({UTType::wordOpenXML, UTType::plainText}),
                 QStringLiteral("Documents (*.docx *.txt *.text)"));
    }

    void importHandsOverCopiesAndDismisses() {
        Screen screen;
        RecordingDelegate delegate;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
        picker->setDelegate(&delegate);
        screen.controller.presentViewController(picker, false);
        QCOMPARE(picker->fileDialog()->fileMode(), QFileDialog::ExistingFile);
        QVERIFY(!picker->fileDialog()->accessibleName().isEmpty());
        const QUrl original = fileURLWithPath(dir_.filePath("a.pdf"));
        picker->pickDocumentsAtURLs({original, fileURLWithPath(dir_.filePath("b.pdf"))});
        QCOMPARE(delegate.picked.size(), 1);  // single selection keeps the first
        QVERIFY(delegate.picked.first() != original);
        QCOMPARE(lastPathComponent(delegate.picked.first()), QStringLiteral("a.pdf"));
        QCOMPARE(delegate.contents, QList<QByteArray>{"%PDF-a.pdf"});
        QCOMPARE(delegate.originals, QList<QUrl>{original});
        QTRY_VERIFY(!screen.controller.presentedViewController());
    }

    // Each pick gets a folder of its own that only the user can read, gone once the pick is handled.
    void copiesArePrivateAndGoWithThePick() {
        Screen screen;
        QStringList seen;  // folder and file modes, as the delegate finds them
        struct Peeking : RecordingDelegate {
            QStringList* seen = nullptr;
            void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* p,
                                                      const QList<QUrl>& urls) override {
                RecordingDelegate::documentPickerDidPickDocumentsAtURLs(p, urls);
                const QString copy = urlPath(urls.first());
                const QString inbox = QFileInfo(QFileInfo(copy).path()).path();
                *seen << QString::number(modeOf(inbox), 8) << QString::number(modeOf(QFileInfo(copy).path()), 8)
                      << QString::number(modeOf(copy), 8) << inbox;
            }
        } delegate;
        delegate.seen = &seen;
        QVERIFY(QFile::setPermissions(dir_.filePath("b.pdf"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
        picker->setDelegate(&delegate);
        screen.controller.presentViewController(picker, false);
        picker->pickDocumentsAtURLs({fileURLWithPath(dir_.filePath("b.pdf"))});
        QCOMPARE(seen.mid(0, 3), (QStringList{"700", "700", "600"}));
        QVERIFY(seen.at(3).startsWith(QDir::tempPath()));
        QVERIFY(!QFileInfo::exists(seen.at(3)));
        QVERIFY(!QFileInfo::exists(urlPath(delegate.picked.first())));
        QCOMPARE(UIDocumentPickerViewController::originalURL(delegate.picked.first()), delegate.picked.first());
        QVERIFY(inboxes().isEmpty());
    }

    void sameNamesInOnePickBothArrive() {
        QTemporaryDir other;
        write(other.filePath("a.pdf"), "%PDF-the other a.pdf");
        Screen screen;
        RecordingDelegate delegate;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
        picker->setDelegate(&delegate);
        picker->setAllowsMultipleSelection(true);
        screen.controller.presentViewController(picker, false);
        const QList<QUrl> chosen{fileURLWithPath(dir_.filePath("a.pdf")), fileURLWithPath(other.filePath("a.pdf"))};
        picker->pickDocumentsAtURLs(chosen);
        QCOMPARE(delegate.picked.size(), 2);
        QVERIFY(delegate.picked.at(0) != delegate.picked.at(1));
        QCOMPARE(lastPathComponent(delegate.picked.at(1)), QStringLiteral("a.pdf"));
        QCOMPARE(delegate.contents, (QList<QByteArray>{"%PDF-a.pdf", "%PDF-the other a.pdf"}));
        QCOMPARE(delegate.originals, chosen);
    }

    // A choice that cannot be read reaches the delegate as itself, so the delegate meets the
    // failure and reports it; it is never a cancel.
    void unreadableChoiceIsHandedOnAsItself_data() { UnreadableFile::addRows(); }
    void unreadableChoiceIsHandedOnAsItself() {
        QFETCH(QString, kind);
        QTemporaryDir picks;
        const QString path = picks.filePath("Report.pdf");
        if (!UnreadableFile::make(kind, path)) QSKIP("this user reads any file");
        Screen screen;
        RecordingDelegate delegate;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
        picker->setDelegate(&delegate);
        screen.controller.presentViewController(picker, false);
        picker->pickDocumentsAtURLs({fileURLWithPath(path)});
        QCOMPARE(delegate.picked, QList<QUrl>{fileURLWithPath(path)});
        QCOMPARE(delegate.cancels, 0);
        QTRY_VERIFY(!screen.controller.presentedViewController());
    }

    // The PDF picker takes what the PDF layer opens: a file without a PDF header whose structure
    // parses too.
    void aPdfWithoutHeaderPassesThePdfPicker() {
        QTemporaryDir picks;
        write(picks.filePath("headerless.pdf"), HostilePDFs::withDamagedHeader(HostilePDFs::HeaderDamage::missing));
        Screen screen;
        RecordingDelegate delegate;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::open);
        picker->setDelegate(&delegate);
        screen.controller.presentViewController(picker, false);
        picker->pickDocumentsAtURLs({fileURLWithPath(picks.filePath("headerless.pdf"))});
        QVERIFY2(picker->refusalMessage().isEmpty(), qPrintable(picker->refusalMessage()));
        QCOMPARE(delegate.picked, QList<QUrl>{fileURLWithPath(picks.filePath("headerless.pdf"))});
    }

    // The PDF picker takes what starts like a PDF, whatever its name; anything else is refused in
    // the picker, which stays open. Pickers of other types keep their own list.
    void onlyPdfContentPassesThePdfPicker() {
        QTemporaryDir picks;
        write(picks.filePath("notes.txt"), "shopping list");
        write(picks.filePath("fake.pdf"), "not really");
        write(picks.filePath("Tavrick"), QByteArray(200, ' ') + "%PDF-1.4 late header");
        Screen screen;
        RecordingDelegate delegate;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::open);
        picker->setDelegate(&delegate);
        picker->setDirectoryURL(fileURLWithPath(picks.path(), true));
        screen.controller.presentViewController(picker, false);
        QVERIFY(picker->refusalMessage().isEmpty());

        picker->pickDocumentsAtURLs({fileURLWithPath(picks.filePath("fake.pdf"))});
        QVERIFY(picker->refusalMessage().contains("\u201Cfake.pdf\u201D is not a PDF file"));
        // A name typed into the browser, then Open.
        QFileDialog* dialog = picker->fileDialog();
        dialog->selectFile(QStringLiteral("notes.txt"));
        static_cast<QDialog*>(dialog)->accept();  // the Open button
        QVERIFY(picker->refusalMessage().contains("\u201Cnotes.txt\u201D"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(screen.controller.presentedViewController(), picker);
        QVERIFY(delegate.picked.isEmpty() && delegate.cancels == 0);

        dialog->selectFile(QStringLiteral("Tavrick"));
        static_cast<QDialog*>(dialog)->accept();  // the Open button
        QCOMPARE(delegate.picked, QList<QUrl>{fileURLWithPath(picks.filePath("Tavrick"))});

        RecordingDelegate textDelegate;
        auto* textPicker =
            new UIDocumentPickerViewController({UTType::plainText, UTType::rtf}, UIDocumentPickerMode::open);
        textPicker->setDelegate(&textDelegate);
        screen.controller.presentViewController(textPicker, false);
        QCOMPARE(textPicker->fileDialog()->nameFilters(), QStringList{"Text documents (*.txt *.text *.rtf)"});
        textPicker->pickDocumentsAtURLs({fileURLWithPath(picks.filePath("notes.txt"))});
        QCOMPARE(textDelegate.picked, QList<QUrl>{fileURLWithPath(picks.filePath("notes.txt"))});
    }

    void staleCopiesAreRemovedAtStart() {
        const QString prefix = QDir::temp().filePath(QCoreApplication::applicationName() + "-Inbox");
        const QString ended = prefix + ".2147483647.abcdef";  // no process has that id
        const QString running = prefix + "." + QString::number(::getpid()) + ".ghijkl";
        const QString shared = prefix;  // the folder earlier versions shared
        for (const QString& folder : {ended, running, shared + "/0b7e"}) {
            QVERIFY(QDir().mkpath(folder + "/1"));
            write(folder + "/1/Report.pdf", "%PDF-copy");
        }
        UIDocumentPickerViewController::removeStaleCopies();
        QVERIFY(!QFileInfo::exists(ended));
        QVERIFY(!QFileInfo::exists(shared));
        QVERIFY(QFileInfo::exists(running + "/1/Report.pdf"));  // a pick of this run is not stale
        QVERIFY(QDir(running).removeRecursively());
    }

    // At the phone window's size the browser shows a readable type filter and a list of names
    // as wide as the sheet, and nothing of it lies outside the window.
    void fitsThePhoneWindow_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("filter");
        QTest::newRow("sheet") << int(UIModalPresentationStyle::automatic) << QStringList{UTType::pdf}
                               << "PDF documents (*.pdf)";
        QTest::newRow("form sheet") << int(UIModalPresentationStyle::formSheet) << QStringList{UTType::pdf}
                                    << "PDF documents (*.pdf)";
        QTest::newRow("presentations") << int(UIModalPresentationStyle::automatic)
                                       << QStringList{UTType::powerpointPresentation, UTType::presentationOpenXML}
                                       << "PowerPoint presentations (*.ppt *.pptx)";
    }
    void fitsThePhoneWindow() {
        QFETCH(int, style);
        QFETCH(QStringList, types);
        QFETCH(QString, filter);
        Screen screen;
        RecordingDelegate delegate;
        auto* picker = new UIDocumentPickerViewController(types, UIDocumentPickerMode::importCopy);
        picker->setDelegate(&delegate);
        picker->setModalPresentationStyle(UIModalPresentationStyle(style));
        picker->setDirectoryURL(fileURLWithPath(dir_.path(), true));
        screen.controller.presentViewController(picker, false);
        QTemporaryDir picks;
        write(picks.filePath("a shopping list with a rather long name.txt"), "milk");
        if (types == QStringList{UTType::pdf}) {
            picker->pickDocumentsAtURLs(
                {fileURLWithPath(picks.filePath("a shopping list with a rather long name.txt"))});
            QVERIFY(!picker->refusalMessage().isEmpty());
        }
        QWidget* window = screen.controller.view()->window();
        QTest::qWait(50);
        WindowGrab::pictureOf(window, QStringLiteral("document-picker-") + QTest::currentDataTag());
        auto* typeFilter = picker->fileDialog()->findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(typeFilter);
        QCOMPARE(typeFilter->currentText(), filter);
        QVERIFY(typeFilter->width() >= typeFilter->sizeHint().width());
        auto* list = picker->fileDialog()->findChild<QTreeView*>("treeView");
        QVERIFY(list && list->isVisible());
        QVERIFY(list->width() >= window->width() * 3 / 4);
        QVERIFY(fitsInto(picker->view(), window));
    }

    // The next picker for the same kind of document opens where the last pick was made; a picker
    // for another kind, and one whose remembered folder has gone, open at home.
    void opensInTheFolderOfTheLastPickOfItsKind() {
        auto* reports = new QTemporaryDir;
        write(reports->filePath("r.pdf"), "%PDF-1.4\n");
        const auto openPicker = [](Screen& screen, const QStringList& types) {
            auto* picker = new UIDocumentPickerViewController(types, UIDocumentPickerMode::open);
            screen.controller.presentViewController(picker, false);
            return picker;
        };
        const auto startsIn = [&](const QStringList& types) {
            Screen screen;
            return QDir(openPicker(screen, types)->fileDialog()->directory()).absolutePath();
        };
        {
            Screen screen;
            openPicker(screen, {UTType::pdf})->pickDocumentsAtURLs({fileURLWithPath(reports->filePath("r.pdf"))});
        }
        QCOMPARE(startsIn({UTType::pdf}), QDir(reports->path()).absolutePath());
        QCOMPARE(startsIn({UTType::image}), QDir::homePath());
        delete reports;
        QCOMPARE(startsIn({UTType::pdf}), QDir::homePath());
    }

    // The side bar offers home and the usual folders that exist, home named Home; at phone width
    // it sits above the list of names, on a wide window beside it.
    void offersTheUsualPlaces_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("phone") << 390 << false;
        QTest::newRow("wide") << 800 << true;
    }
    void offersTheUsualPlaces() {
        QFETCH(int, width);
        QFETCH(bool, beside);
        const QDir home = QDir::home();
        QVERIFY(home.mkpath("Documents") && home.mkpath("Pictures"));
        QVERIFY(!home.exists("Downloads") && !home.exists("Desktop"));
        Screen screen(width);
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
        screen.controller.presentViewController(picker, false);
        QTest::qWait(50);
        QFileDialog* dialog = picker->fileDialog();
        QCOMPARE(dialog->sidebarUrls(),
                 (QList<QUrl>{QUrl::fromLocalFile(home.path()), QUrl::fromLocalFile(home.filePath("Documents")),
                              QUrl::fromLocalFile(home.filePath("Pictures"))}));
        auto* places = dialog->findChild<QListView*>("sidebar");
        QVERIFY(places && places->isVisible());
        QCOMPARE(places->model()->index(0, 0).data().toString(), QStringLiteral("Home"));
        auto* list = dialog->findChild<QTreeView*>("treeView");
        QWidget* window = screen.controller.view()->window();
        const QRect placesArea(places->mapTo(window, QPoint(0, 0)), places->size());
        const QRect listArea(list->mapTo(window, QPoint(0, 0)), list->size());
        QCOMPARE(placesArea.right() < listArea.left(), beside);
        QCOMPARE(placesArea.bottom() < listArea.top(), !beside);
        QVERIFY(list->width() >= (beside ? window->width() / 2 : window->width() * 3 / 4));
        QVERIFY(fitsInto(picker->view(), window));
        WindowGrab::pictureOf(window, QStringLiteral("document-picker-places-") + QTest::currentDataTag());
    }

    void browserChoiceReachesTheDelegate() {
        Screen screen;
        RecordingDelegate delegate;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::open);
        picker->setDelegate(&delegate);
        picker->setAllowsMultipleSelection(true);
        picker->setDirectoryURL(fileURLWithPath(dir_.path(), true));
        screen.controller.presentViewController(picker, false);
        QFileDialog* dialog = picker->fileDialog();
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->selectFile(QStringLiteral("\"a.pdf\" \"b.pdf\""));
        static_cast<QDialog*>(dialog)->accept();  // the Open button
        QCOMPARE(delegate.picked,
                 (QList<QUrl>{fileURLWithPath(dir_.filePath("a.pdf")), fileURLWithPath(dir_.filePath("b.pdf"))}));
    }

    void cancelTellsTheDelegateOnce() {
        Screen screen;
        RecordingDelegate delegate;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
        picker->setDelegate(&delegate);
        screen.controller.presentViewController(picker, false);
        picker->fileDialog()->reject();
        picker->cancel();
        QCOMPARE(delegate.cancels, 1);
        QVERIFY(delegate.picked.isEmpty());
        QTRY_VERIFY(!screen.controller.presentedViewController());
    }

private:
    QTemporaryDir dir_;
};

TAVRICK_TEST_MAIN(DocumentPickerTest)
#include "test_document_picker.moc"
