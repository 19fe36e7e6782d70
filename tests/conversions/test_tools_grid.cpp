/*
 * Checks the Tools grid: the sections and tiles it shows, with their titles, pictures and new
 * badges; how tile and header sizes follow the width and the device idiom; and what tapping tiles
 * opens. tools.tap(section, item) drives the tiles, which present a full-screen merge screen or a
 * document picker, and tools.picker() returns that picker. A pick either copies a PDF and pushes
 * the split screen or runs the unlock flow. The idiom is set per test and put back to unspecified
 * in cleanup.
 */
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "ConversionsFixture.h"
#include "conversions/ConvertionCollectionReusableView.h"
#include "conversions/ConvertionsCell.h"
#include "documents/DocumentPickerDelegateHandler.h"
#include "documents/LocalFileManager.h"
#include "pagetools/SelectedFilesVC.h"
#include "pagetools/SplitPDFVC.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "support/TestMain.h"

namespace {
// Pick failures compare against a list holding only this text, so no other toast may be visible
// alongside it.
const QString kPickFailed = QStringLiteral("Something went wrong, please try again");
}

class ToolsGridTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }
    void cleanup() { UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::unspecified); }

    void showsFiveSectionsOfToolsInOrderWithTheirPictures() {
        ToolsTab tools;
        UICollectionView* grid = tools.grid->collectionViewConvertions;
        const QList<QPair<QString, QStringList>> expected = {
            {"Popular", {"Merge PDF", "Photos To PDF", "Scanner"}},
            {"Convert To PDF", {"Word To PDF", "Excel To PDF", "PPT To PDF", "Txt To PDF", "Text To PDF"}},
            {"Lock Unlock PDF", {"Lock PDF", "Unlock PDF"}},
            {"Convert From PDF", {"PDF To Photos"}},
            {"PDF Tools", {"Split PDF", "Organize PDF", "Delete Pages"}},
        };
        // QTRY_COMPARE waits until the grid reports all five sections.
        QTRY_COMPARE(grid->numberOfSections(), 5);
        grid->resize(375, 4000);  // every tile in sight
        QCOMPARE(tools.grid->navigationItem().title(), QStringLiteral("Tools"));
        for (int section = 0; section < expected.size(); ++section) {
            auto* header = qobject_cast<ConvertionCollectionReusableView*>(grid->headerForSection(section));
            QVERIFY(header);
            QCOMPARE(header->headerLbl->text(), expected[section].first);
            // Only the Convert To PDF header shows the new icon.
            QCOMPARE(header->newIconImage->isHidden(), section != 1);
            QCOMPARE(grid->numberOfItemsInSection(section), expected[section].second.size());
            for (int item = 0; item < expected[section].second.size(); ++item) {
                const QString& name = expected[section].second[item];
                auto* cell =
                    qobject_cast<ConvertionsCell*>(grid->cellForItemAtIndexPath(IndexPath::forRow(item, section)));
                QVERIFY(cell);
                QCOMPARE(cell->toolNameLbl->text(), name);
                QVERIFY2(!cell->imageViewConvertion->image().isNull(), qPrintable(name));
                // Each tile's model names its image after the tool, and only three tools are
                // flagged new.
                const ConvertonsToolModal& tool = tools.grid->sectionsData[section].convertionTools[item];
                QCOMPARE(tool.image, name);
                QCOMPARE(tool.isNew, name == "Lock PDF" || name == "Unlock PDF" || name == "Organize PDF");
            }
        }
    }

    void sizesFollowTheWidthAndTheIdiom_data() {
        QTest::addColumn<UIUserInterfaceIdiom>("idiom");
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("side");
        QTest::addColumn<qreal>("headerHeight");
        // Widths whose third of the rest is no whole number must still hold three tiles a line.
        for (const int width : {320, 375, 390, 394, 414, 430})
            QTest::addRow("phone %d", width) << UIUserInterfaceIdiom::phone << width << (width - 20) / 3.0 << 55.0;
        // On a pad the same 20 points come off 768 and the rest is divided by 3.01, which gives
        // about 248.50, with 85-point headers.
        QTest::newRow("pad") << UIUserInterfaceIdiom::pad << 768 << 748.0 / 3.01 << 85.0;
    }
    void sizesFollowTheWidthAndTheIdiom() {
        QFETCH(UIUserInterfaceIdiom, idiom);
        QFETCH(int, width);
        QFETCH(qreal, side);
        QFETCH(qreal, headerHeight);
        UIDevice::currentDevice().setUserInterfaceIdiom(idiom);
        ToolsTab tools;
        UICollectionView* grid = tools.grid->collectionViewConvertions;
        grid->resize(width, 800);
        const QSizeF item =
            tools.grid->sizeForItemAtIndexPath(grid, grid->collectionViewLayout(), IndexPath::forRow(0, 1));
        QCOMPARE(item, QSizeF(side, side));
        // The header spans the full grid width.
        QCOMPARE(tools.grid->referenceSizeForHeaderInSection(grid, grid->collectionViewLayout(), 0),
                 QSizeF(width, headerHeight));
        // Three tiles fill a line.
        QTRY_VERIFY(grid->cellForItemAtIndexPath(IndexPath::forRow(2, 1)));
        // Waiting for the third cell lets the layout finish before frames are read.
        const QRectF first = grid->collectionViewLayout()->frameForItemAtIndexPath(IndexPath::forRow(0, 1));
        const QRectF third = grid->collectionViewLayout()->frameForItemAtIndexPath(IndexPath::forRow(2, 1));
        const QRectF fourth = grid->collectionViewLayout()->frameForItemAtIndexPath(IndexPath::forRow(3, 1));
        QCOMPARE(third.top(), first.top());
        // The 0.01-point slack allows for rounding when the tile side is not a whole number.
        QVERIFY(third.right() <= width + 0.01);
        QVERIFY(fourth.top() > third.bottom());
    }

    void mergeCoversTheWholeScreen() {
        ToolsTab tools;
        QVERIFY(tools.tap(0, 0));
        auto* merge = qobject_cast<SelectedFilesVC*>(tools.grid->presentedViewController());
        QVERIFY(merge);
        // The merge screen must be presented full screen.
        QCOMPARE(merge->modalPresentationStyle(), UIModalPresentationStyle::fullScreen);
    }

    void aClickOnATileRunsItsTool() {
        ToolsTab tools;
        // The window is sized and shown so that a real mouse click lands on the cell.
        tools.app.window()->resize(390, 844);
        tools.app.window()->show();
        UICollectionView* grid = tools.grid->collectionViewConvertions;
        QTRY_VERIFY(grid->cellForItemAtIndexPath(IndexPath::forRow(0, 0)));
        UICollectionViewCell* merge = grid->cellForItemAtIndexPath(IndexPath::forRow(0, 0));
        QTest::mouseClick(merge, Qt::LeftButton, {}, merge->rect().center());
        QTRY_VERIFY(qobject_cast<SelectedFilesVC*>(tools.grid->presentedViewController()));
    }

    void unlockPickOutcomes_data() {
        QTest::addColumn<QString>("outcome");
        // Each row is one way the Unlock PDF pick can end, and none of them pushes a screen.
        QTest::newRow("copy fails") << "fail";
        QTest::newRow("named like the app folder") << "app folder";
        QTest::newRow("cancelled") << "cancel";
    }
    void unlockPickOutcomes() {
        QFETCH(QString, outcome);
        ToolsTab tools;
        QVERIFY(tools.tap(2, 1));
        UIDocumentPickerViewController* picker = tools.picker();
        QVERIFY(picker);
        // The unlock picker offers PDF files only.
        QCOMPARE(picker->documentTypes(), QStringList{UTType::pdf});
        if (outcome == "fail") {
            picker->pickDocumentsAtURLs({fileURLWithPath("/nonexistent/gone.pdf")});  // gone since it was chosen
            QTRY_COMPARE(Toast::visibleTexts(), QStringList{kPickFailed});
        } else if (outcome == "app folder") {
            // A PDF whose name is that of the folder holding every document: the folder stays.
            const QString document = urlPath(LocalFileManager().rootFolderURL()) + "/Kept.pdf";
            // A file inside the root folder shows afterwards that the pick did not replace the
            // folder.
            QVERIFY(FileManager::defaultManager().createFileAtPath(document, "%PDF-1.4 the user's"));
            QTemporaryDir picks;
            // The picked file has the root folder's own name.
            const QString picked = picks.filePath("Tavrick");
            QCOMPARE(QFileInfo(document).dir().dirName(), QStringLiteral("Tavrick"));
            QVERIFY(FileManager::defaultManager().createFileAtPath(picked, "%PDF-1.4 picked"));
            picker->pickDocumentsAtURLs({fileURLWithPath(picked)});
            QTRY_COMPARE(Toast::visibleTexts(), QStringList{kPickFailed});
            QVERIFY(QFileInfo(document).isFile());
        } else {
            picker->cancel();
            // The short wait gives a late error toast time to show.
            QTest::qWait(50);
            QVERIFY(!Toast::visibleTexts().contains(kPickFailed));
            QTRY_VERIFY(!tools.grid->presentedViewController());
        }
        // In every outcome, the navigation stack holds only the grid.
        QCOMPARE(tools.grid->navigationController()->viewControllers().size(), 1);
    }

    void splitOpensOnTheCopyAndUnlockReusesThePicker() {
        QTemporaryDir picks;
        const QString picked = picks.filePath("Contract.pdf");
        {
            // The writer and the painter close at the end of this block, which finishes the PDF
            // before it is picked.
            QPdfWriter writer(picked);
            QPainter painter(&writer);
            painter.drawText(72, 72, QStringLiteral("one"));
        }
        ToolsTab tools;
        QVERIFY(tools.tap(4, 0));
        UIDocumentPickerViewController* picker = tools.picker();
        QVERIFY(picker);
        // The picker's delegate handler is kept so the later unlock can be shown to use the same
        // object.
        DocumentPickerDelegateHandler* handler = tools.grid->pDFDocumentPicker();
        picker->pickDocumentsAtURLs({fileURLWithPath(picked)});
        UINavigationController* navigation = tools.grid->navigationController();
        QTRY_COMPARE(navigation->viewControllers().size(), 2);
        auto* split = qobject_cast<SplitPDFVC*>(navigation->viewControllers().last());
        QVERIFY(split);
        QVERIFY(split->hidesBottomBarWhenPushed());
        // The picked file is copied into the document directory under its own name, and the split
        // screen opens that copy, not the picked file.
        const QUrl copy = appendingPathComponent(FileManager::defaultManager().documentDirectoryURL(), "Contract.pdf");
        QCOMPARE(split->fileurl, std::optional<QUrl>(copy));

        // Popping the split screen returns to the grid before the unlock tile is tapped.
        navigation->popViewControllerAnimated(false);
        QTRY_COMPARE(navigation->viewControllers().size(), 1);
        QVERIFY(tools.tap(2, 1));
        QVERIFY(tools.picker());
        // The same handler object now routes picks to unlock instead of split.
        QCOMPARE(tools.grid->pDFDocumentPicker(), handler);
        tools.picker()->pickDocumentsAtURLs({fileURLWithPath(picked)});
        QTRY_COMPARE(Toast::visibleTexts(), QStringList{"File is not locked"});  // the unlock flow, not a split
        // Unlocking a file that is not locked shows a toast and pushes nothing.
        QCOMPARE(navigation->viewControllers().size(), 1);
    }

    void theMenuButtonOpensTheSideMenu() {
        ToolsTab tools;
        const QList<UIBarButtonItem*> items = tools.grid->navigationItem().leftBarButtonItems();
        // The grid has one left bar item, a custom button named menuButton.
        QCOMPARE(items.size(), 1);
        auto* button = qobject_cast<UIButton*>(items.first()->customView());
        QVERIFY(button);
        QCOMPARE(button->objectName(), QStringLiteral("menuButton"));
        QTest::mouseClick(button, Qt::LeftButton);
        // Clicking the button makes the app container's left menu visible.
        QTRY_VERIFY(tools.app.container()->isLeftMenuVisible());
    }
};

TAVRICK_TEST_MAIN(ToolsGridTest)
#include "test_tools_grid.moc"
