/*
 * Checks what a screen reader gets from the app. Labels must be spoken as shown and every control
 * in sight must have a name; tabs and menus must report their state; a covered screen must not be
 * showing; no heard text may be a class name; repeated controls must name their item. init starts
 * a fresh app over the single document "Tom & Jerry.pdf", and cleanup ends it. Most checks walk
 * the whole accessible tree with treeOf and filter by role, state or name. pressItemNamed and
 * deletePagesOfTheDocument drive the app through accessibility actions, the way a reader does.
 */
#include <QAccessible>
#include <QDirIterator>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QXmlStreamReader>

#include "../conversions/ProducedDocuments.h"
#include "../documents/DocumentFixtures.h"
#include "AppFixture.h"
#include "app/AppTabBar.h"
#include "app/TabBarVC.h"
#include "conversions/ConvertionsVC.h"
#include "documents/HomeVC.h"
#include "pagetools/DeletePDFPagesTableViewCell.h"
#include "pagetools/DeletePDFPagesVC.h"
#include "pagetools/SelectedFilesVC.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITableView.h"
#include "support/TableGestures.h"
#include "support/TestMain.h"
#include "support/WindowGrab.h"
#include "support/WindowTaps.h"

namespace {

// Every accessible object a screen reader can reach from the window, depth first.
QList<QAccessibleInterface*> treeOf(QWidget* window) {
    // found keeps the order of visiting and also stops repeats: an interface reached twice is
    // skipped, so a shared child or a loop cannot hang the walk.
    QList<QAccessibleInterface*> found;
    QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(window)};
    while (!pending.isEmpty()) {
        // Null children are dropped here rather than when they are pushed.
        QAccessibleInterface* iface = pending.takeLast();
        if (!iface || found.contains(iface)) continue;
        found.append(iface);
        // Children are pushed last to first, so child 0 is taken next and the list comes out in
        // reading order.
        for (int i = iface->childCount() - 1; i >= 0; --i) pending.append(iface->child(i));
    }
    return found;
}

// The visible labels of the window: what each shows, and those heard as something else.
// Controls in sight without a name to speak are listed by object name as well.
struct Labels {
    // Texts of the visible labels that are not empty.
    QStringList shown;
    // Entries of the form objectName: "heard" for "shown".
    QStringList misheard;
    // Entries of the form objectName (ClassName).
    QStringList unnamedControls;
};
Labels labelsIn(QWidget* window) {
    Labels labels;
    const QList<QAccessible::Role> controls{QAccessible::PushButton, QAccessible::PageTab, QAccessible::MenuItem,
                                            QAccessible::CheckBox, QAccessible::EditableText};
    for (QAccessibleInterface* iface : treeOf(window)) {
        auto* widget = qobject_cast<QWidget*>(iface->object());
        // Only widget-backed interfaces can be in sight. An object that is not a widget is never
        // counted as an unnamed control.
        const bool inSight = widget && widget->isVisible() && !iface->state().invisible;
        if (controls.contains(iface->role()) && inSight && iface->text(QAccessible::Name).isEmpty()) {
            labels.unnamedControls.append(widget->objectName() + " (" + widget->metaObject()->className() + ")");
        }
        auto* label = qobject_cast<QLabel*>(iface->object());
        if (!label || !label->isVisible() || label->text().isEmpty()) continue;
        labels.shown.append(label->text());
        const QString heard = iface->text(QAccessible::Name);
        // The comparison is exact. A label showing "2 pages" whose name differs by anything, even
        // spacing, is reported as misheard.
        if (heard != label->text())
            labels.misheard.append(label->objectName() + ": \"" + heard + "\" for \"" + label->text() + "\"");
    }
    return labels;
}

// The first match in reading order that is not flagged invisible, or null. The tests use it to
// learn whether a popup menu is open.
QAccessibleInterface* firstWithRole(QWidget* window, QAccessible::Role role) {
    for (QAccessibleInterface* iface : treeOf(window)) {
        if (iface->role() == role && !iface->state().invisible) return iface;
    }
    return nullptr;
}

