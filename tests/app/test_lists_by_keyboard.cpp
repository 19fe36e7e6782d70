#include <QAccessible>
#include <QMenu>
#include <QTest>

#include "../conversions/ProducedDocuments.h"
#include "../documents/DocumentFixtures.h"
#include "AppFixture.h"
#include "app/LeftMenuVC.h"
#include "app/TabBarVC.h"
#include "conversions/ConvertionsVC.h"
#include "documents/DocumentPreviewViewController.h"
#include "documents/HomeVC.h"
#include "pagetools/DeletePDFPagesVC.h"
#include "pagetools/OrganizedPDFVC.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/CustomPDFView.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UINavigationController.h"
#include "support/TestMain.h"
#include "support/WindowGrab.h"
#include "support/WindowTaps.h"

// The home list, the tools grid, the page grids and the side menu, used with the keyboard alone
// (keys posted to the window) and read through the accessibility interfaces.

namespace {

void press(QWidget* window, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(window->windowHandle(), key);
}

// Tabs through the window until target has the focus; false when it never gets it.
bool tabTo(QWidget* window, QWidget* target) {
    for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i) press(window, Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

struct Read {
    QAccessible::Role role;
    QString name;
    QString description;
};

// What a reader hears of a list's or grid's children, in order, headers left out.
QList<Read> itemsOf(QWidget* view) {
    QList<Read> read;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item->role() == QAccessible::ListItem || item->role() == QAccessible::PushButton)
            read.append({item->role(), item->text(QAccessible::Name), item->text(QAccessible::Description)});
    }
    return read;
}

QStringList namesOf(const QList<Read>& items) {
    QStringList names;
    for (const Read& item : items) names.append(item.name);
    return names;
}

QAccessibleInterface* currentOf(QWidget* view) {
    return QAccessible::queryAccessibleInterface(view)->focusChild();
}

}  // namespace

class ListsByKeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchedApp> app_;
    HomeVC* home_ = nullptr;
    TabBarVC* tabs_ = nullptr;

    QWidget* window() const { return app_->window(); }

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    void init() {
        QDir(ProducedDocuments::appFolder()).removeRecursively();
        QDir().mkpath(ProducedDocuments::appFolder());
        Fixtures::writePdf(ProducedDocuments::appFolder() + "/Alpha.pdf", 1);
        QTest::qWait(20);  // the newer document is listed first
        Fixtures::writePdf(ProducedDocuments::appFolder() + "/Beta.pdf", 2);
        app_ = std::make_unique<LaunchedApp>();
        window()->resize(390, 844);
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        tabs_ = app_->container()->findChild<TabBarVC*>();
        home_ = app_->container()->findChild<HomeVC*>();
        QTRY_COMPARE(home_->tableView->numberOfRowsInSection(0), 2);
    }
    void cleanup() { app_.reset(); }

    // Tab reaches the list on its first row; a reader hears the rows as list items named after
    // their documents with their date and page count; Down and Enter open the second document.
    void theHomeListOpensTheDocumentTheKeyboardChose() {
        UITableView* list = home_->tableView;
        QVERIFY(tabTo(window(), list));
        QCOMPARE(list->indexPathForSelectedRow(), IndexPath::forRow(0));
        QVERIFY(list->focusRing()->isVisible());
        // The row's ring says where the focus is; the window's ring does not frame the list too.
        const FocusRing* windowRing = FocusRing::shownIn(window());
        QVERIFY(!windowRing || !windowRing->isVisible());

        QCOMPARE(QAccessible::queryAccessibleInterface(list)->role(), QAccessible::List);
        QTRY_COMPARE(itemsOf(list).value(0).description, QStringLiteral("Today, 2 pages"));
        const QList<Read> rows = itemsOf(list);
        QCOMPARE(namesOf(rows), (QStringList{"Beta", "Alpha"}));
        QCOMPARE(rows.at(1).role, QAccessible::ListItem);
        QAccessibleInterface* first = currentOf(list);
        QVERIFY(first && first->state().selected && first->state().focused);
        QCOMPARE(first->actionInterface()->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                                       QAccessibleActionInterface::showMenuAction()}));

        press(window(), Qt::Key_Down);
        WindowGrab::pictureOf(window(), "home-list-keyboard");
        QCOMPARE(currentOf(list)->text(QAccessible::Name), QStringLiteral("Alpha"));
        QVERIFY(!first->state().selected);
        press(window(), Qt::Key_Return);
        auto* preview =
            qobject_cast<DocumentPreviewViewController*>(home_->navigationController()->topViewController());
        QVERIFY(preview);
        QCOMPARE(preview->file->displayName, QStringLiteral("Alpha"));
        // The preview takes the focus; closing it gives the focus back to the row it came from.
        QVERIFY(preview->view()->isAncestorOf(QApplication::focusWidget()));
        press(window(), Qt::Key_Escape);
        QTRY_COMPARE(home_->navigationController()->topViewController(), home_);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(currentOf(list)->text(QAccessible::Name), QStringLiteral("Alpha"));
        QVERIFY(list->focusRing()->isVisible());
    }

    // Tiles are buttons in reading order; End and Enter start the last tool, whose page grid then
    // names its cards by page and marks one with Space as its round button does.
    void theToolsGridStartsAToolAndThePageGridMarksAPage() {
        tabs_->setSelectedIndex(0);
        auto* tools = app_->container()->findChild<ConvertionsVC*>();
        UICollectionView* grid = tools->collectionViewConvertions;
        QVERIFY(tabTo(window(), grid));
        const QList<Read> tiles = itemsOf(grid);
        QCOMPARE(namesOf(tiles).mid(0, 6),
                 (QStringList{"Merge PDF", "Photos To PDF", "Scanner", "Word To PDF", "Excel To PDF", "PPT To PDF"}));
        QCOMPARE(tiles.first().role, QAccessible::PushButton);
        QCOMPARE(currentOf(grid)->text(QAccessible::Name), QStringLiteral("Merge PDF"));

        press(window(), Qt::Key_End);
        WindowGrab::pictureOf(window(), "tools-grid-keyboard");
        QCOMPARE(currentOf(grid)->text(QAccessible::Name), QStringLiteral("Delete Pages"));
        press(window(), Qt::Key_Return);
        auto* pages = qobject_cast<DeletePDFPagesVC*>(tools->navigationController()->topViewController());
        QVERIFY(pages);

        WindowTaps::tapCentreOf(pages->choosePDFBtn);
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(pages->presentedViewController());
        QVERIFY(picker);
        const QString three = QDir(ProducedDocuments::appFolder()).filePath("../Three.pdf");
        Fixtures::writePdf(three, 3);
        picker->pickDocumentsAtURLs({QUrl::fromLocalFile(three)});
        QCOMPARE(namesOf(itemsOf(pages->collectionView)), (QStringList{"Page 1", "Page 2", "Page 3"}));

        // The grid is one Tab stop, the cards' buttons none.
        const QList<QWidget*> stops = KeyboardFocus::tabStops(window());
        QCOMPARE(std::count(stops.cbegin(), stops.cend(), pages->collectionView), 1);
        QVERIFY(std::none_of(stops.cbegin(), stops.cend(), [grid = pages->collectionView](const QWidget* stop) {
            return stop != grid && grid->isAncestorOf(stop);
        }));
        QVERIFY(tabTo(window(), pages->collectionView));
        QCOMPARE(currentOf(pages->collectionView)->text(QAccessible::Name), QStringLiteral("Page 1"));
        press(window(), Qt::Key_Right);
        press(window(), Qt::Key_Space);
        QTRY_VERIFY(pages->pdfPages.at(1).isDelete);
        QTRY_VERIFY(currentOf(pages->collectionView)->state().checked);
        QCOMPARE(currentOf(pages->collectionView)->text(QAccessible::Name), QStringLiteral("Page 2"));
        WindowGrab::pictureOf(window(), "page-grid-keyboard");
        QVERIFY(!pages->pdfPages.at(0).isDelete);
        press(window(), Qt::Key_Return);
        QTRY_VERIFY(!pages->pdfPages.at(1).isDelete);
    }

    // Walking down the tools grid keeps the current tile clear of the tab bar's raised middle
    // button: what the window shows at the tile's bottom edge is the tile.
    void theCurrentTileIsNeverUnderTheMiddleButton() {
        tabs_->setSelectedIndex(0);
        UICollectionView* grid = app_->container()->findChild<ConvertionsVC*>()->collectionViewConvertions;
        QVERIFY(tabTo(window(), grid));
        for (int line = 0; line < 6; ++line) {
            const QWidget* tile = grid->cellOfItem(grid->currentItem());
            QVERIFY(tile);
            const QRect shown(tile->mapTo(window(), QPoint(0, 0)), tile->size());
            for (const QPoint& corner : {shown.bottomLeft() + QPoint(2, -2), shown.bottomRight() + QPoint(-2, -2)}) {
                const QWidget* seen = window()->childAt(corner);
                QVERIFY2(seen && tile->isAncestorOf(seen), qPrintable(QStringLiteral("line %1").arg(line)));
            }
            press(window(), Qt::Key_Down);
        }
    }

    // A stray Return destroys nothing: the row's menu opens on Rename with Delete last, and the
    // preview's Delete (Return on its toolbar button) opens its sheet on Cancel.
    void aStrayReturnDeletesNothing() {
        UITableView* list = home_->tableView;
        QVERIFY(tabTo(window(), list));
        press(window(), Qt::Key_Menu);
        auto* menu = window()->findChild<QMenu*>(QStringLiteral("rowActionsMenu"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("Delete"));
        press(window(), Qt::Key_Return);
        auto* rename = qobject_cast<UIAlertController*>(home_->presentedViewController());
        QVERIFY(rename);
        QCOMPARE(rename->title(), QStringLiteral("Rename document"));
        press(window(), Qt::Key_Escape);
        QTRY_VERIFY(!home_->presentedViewController());
        QCOMPARE(QApplication::focusWidget(), list);

        press(window(), Qt::Key_Return);
        auto* preview =
            qobject_cast<DocumentPreviewViewController*>(home_->navigationController()->topViewController());
        QVERIFY(preview);
        QTRY_VERIFY(!preview->isOpeningDocument());
        QVERIFY(tabTo(window(), preview->view()->findChild<QWidget*>(QStringLiteral("deleteButton"))));
        press(window(), Qt::Key_Return);
        auto* sheet = qobject_cast<UIAlertController*>(preview->presentedViewController());
        QVERIFY(sheet);
        WindowGrab::pictureOf(window(), "preview-delete-sheet-keyboard");
        press(window(), Qt::Key_Return);
        QTRY_VERIFY(!preview->presentedViewController());
        QCOMPARE(preview->pdfView->document()->pageCount(), 2);
        QVERIFY(QFile::exists(ProducedDocuments::appFolder() + "/Beta.pdf"));
    }

    void theSideMenuIsAListOfItsOptions() {
        app_->container()->showLeftMenu(false);
        auto* menu = qobject_cast<LeftMenuVC*>(app_->container()->leftMenuViewController());
        const QList<Read> rows = itemsOf(menu->tableViewLefMenu);
        QCOMPARE(namesOf(rows), (QStringList{"Rate us", "Support", "Share"}));
        QCOMPARE(rows.first().role, QAccessible::ListItem);
    }
};

TAVRICK_TEST_MAIN(ListsByKeyboardTest)
#include "test_lists_by_keyboard.moc"
