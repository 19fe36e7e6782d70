// Delete pages and organize write the pages themselves: text, fonts, links, rotation and size of
// every kept page survive, in the order of the grid, and one save writes one document.
#include <sys/inotify.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <qpdf/QPDF.hh>

#include "PageGridDrag.h"
#include "app/Storyboards.h"
#include "documents/LocalFileManager.h"
#include "pagetools/DeletePDFPagesVC.h"
#include "pagetools/OrganizedPDFVC.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "platform/pdf/PDFPage.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "support/TestMain.h"
#include "support/ToastTexts.h"
#include "support/WindowTaps.h"

namespace {

const QStringList kTexts{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

// Five text pages: "Charlie" turned by 90 degrees, "Echo" taller than Letter, a link on "Alpha"
// that goes to "Charlie" and a web link on "Echo".
QByteArray linkedTextPDF() {
    return PDFFixtures::edited(PDFFixtures::textPDF(kTexts), [](QPDF& qpdf) {
        std::vector<QPDFObjectHandle> pages = qpdf.getAllPages();
        pages[2].replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
        pages[4].replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 612 900]"));
        QPDFObjectHandle goTo = qpdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Rect [40 600 200 700] /Border [0 0 0] >>"));
        goTo.replaceKey("/Dest", QPDFObjectHandle::newArray({pages[2], QPDFObjectHandle::newName("/Fit")}));
        pages[0].replaceKey("/Annots", QPDFObjectHandle::newArray({goTo}));
        QPDFObjectHandle web = qpdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Annot /Subtype /Link /Rect [40 600 200 700] /A << /S /URI /URI (https://example.org/) >> >>"));
        pages[4].replaceKey("/Annots", QPDFObjectHandle::newArray({web}));
    });
}

QString appFolder() {
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

QStringList writtenDocuments() {
    return QDir(appFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

QByteArray onlyWrittenDocument() {
    const QStringList written = writtenDocuments();
    if (written.size() != 1) return {};
    QFile file(QDir(appFolder()).filePath(written.first()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a person sees of each page of a written document, read with qpdf: the rotation, the
// media box height and where its links lead (the page index of a link within the document, or
// the web address).
struct PageFacts {
    int rotation = 0;
    int height = 0;
    QStringList links;
    bool hasFont = false;
};

QList<PageFacts> factsOf(const QByteArray& bytes) {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("written", bytes.constData(), size_t(bytes.size()));
    const std::vector<QPDFObjectHandle>& pages = qpdf.getAllPages();
    QList<PageFacts> facts;
    for (QPDFObjectHandle page : pages) {
        PageFacts fact;
        QPDFObjectHandle rotate = page.getKey("/Rotate");
        fact.rotation = rotate.isInteger() ? rotate.getIntValueAsInt() : 0;
        fact.height = qRound(page.getKey("/MediaBox").getArrayItem(3).getNumericValue());
        QPDFObjectHandle fonts = page.getKey("/Resources").getKey("/Font");
        fact.hasFont = fonts.isDictionary() && !fonts.getKeys().empty();
        QPDFObjectHandle annots = page.getKey("/Annots");
        for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle annot = annots.getArrayItem(i);
            QPDFObjectHandle dest = annot.getKey("/Dest");
            if (dest.isArray()) {
                fact.links << QStringLiteral("page %1").arg(qpdf.findPage(dest.getArrayItem(0).getObjGen()));
            } else if (annot.getKey("/A").isDictionary()) {
                fact.links << QString::fromStdString(annot.getKey("/A").getKey("/URI").getUTF8Value());
            }
        }
        facts << fact;
    }
    return facts;
}

// Counts the documents that appear in a folder by their final rename (a write that replaces a
// file of the same name counts too), from the moment it is made.
class ArrivingDocuments {
public:
    explicit ArrivingDocuments(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ArrivingDocuments() { ::close(fd_); }
    int count() {
        alignas(inotify_event) char buffer[16384];
        for (ssize_t length; (length = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && QByteArray(event->name).endsWith(".pdf")) ++count_;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

}  // namespace

class KeptPagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir picks_;
    std::unique_ptr<UIWindow> window_;
    UINavigationController* navigation_ = nullptr;

    template <typename Screen>
    Screen* push(const QString& identifier) {
        auto* screen = UIStoryboard::storyboardWithName("Main")->instantiate<Screen>(identifier);
        navigation_->pushViewController(screen, false);
        return screen;
    }

    QUrl pickable() {
        const QString path = picks_.filePath("Linked.pdf");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(linkedTextPDF());
        return QUrl::fromLocalFile(path);
    }

    // Long enough that its save is still under way while the test taps again.
    QUrl longPickable() {
        const QString path = picks_.filePath("Long.pdf");
        QStringList texts;
        for (int i = 0; i < 400; ++i) texts << QStringLiteral("Page %1").arg(i + 1);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(PDFFixtures::textPDF(texts));
        return QUrl::fromLocalFile(path);
    }

private Q_SLOTS:
    void initTestCase() {
        registerStoryboards();
        View::setAnimationsEnabled(false);
    }

    void init() {
        window_ = std::make_unique<UIWindow>(QRectF(0, 0, 390, 844));
        navigation_ = new UINavigationController(new UIViewController);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QDir(appFolder()).removeRecursively();
    }

    void cleanup() { window_.reset(); }

    void deletePagesKeepsTextLinksRotationAndSize() {
        auto* screen = push<DeletePDFPagesVC>("DeletePDFPagesVC");
        screen->loadPages({pickable()});
        QCOMPARE(screen->pdfPages.size(), 5);
        screen->pdfPages[1].isDelete = true;  // Bravo
        screen->pdfPages[3].isDelete = true;  // Delta
        WindowTaps::tapCentreOf(screen->saveBtn);
        QTRY_COMPARE(navigation_->viewControllers().size(), 1);
        QVERIFY(Toast::visibleTexts().contains("Successfully Delete pages."));

        const QByteArray written = onlyWrittenDocument();
        QCOMPARE(PDFFixtures::pageTexts(written), (QStringList{"Alpha", "Charlie", "Echo"}));
        const QList<PageFacts> facts = factsOf(written);
        QCOMPARE(facts.size(), 3);
        QCOMPARE(facts[0].links, QStringList{"page 1"});  // still leads to Charlie
        QCOMPARE(facts[1].rotation, 90);
        QCOMPARE(facts[2].height, 900);
        QCOMPARE(facts[2].links, QStringList{"https://example.org/"});
        for (const PageFacts& fact : facts) QVERIFY(fact.hasFont);
        // The pages themselves, not pictures of them: smaller than the source.
        QVERIFY(written.size() < linkedTextPDF().size());
    }

    void organizeWritesThePagesInGridOrder() {
        auto* screen = push<OrganizedPDFVC>("OrganizedPDFVC");
        screen->loadPages({pickable()});
        QCOMPARE(screen->pdfPages.size(), 5);
        screen->pdfPages.removeAt(1);  // Bravo, as its card's button does
        screen->collectionView->reloadData();
        dragPageCard(screen, 0, 3);  // Alpha to the end
        QTRY_COMPARE(screen->pdfPages.last().pageIndex(), 0);
        WindowTaps::tapCentreOf(screen->saveBtn);
        QTRY_COMPARE(navigation_->viewControllers().size(), 1);
        QTRY_VERIFY(Toast::visibleTexts().contains("PDF saved successfully"));

        const QByteArray written = onlyWrittenDocument();
        QCOMPARE(PDFFixtures::pageTexts(written), (QStringList{"Charlie", "Delta", "Echo", "Alpha"}));
        const QList<PageFacts> facts = factsOf(written);
        QCOMPARE(facts[0].rotation, 90);
        QCOMPARE(facts[2].height, 900);
        QCOMPARE(facts[3].links, QStringList{"page 0"});
    }

    // The overlay covers the screen while the document is written; a second tap on Save then
    // writes nothing more, on both screens.
    void aSecondTapOnSaveWritesNothing_data() {
        QTest::addColumn<bool>("organize");
        QTest::newRow("delete pages") << false;
        QTest::newRow("organize") << true;
    }
    void aSecondTapOnSaveWritesNothing() {
        QFETCH(bool, organize);
        PageGridVC* screen = nullptr;
        UIButton* save = nullptr;
        if (organize) {
            auto* organizer = push<OrganizedPDFVC>("OrganizedPDFVC");
            save = organizer->saveBtn;
            screen = organizer;
        } else {
            auto* deleter = push<DeletePDFPagesVC>("DeletePDFPagesVC");
            save = deleter->saveBtn;
            screen = deleter;
        }
        screen->loadPages({longPickable()});
        ArrivingDocuments arriving(appFolder());
        QPointer<PageGridVC> guard(screen);
        QPointer<UIButton> button(save);
        WindowTaps::tapCentreOf(save);
        QVERIFY(ProgressOverlay::isShownOn(screen->view()));
        if (button) WindowTaps::tapCentreOf(button);
        if (guard) QMetaObject::invokeMethod(guard, "saveBtnPressed");  // even a tap that reaches the button
        QTRY_COMPARE(navigation_->viewControllers().size(), 1);
        QTRY_VERIFY(!guard);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QTest::qWait(50);
        QCOMPARE(arriving.count(), 1);
    }

    // A page that cannot be written leaves nothing behind and keeps the screen: the app folder
    // is a file here.
    void aFailedWriteLeavesNoFile() {
        auto* screen = push<OrganizedPDFVC>("OrganizedPDFVC");
        screen->loadPages({pickable()});
        const QString folder = appFolder();
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        WindowTaps::tapCentreOf(screen->saveBtn);
        // The reason is the detail.
        QTRY_VERIFY(aToastReads("Something went wrong, please try again.\nThe file", "Not a directory."));
        QVERIFY(!ProgressOverlay::isShownOn(screen->view()));
        QCOMPARE(navigation_->topViewController(), screen);
        QFile::remove(folder);
    }
};

TAVRICK_TEST_MAIN(KeptPagesTest)
#include "test_kept_pages.moc"