// Takes direct children only, in index order, empty names included.
QStringList childNames(QAccessibleInterface* iface) {
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i) names.append(iface->child(i)->text(QAccessible::Name));
    return names;
}

// The names of what a reader finds showing in the window.
QStringList showingNames(QWidget* window) {
    // Interfaces not flagged invisible, including those with empty names; callers only test
    // membership.
    QStringList names;
    for (QAccessibleInterface* iface : treeOf(window)) {
        if (!iface->state().invisible) names.append(iface->text(QAccessible::Name));
    }
    return names;
}

// The class names of every object of the app's screens and of their controllers, base classes
// included.
QSet<QString> classNamesIn(const QObject* root) {
    QSet<QString> names;
    // findChildren searches recursively but leaves out root itself. Walking superClass also adds
    // bases such as QWidget and QObject, so a reader hearing either counts as a class name too.
    for (const QObject* object : root->findChildren<QObject*>()) {
        for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
            names.insert(QString::fromLatin1(meta->className()));
    }
    return names;
}

void press(QWidget* window, Qt::Key key) {
    // Posting to the window handle routes the key through the window to the focus widget, as a
    // real key press would be.
    QTest::keyClick(window->windowHandle(), key);
}

// Presses the child named name of a list or grid as a screen reader does, the list scrolled to
// its end first (a reader scrolls to what it reads).
bool pressItemNamed(ItemScrollArea* view, const QString& name) {
    // Returns true at the first child with that name that has an action interface, and false when
    // there is none. Callers poll it until the grid has built its items.
    view->setContentOffset(QPointF(0, view->verticalScrollBar()->maximum()));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item->text(QAccessible::Name) != name || !item->actionInterface()) continue;
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }
    return false;
}

}  // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchedApp> app_;
    // Set by launchWith and replaced on every launch.
    HomeVC* home_ = nullptr;
    TabBarVC* tabs_ = nullptr;

