/*
 * Tests the share sheet controller: which actions it offers for given items, and what its copy,
 * save, open and email actions do. Each test presents a sheet through share() on a
 * PresentingScreen. It then fires an action by title with tapActionWithTitle, whose result says
 * whether such an action was there. Effects are read from the clipboard, from files in a temporary
 * directory, from a recording URL opener or from the arguments given to a fake mailer.
 */
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "PresentingScreen.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

namespace {

// Writes the bytes into a file of that name inside the directory and returns its full path, ready
// to turn into a local file URL.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// Presents without animation, so the sheet is the presented controller as soon as this returns.
UIActivityViewController* share(PresentingScreen& screen, const QVariantList& items) {
    auto* sheet = new UIActivityViewController(items);
    screen.controller.presentViewController(sheet, false);
    return sheet;
}

}  // namespace

class ShareSheetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    void offersWhatFitsTheItems_data() {
        QTest::addColumn<QVariantList>("items");
        QTest::addColumn<QStringList>("titles");
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"));
        // Save a Copy is offered only for a single local file. Two files or a web link drop it,
        // and plain text keeps only copy and email.
        QTest::newRow("one file") << QVariantList{file}
                                  << QStringList{"Save a Copy...", "Open With Default App", "Copy Link/Path", "Email"};
        QTest::newRow("two files") << QVariantList{file, QUrl::fromLocalFile(QStringLiteral("/tmp/b.pdf"))}
                                   << QStringList{"Open With Default App", "Copy Link/Path", "Email"};
        QTest::newRow("store link") << QVariantList{QUrl(QStringLiteral("https://apps.tavrick.app/tavrick"))}
                                    << QStringList{"Open With Default App", "Copy Link/Path", "Email"};
        QTest::newRow("text") << QVariantList{QStringLiteral("hello")} << QStringList{"Copy Link/Path", "Email"};
    }
    void offersWhatFitsTheItems() {
        QFETCH(QVariantList, items);
        QFETCH(QStringList, titles);
        PresentingScreen screen;
        UIActivityViewController* sheet = share(screen, items);
        QCOMPARE(screen.controller.presentedViewController(), sheet);
        QCOMPARE(sheet->activityItems(), items);
        QCOMPARE(sheet->activityTitles(), titles);
        // Cancel is the last action but is not listed among activityTitles.
        QCOMPARE(sheet->actions().last()->title(), QStringLiteral("Cancel"));
    }

    void copyPutsPathsAndLinksOnTheClipboard() {
        PresentingScreen screen;
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/PDF 05:03:2024 14:07:09.pdf"));
        const QUrl link(QStringLiteral("https://apps.tavrick.app/tavrick"));
        QVERIFY(share(screen, {file, link})->tapActionWithTitle(QStringLiteral("Copy Link/Path")));
        // Tapping an action dismisses the sheet before the call returns.
        QCOMPARE(screen.controller.presentedViewController(), nullptr);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Files go in as local paths, not file URLs, with spaces and colons kept, and are joined
        // to links by a newline. The URL list holds only the file.
        QCOMPARE(data->text(), QStringLiteral("/tmp/PDF 05:03:2024 14:07:09.pdf\nhttps://apps.tavrick.app/tavrick"));
        QCOMPARE(data->urls(), QList<QUrl>{file});
    }

    void saveACopyAsksWhereWithoutBlockingThenCopies() {
        QTemporaryDir dir;
        const QString source = writeFile(dir, QStringLiteral("Report.pdf"), "%PDF-1.4 report");
        PresentingScreen screen;
        QVERIFY(share(screen, {QUrl::fromLocalFile(source)})->tapActionWithTitle(QStringLiteral("Save a Copy...")));

        // The dialog is found by object name in the window and is already visible after the tap
        // has returned, so it is shown without blocking.
        auto* dialog = screen.controller.view()->window()->findChild<QFileDialog*>(QStringLiteral("saveCopyDialog"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        const QString target = dir.filePath(QStringLiteral("Copy of Report.pdf"));
        dialog->selectFile(target);
        // Accepting the dialog writes the copy before the read below, with no wait.
        QMetaObject::invokeMethod(dialog, "accept");

        QFile copy(target);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("%PDF-1.4 report"));
    }

    void openHandsFilesAndLinksToTheDesktop() {
        QList<QUrl> opened;
        // The opener records URLs instead of opening them. It captures the local list by
        // reference, so it is cleared at the end before that list goes away.
        UIApplication::shared().setURLOpener([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        PresentingScreen screen;
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"));
        const QUrl link(QStringLiteral("https://apps.tavrick.app/tavrick"));
        QVERIFY(share(screen, {file, link, QStringLiteral("text")})
                    ->tapActionWithTitle(QStringLiteral("Open With Default App")));
        // The text item is skipped, and the file and link arrive in item order after the tap
        // returns, hence the QTRY wait.
        QTRY_COMPARE(opened, (QList<QUrl>{file, link}));
        UIApplication::shared().setURLOpener({});
    }

    void emailAttachesFilesByAbsolutePath() {
        FakeXdgTools tools;
        tools.addRecordingMailer();
        PresentingScreen screen;
        // The file name starts with a dash, but the absolute path begins with a slash and goes as
        // its own argument after --attach, followed by the mailto URL.
        const QString file = QStringLiteral("/tmp/-rf Report.pdf");
        QVERIFY(share(screen, {QUrl::fromLocalFile(file)})->tapActionWithTitle(QStringLiteral("Email")));
        QTRY_VERIFY(tools.mailerRan());
        const QStringList arguments = tools.recordedArguments();
        QCOMPARE(arguments.mid(0, 3), (QStringList{"--utf8", "--attach", file}));
        QCOMPARE(QUrl(arguments.value(3)).scheme(), QStringLiteral("mailto"));
    }
};

TAVRICK_TEST_MAIN(ShareSheetTest)
#include "test_share_sheet.moc"
