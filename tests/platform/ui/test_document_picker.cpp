#include <QFileDialog>
#include <QTemporaryDir>

#include "platform/foundation/URL.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

namespace {

struct RecordingDelegate : UIDocumentPickerDelegate {
    QList<QUrl> picked;
    int cancels = 0;
    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) override {
        picked = urls;
    }
    void documentPickerWasCancelled(UIDocumentPickerViewController*) override { ++cancels; }
};

// A screen shown in a phone-sized window, to present pickers from.
struct Screen {
    UIViewController controller;
    Screen() {
        controller.view()->resize(390, 844);
        controller.view()->show();
    }
};

QByteArray contents(const QUrl& url) {
    QFile file(urlPath(url));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class DocumentPickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        View::setAnimationsEnabled(false);
        for (const char* name : {"a.pdf", "b.pdf"}) {
            QFile file(dir_.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
    }

    void filtersFollowTheContentTypes() {
        QCOMPARE(UIDocumentPickerViewController::nameFiltersForTypes({UTType::pdf}), QStringList{"*.pdf"});
        QCOMPARE(UIDocumentPickerViewController::nameFiltersForTypes({UTType::wordOpenXML, UTType::plainText}),
                 (QStringList{"*.docx", "*.txt", "*.text"}));
        QVERIFY(UIDocumentPickerViewController::nameFiltersForTypes({"no.such.type"}).isEmpty());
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
        QCOMPARE(contents(delegate.picked.first()), QByteArray("a.pdf"));
        QTRY_VERIFY(!screen.controller.presentedViewController());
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
        QCOMPARE(delegate.picked, (QList<QUrl>{fileURLWithPath(dir_.filePath("a.pdf")), fileURLWithPath(dir_.filePath("b.pdf"))}));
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