private Q_SLOTS:
    // Runs once, before any case starts an app.
    void initTestCase() { View::setAnimationsEnabled(false); }

    // Starts the app on a folder of the given documents.
    void launchWith(const QStringList& documents) {
        // The old app is ended before its folder is removed under it.
        app_.reset();
        QDir(ProducedDocuments::appFolder()).removeRecursively();
        QDir().mkpath(ProducedDocuments::appFolder());
        // Each document gets two pages, which the "2 pages" label check and the Delete Pages item
        // count rely on.
        for (const QString& name : documents) Fixtures::writePdf(ProducedDocuments::appFolder() + "/" + name, 2);
        app_ = std::make_unique<LaunchedApp>();
        app_->window()->resize(390, 844);
        app_->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app_->window()));
        tabs_ = app_->container()->findChild<TabBarVC*>();
        home_ = app_->container()->findChild<HomeVC*>();
        // Waits until the list has one row per document.
        QTRY_COMPARE(home_->tableView->numberOfRowsInSection(0), documents.size());
    }

    // The ampersand in the name is carried as written into the label, menu and tree checks below.
    void init() { launchWith({"Tom & Jerry.pdf"}); }

    // "Delete Pages" from the tools grid, pressed by the reader, with the document's two pages
    // picked; null when it does not get there.
    DeletePDFPagesVC* deletePagesOfTheDocument() {
        // Each failed step returns null, so callers stop at QVERIFY.
        tabs_->setSelectedIndex(0);
        auto* tools = app_->container()->findChild<ConvertionsVC*>();
        const auto top = [&] { return tools->navigationController()->topViewController(); };
        // pressItemNamed is polled, because the grid's items may not exist yet when the tab is
        // selected.
        if (!QTest::qWaitFor([&] { return pressItemNamed(tools->collectionViewConvertions, "Delete Pages"); }))
            return nullptr;
        auto* pages = qobject_cast<DeletePDFPagesVC*>(top());
        if (!pages) return nullptr;
        WindowTaps::tapCentreOf(pages->choosePDFBtn);
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(pages->presentedViewController());
        if (!picker) return nullptr;
        // Picks the app's own document, so the page grid lists its two pages.
        picker->pickDocumentsAtURLs({QUrl::fromLocalFile(ProducedDocuments::appFolder() + "/Tom & Jerry.pdf")});
        const bool listed = QTest::qWaitFor([&] { return pages->collectionView->numberOfItemsInSection(0) == 2; });
        return listed ? pages : nullptr;
    }
    void cleanup() { app_.reset(); }

    // Whatever a screen shows in a label, a screen reader says, word for word; every control in
    // sight has a name to say.
    void labelsAreHeardAsShown_data() {
        // screen picks how the window is reached, and expected holds texts that must end up shown.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("documents") << "documents" << QStringList{"Tom & Jerry", "Today", "2 pages"};
        QTest::newRow("tools") << "tools" << QStringList{"Popular", "Merge PDF", "Unlock PDF"};
        QTest::newRow("side menu") << "menu" << QStringList{"PDF tools in your pocket", "Rate us", "Support"};
        QTest::newRow("merge") << "merge" << QStringList{"Merge PDF"};
    }
    void labelsAreHeardAsShown() {
        QFETCH(QString, screen);
        QFETCH(QStringList, expected);
        // Each screen is reached as a person would reach it; merge waits until its screen is
        // presented.
        if (screen == "tools") tabs_->setSelectedIndex(0);
        if (screen == "menu") app_->container()->showLeftMenu(false);
        if (screen == "merge") WindowTaps::tapCentreOf(home_->mergrPDFbtn);
        if (screen == "merge") QTRY_VERIFY(qobject_cast<SelectedFilesVC*>(home_->presentedViewController()));
        QTest::qWait(50);  // queued reloads and transitions settle
        // The misheard and unnamed checks run once after the settle; the expected texts are polled
        // below, because they can appear later.
        const Labels labels = labelsIn(app_->window());
        QVERIFY2(labels.misheard.isEmpty(), qPrintable(labels.misheard.join("; ")));
        QVERIFY2(labels.unnamedControls.isEmpty(), qPrintable(labels.unnamedControls.join("; ")));
        // Rows fill in their page counts as their documents are read.
        for (const QString& text : expected)
            QTRY_VERIFY2(labelsIn(app_->window()).shown.contains(text), qPrintable(text));
    }

    // No scene fixes a label's spoken name; its outlet's identifier stays its object name.
    void noSceneNamesALabelOverItsText() {
        // Reads every .ui file under the storyboards folder as XML. classes works as a stack: a
        // widget element's class is pushed at its start and popped at its end. An accessibleName
        // property met while the innermost open widget's class ends in "Label" flags the file.
        QStringList named;
        QDirIterator scenes(QStringLiteral(TEST_DATA_DIR "/../../resources/storyboards"), {"*.ui"}, QDir::Files,
                            QDirIterator::Subdirectories);
        int read = 0;
        while (scenes.hasNext()) {
            QFile file(scenes.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++read;
            QXmlStreamReader xml(&file);
            QStringList classes;  // of the open widget elements
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"widget")
                    classes.append(xml.attributes().value("class").toString());
                if (xml.isEndElement() && xml.name() == u"widget") classes.removeLast();
                const bool inLabel = !classes.isEmpty() && classes.last().endsWith("Label");
                if (inLabel && xml.isStartElement() && xml.name() == u"property" &&
                    xml.attributes().value("name") == u"accessibleName") {
                    named.append(QFileInfo(file).fileName());
                }
            }
        }
        // Guards against a wrong path: with no files read, the empty list would pass without
        // checking anything.
        QVERIFY(read > 20);
        QVERIFY2(named.isEmpty(), qPrintable(named.join(", ")));
    }

    void tabButtonsSayWhichTabShows() {
        // Maps each page tab's spoken name to its selected state; a name that is not found reads
        // as false.
        const auto tabStates = [&] {
            QMap<QString, bool> selected;
            for (QAccessibleInterface* iface : treeOf(app_->window())) {
                if (iface->role() == QAccessible::PageTab)
                    selected[iface->text(QAccessible::Name)] = iface->state().selected;
            }
            return selected;
        };
        QCOMPARE(tabStates().value("Documents"), true);
        QCOMPARE(tabStates().value("Tools"), false);
        // Tapping the first tab button must select index 0 and move the selected state from
        // Documents to Tools.
        WindowTaps::tapCentreOf(tabs_->appTabBar()->itemButton(0));
        QCOMPARE(tabs_->selectedIndex(), 0);
        QCOMPARE(tabStates().value("Documents"), false);
        QCOMPARE(tabStates().value("Tools"), true);
    }

    // The row's actions menu is in the window's tree, its items named, and works from the keyboard
    // as well as through the screen reader.
    void theRowActionsMenuCanBeReachedAndUsed_data() {
        // One row opens the menu with a right click and chooses by accessibility action; the other
        // uses only the Menu key and Return.
        QTest::addColumn<QString>("how");
        QTest::newRow("right-click, then the reader presses Rename") << "reader";
        QTest::newRow("menu key, Return") << "keys";
    }
    void theRowActionsMenuCanBeReachedAndUsed() {
        QFETCH(QString, how);
        UITableView* table = home_->tableView;
        if (how == "reader") {
            TableGestures::rightClick(table, 0);
        } else {
            // The keys path needs the table to be reachable by Tab before the Menu key can count
            // as a keyboard route.
            QVERIFY(table->focusPolicy() & Qt::TabFocus);
            table->setFocus(Qt::TabFocusReason);
            QTest::keyClick(table, Qt::Key_Menu);
        }
        QAccessibleInterface* menu = firstWithRole(app_->window(), QAccessible::PopupMenu);
        QVERIFY(menu);
        // The menu must be in the window's tree with exactly these two items, Rename first.
        QCOMPARE(childNames(menu), (QStringList{"Rename", "Delete"}));
        WindowGrab::pictureOf(app_->window(), "row-actions-" + how);
        if (how == "reader") {
            QAccessibleInterface* rename = menu->child(0);
            QCOMPARE(rename->role(), QAccessible::MenuItem);
            // On the keys path the menu itself must hold the focus. Return then acts on its
            // current item, which must be Rename for the alert check below.
            rename->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused && focused->objectName() == "rowActionsMenu");
            QTest::keyClick(focused, Qt::Key_Return);
        }
        auto* alert = qobject_cast<UIAlertController*>(home_->presentedViewController());
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("Rename document"));
        // Choosing closes the menu, and the document file is still there, so Rename opened only
        // the alert.
        QVERIFY(!firstWithRole(app_->window(), QAccessible::PopupMenu));
        QVERIFY(QFile::exists(ProducedDocuments::appFolder() + "/Tom & Jerry.pdf"));
    }

    // Only what a person can see is showing: not the list under the full-screen Merge or under
    // the open side menu, not the empty state beside a list of documents.
    void whatIsCoveredIsNotShowing() {
        // Polled, because the row's label fills in after loading; the empty-state text must not be
        // showing beside a list.
        QTRY_VERIFY(showingNames(app_->window()).contains("Tom & Jerry"));
        QVERIFY(!showingNames(app_->window()).contains("No documents"));

        // Merge covers the whole screen, so the row must stop showing while it is presented.
        // Escape dismisses it, and the row shows again.
        WindowTaps::tapCentreOf(home_->mergrPDFbtn);
        QTRY_VERIFY(qobject_cast<SelectedFilesVC*>(home_->presentedViewController()));
        QTRY_VERIFY(!showingNames(app_->window()).contains("Tom & Jerry"));
        QVERIFY(showingNames(app_->window()).contains("Select PDF"));
        press(app_->window(), Qt::Key_Escape);
        QTRY_VERIFY(!home_->presentedViewController());
        QVERIFY(showingNames(app_->window()).contains("Tom & Jerry"));

        // The open side menu hides both the list and its Merge button. Escape must close the menu
        // at once, without waiting.
        app_->container()->showLeftMenu(false);
        const QStringList underMenu = showingNames(app_->window());
        QVERIFY(underMenu.contains("Rate us"));
        QVERIFY(!underMenu.contains("Tom & Jerry") && !underMenu.contains("Merge PDF"));
        press(app_->window(), Qt::Key_Escape);
        QVERIFY(!app_->container()->isLeftMenuVisible());
        QVERIFY(showingNames(app_->window()).contains("Tom & Jerry"));
    }

    // No name or description a reader hears on the main screens is a class name of the code;
    // "frame" (the window's role) is the window's alone; the screens' titles are headings.
    void namesAreWordsNotClassNames_data() {
        // An empty heading means the screen is not checked for a heading.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("heading");
        const QList<std::pair<QString, QString>> screens{{"documents", ""}, {"tools", ""},
                                                         {"menu", ""},      {"merge", "Merge PDF"},
                                                         {"picker", ""},    {"delete pages", "Delete PDF Pages"}};
        for (const auto& [screen, heading] : screens) QTest::newRow(qPrintable(screen)) << screen << heading;
    }
    void namesAreWordsNotClassNames() {
        QFETCH(QString, screen);
        QFETCH(QString, heading);
        QWidget* window = app_->window();
        if (screen == "tools") tabs_->setSelectedIndex(0);
        if (screen == "menu") app_->container()->showLeftMenu(false);
        // The picker screen is reached through Merge's select button, with a wait at each
        // presentation.
        if (screen == "merge" || screen == "picker") WindowTaps::tapCentreOf(home_->mergrPDFbtn);
        if (screen == "picker") {
            QTRY_VERIFY(home_->presentedViewController());
            auto* merge = qobject_cast<SelectedFilesVC*>(home_->presentedViewController());
            WindowTaps::tapCentreOf(merge->selectPDFBtn);
            QTRY_VERIFY(qobject_cast<UIDocumentPickerViewController*>(merge->presentedViewController()));
        }
        if (screen == "delete pages") QVERIFY(deletePagesOfTheDocument());
        QTest::qWait(50);  // queued reloads and transitions settle

        // Class names are gathered from the window and from the container, so controllers count as
        // well as widgets. Each name and each description is matched exactly against them.
        QSet<QString> classNames = classNamesIn(window);
        classNames.unite(classNamesIn(app_->container()));
        QStringList misnamed;
        QStringList framed;
        QStringList headings;
        for (QAccessibleInterface* iface : treeOf(window)) {
            for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
                if (classNames.contains(iface->text(kind))) misnamed.append(iface->text(kind));
            }
            // Border and Window are both counted as frame roles. Any object with either role other
            // than the window is listed by its object name.
            const bool frame = iface->role() == QAccessible::Border || iface->role() == QAccessible::Window;
            if (frame && iface->object() != window) framed.append(iface->object()->objectName());
            // Only visible headings count, so a title left under a covering screen does not
            // satisfy the check.
            if (iface->role() == QAccessible::Heading && !iface->state().invisible)
                headings.append(iface->text(QAccessible::Name));
        }
        QVERIFY2(misnamed.isEmpty(), qPrintable(misnamed.join(", ")));
        QVERIFY2(framed.isEmpty(), qPrintable(framed.join(", ")));
        if (!heading.isEmpty()) QVERIFY2(headings.contains(heading), qPrintable(headings.join(", ")));
    }

    // Controls repeated on every row or card say which one they act on.
    void repeatedControlsNameTheirItem() {
        // card(1) is page 2. Its uncheck button names the page; after the tap, its delete button
        // must name the same page as "Keep page 2". Page 1's name is unchanged, so a tap renames
        // only its own card.
        DeletePDFPagesVC* pages = deletePagesOfTheDocument();
        QVERIFY(pages);
        const auto card = [&](int row) {
            return static_cast<DeletePDFPagesTableViewCell*>(
                pages->collectionView->cellForItemAtIndexPath(IndexPath::forRow(row)));
        };
        QCOMPARE(card(1)->uncheckBtn->accessibleName(), QStringLiteral("Mark page 2 for deletion"));
        WindowTaps::tapCentreOf(card(1)->uncheckBtn);
        QTRY_COMPARE(card(1)->deletePageBtn->accessibleName(), QStringLiteral("Keep page 2"));
        QCOMPARE(card(0)->uncheckBtn->accessibleName(), QStringLiteral("Mark page 1 for deletion"));
    }

    void mergeRowsNameTheirFile() {
        WindowTaps::tapCentreOf(home_->mergrPDFbtn);
        QTRY_VERIFY(qobject_cast<SelectedFilesVC*>(home_->presentedViewController()));
        auto* merge = qobject_cast<SelectedFilesVC*>(home_->presentedViewController());
        for (const QString& name : {QStringLiteral("one.pdf"), QStringLiteral("three.pdf")}) {
            // Written to the parent of the documents folder. Each pick waits for its picker to
            // close before the next tap.
            const QString path = QDir(ProducedDocuments::appFolder()).filePath("../" + name);
            Fixtures::writePdf(path, 1);
            WindowTaps::tapCentreOf(merge->selectPDFBtn);
            QTRY_VERIFY(qobject_cast<UIDocumentPickerViewController*>(merge->presentedViewController()));
            qobject_cast<UIDocumentPickerViewController*>(merge->presentedViewController())
                ->pickDocumentsAtURLs({QUrl::fromLocalFile(path)});
            QTRY_VERIFY(!merge->presentedViewController());
        }
        QTRY_COMPARE(merge->tableView->numberOfRowsInSection(0), 2);
        QStringList names;
        // Collects every name starting with Delete or Remove in the window's tree. Sorting removes
        // the tree's order, and each file must be named exactly once by each kind of control.
        for (QAccessibleInterface* iface : treeOf(app_->window())) {
            const QString name = iface->text(QAccessible::Name);
            if (name.startsWith("Delete ") || name.startsWith("Remove ")) names.append(name);
        }
        names.sort();
        QCOMPARE(names, (QStringList{"Delete one.pdf", "Delete three.pdf", "Remove one.pdf", "Remove three.pdf"}));
    }

    void closingTheMenuChangesNothing_data() {
        // Escape is sent to the window handle, as a person's key would be. The other row taps the
        // window at a point away from the menu.
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("a tap beside the menu") << false;
    }
    void closingTheMenuChangesNothing() {
        QFETCH(bool, byEscape);
        UITableView* table = home_->tableView;
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Menu);
        QVERIFY(firstWithRole(app_->window(), QAccessible::PopupMenu));
        if (byEscape) {
            QTest::keyClick(app_->window()->windowHandle(), Qt::Key_Escape);  // as a person presses it
        } else {
            WindowTaps::tapWindowAt(app_->window(), QPoint(20, 500));
        }
        // Either way the focus must return to the table. The menu's backdrop is polled until it is
        // gone, and nothing may be presented, so no action was chosen.
        QCOMPARE(QApplication::focusWidget(), table);
        QTRY_VERIFY(!app_->window()->findChild<QWidget*>("rowActionsMenuBackdrop"));
        QVERIFY(!home_->presentedViewController());
        // Taps reach the screen again.
        WindowTaps::tapCentreOf(home_->mergrPDFbtn);
        QTRY_VERIFY(qobject_cast<SelectedFilesVC*>(home_->presentedViewController()));
    }
};

TAVRICK_TEST_MAIN(ScreenReaderTest)
#include "test_screen_reader.moc"
