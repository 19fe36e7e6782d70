#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "support/TestMain.h"

namespace {

// A cell showing the number of the item it was configured for.
class NumberCell : public UICollectionViewCell {
public:
    explicit NumberCell(const QString& id) : UICollectionViewCell(id), label(new UILabel(contentView())) {}
    UILabel* label;
};

class Grid : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    QList<int> counts{30};
    QList<QList<int>> items;  // what each item shows, per section
    int cellsMade = 0;
    qreal headerHeight = 0;
    bool movable = true;
    QList<IndexPath> selected;
    QList<QPair<IndexPath, IndexPath>> moves;

    void fill() {
        items.clear();
        for (int s = 0; s < counts.size(); ++s) {
            QList<int> section;
            for (int i = 0; i < counts[s]; ++i) section.append(i);
            items.append(section);
        }
    }
    int numberOfSectionsInCollectionView(UICollectionView*) override { return static_cast<int>(items.size()); }
    int numberOfItemsInSection(UICollectionView*, int section) override {
        return static_cast<int>(items[section].size());
    }
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* view, const IndexPath& path) override {
        auto* cell = static_cast<NumberCell*>(view->dequeueReusableCell(QStringLiteral("Number"), path));
        cell->label->setText(QString::number(items[path.section][path.row]));
        return cell;
    }
    UICollectionReusableView* viewForSupplementaryElementOfKind(UICollectionView* view, const QString& kind,
                                                                const IndexPath& path) override {
        auto* header = view->dequeueReusableSupplementaryView(kind, QStringLiteral("Header"), path);
        header->setProperty("section", path.section);
        return header;
    }
    bool canMoveItemAtIndexPath(UICollectionView*, const IndexPath&) override { return movable; }
    void moveItemAtIndexPath(UICollectionView*, const IndexPath& source, const IndexPath& destination) override {
        moves.append({source, destination});
        items[source.section].insert(destination.row, items[source.section].takeAt(source.row));
    }
    void didSelectItemAtIndexPath(UICollectionView*, const IndexPath& path) override { selected.append(path); }
    QSizeF sizeForItemAtIndexPath(UICollectionView* view, UICollectionViewFlowLayout*, const IndexPath&) override {
        const qreal width = (view->viewport()->width() - 10) / 3.1;
        return QSizeF(width, width + 60);
    }
    QSizeF referenceSizeForHeaderInSection(UICollectionView*, UICollectionViewFlowLayout*, int) override {
        return QSizeF(0, headerHeight);
    }
};

// Whether the cell is drawn where the layout puts the item (to the nearest pixel).
bool placedAt(UICollectionViewCell* cell, const QRectF& frame) {
    return cell && (QRectF(cell->geometry()).center() - frame.center()).manhattanLength() <= 1;
}

void dragTo(QWidget* widget, const QPointF& point) {
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QString shownAt(UICollectionView& view, const IndexPath& path) {
    auto* cell = static_cast<NumberCell*>(view.cellForItemAtIndexPath(path));
    return cell ? cell->label->text() : QString();
}

QString itemName(const IndexPath& path) {
    return QStringLiteral("%1.%2").arg(path.section).arg(path.row);
}

// Keys as a person types them: sent to the window, which hands them to the focused widget.
void typeKeys(QWidget* window, const QString& keys) {
    static const QMap<QString, Qt::Key> named{
        {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},        {"Left", Qt::Key_Left},    {"Right", Qt::Key_Right},
        {"Home", Qt::Key_Home},     {"End", Qt::Key_End},          {"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space},
        {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}};
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) QTest::keyClick(window->windowHandle(), named[key]);
}

}  // namespace

class CollectionViewTest : public QObject {
    Q_OBJECT

private:
    Grid grid;
    std::unique_ptr<UICollectionView> view;

    void build() {
        grid.fill();
        view = std::make_unique<UICollectionView>();
        view->resize(390, 600);
        view->registerCell(QStringLiteral("Number"), [this](const QString& id) {
            ++grid.cellsMade;
            return new NumberCell(id);
        });
        view->registerSupplementaryViewClass<UICollectionReusableView>(UICollectionElementKindSectionHeader,
                                                                       QStringLiteral("Header"));
        view->setSectionInsetRect(QRectF(5, 10, 5, 10));  // left, top, right, bottom
        view->setMinimumInteritemSpacing(5);
        view->setDataSource(&grid);
        view->setDelegate(&grid);
        view->show();
    }

private Q_SLOTS:
    void init() { grid = Grid(); }

    void flowLayoutPlacesThreeColumnsWithHeaders() {
        grid.counts = {4, 2};
        grid.headerHeight = 40;
        build();
        const qreal w = 380 / 3.1;  // 122.58
        const qreal h = w + 60;
        auto* layout = view->collectionViewLayout();
        QCOMPARE(layout->frameForHeaderInSection(0), QRectF(0, 0, 390, 40));
        // A full line shares its free width: 380 - 3 w between two gaps.
        const qreal gap = (380 - 3 * w) / 2;
        QCOMPARE(layout->frameForItemAtIndexPath({0, 0}), QRectF(5, 50, w, h));
        QCOMPARE(layout->frameForItemAtIndexPath({0, 2}), QRectF(5 + 2 * (w + gap), 50, w, h));
        // The last line keeps the columns of the line above.
        QCOMPARE(layout->frameForItemAtIndexPath({0, 3}), QRectF(5, 50 + h + 10, w, h));
        const qreal second = 50 + 2 * h + 10 + 10;
        QCOMPARE(layout->frameForHeaderInSection(1), QRectF(0, second, 390, 40));
        // A section of one line has nothing to keep in columns: the minimum spacing.
        QCOMPARE(layout->frameForItemAtIndexPath({1, 1}), QRectF(5 + w + 5, second + 50, w, h));
        QCOMPARE(view->contentSize().height(), second + 50 + h + 10);
        // Headers come from the data source with their kind and identifier.
        QVERIFY(view->headerForSection(0));
        QCOMPARE(view->headerForSection(0)->reuseIdentifier(), QStringLiteral("Header"));
        QCOMPARE(view->headerForSection(1)->property("section").toInt(), 1);
    }

    void onlyItemsInSightGetCellsAndCellsAreReused() {
        build();
        // 600 points show lines 0..3 (each 182.58 + 10 high).
        QCOMPARE(view->indexPathsForVisibleItems().size(), 12);
        const int made = grid.cellsMade;
        view->setContentOffset(QPointF(0, 1500));
        QVERIFY(!view->cellForItemAtIndexPath({0, 0}));
        QCOMPARE(shownAt(*view, {0, 25}), QStringLiteral("25"));
        QVERIFY(grid.cellsMade <= made + 3);
        grid.items[0][25] = 99;
        view->reloadData();
        QCOMPARE(shownAt(*view, {0, 25}), QStringLiteral("99"));
    }

    void tapSelectsAndDragScrolls() {
        build();
        const QPoint second = view->collectionViewLayout()->frameForItemAtIndexPath({0, 1}).center().toPoint();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(grid.selected, QList<IndexPath>{IndexPath::forRow(1)});
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(2, 2));  // the inset, no item
        QCOMPARE(grid.selected.size(), 1);

        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(200, 400));
        dragTo(view->viewport(), QPointF(200, 100));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(200, 100));
        QCOMPARE(view->contentOffset().y(), 300.0);
        QCOMPARE(grid.selected.size(), 1);
    }

    // Sections of 4 and 5 items in three columns; the keyboard starts on the first item.
    void theKeyboardWalksTheGridAsItIsLaidOut_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("reached");
        QTest::newRow("right along a line") << "Right Right"
                                            << "0.2";
        QTest::newRow("right past a line's end") << "Right Right Right"
                                                 << "0.3";
        QTest::newRow("down the column into the next section") << "Down Down"
                                                               << "1.0";
        QTest::newRow("down to a shorter line") << "Right Right Down"
                                                << "0.3";
        QTest::newRow("up keeps the column") << "End Up"
                                             << "1.1";
        QTest::newRow("nothing before the first") << "Left Up"
                                                  << "0.0";
        QTest::newRow("nothing after the last") << "End Right Down"
                                                << "1.4";
        QTest::newRow("home") << "End Home"
                              << "0.0";
        // A page is the view's 600 points: the lines whose middles lie within it of the start.
        QTest::newRow("page down") << "PageDown"
                                   << "1.0";
        QTest::newRow("page down stops at the last line") << "PageDown PageDown PageDown"
                                                          << "1.3";
        QTest::newRow("page up") << "End PageUp"
                                 << "0.3";
    }
    void theKeyboardWalksTheGridAsItIsLaidOut() {
        QFETCH(QString, keys);
        QFETCH(QString, reached);
        grid.counts = {4, 5};
        grid.headerHeight = 40;
        build();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        view->clearFocus();
        view->setFocus(Qt::TabFocusReason);  // as Tab brings it
        QCOMPARE(view->currentItem(), IndexPath::forRow(0));
        typeKeys(view.get(), keys);
        QCOMPARE(itemName(view->currentItem()), reached);
        // The current item is in sight, framed, and what Enter taps.
        UICollectionViewCell* cell = view->cellForItemAtIndexPath(view->currentItem());
        QVERIFY(cell && view->viewport()->rect().contains(cell->geometry()));
        QVERIFY(view->focusRing()->isVisible());
        QCOMPARE(view->focusRing()->geometry(), cell->geometry());
        QVERIFY(grid.selected.isEmpty());
        typeKeys(view.get(), "Enter");
        QCOMPARE(grid.selected, QList<IndexPath>{view->currentItem()});
        // When the current item goes, the last one of its section takes its place.
        grid.items[1].clear();
        grid.items[0].removeLast();
        view->reloadData();
        const QString kept = reached.startsWith("1.") ? "-1.-1" : reached == "0.3" ? "0.2" : reached;
        QCOMPARE(itemName(view->currentItem()), kept);
        // A finger puts the ring away.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!view->focusRing()->isVisible());
    }

    // Alt and an arrow move the current item onto its neighbour's place, within its section, and
    // it stays current; a reader's move action does the same.
    void altArrowsMoveTheCurrentItem() {
        grid.counts = {4, 5};
        build();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        view->clearFocus();
        view->setFocus(Qt::TabFocusReason);  // as Tab brings it: the first item is current
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(view->windowHandle(), key, Qt::AltModifier);
        // Down from the last line of the section goes nowhere.
        const QList<std::pair<IndexPath, IndexPath>> moved{{IndexPath::forRow(0), IndexPath::forRow(1)},
                                                           {IndexPath::forRow(1), IndexPath::forRow(3)},
                                                           {IndexPath::forRow(3), IndexPath::forRow(0)}};
        QCOMPARE(grid.moves, moved);
        QCOMPARE(view->currentItem(), IndexPath::forRow(0));
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(view.get())->focusChild();
        first->actionInterface()->doAction("Move right");
        QCOMPARE(grid.moves.last(), (std::pair{IndexPath::forRow(0), IndexPath::forRow(1)}));
    }

    // A cell with an activation control gets it pressed instead of a tap; tiles are buttons read
    // in reading order however their cells were reused, and a reader's press is a tap.
    void tilesAreButtonsInReadingOrder() {
        build();
        view->setContentOffset(QPointF(0, 1500));
        view->setContentOffset(QPointF(0, 0));  // reused cells come back in another order
        QAccessibleInterface* gridReader = QAccessible::queryAccessibleInterface(view.get());
        QStringList names;
        for (int i = 0; i < gridReader->childCount(); ++i) {
            QAccessibleInterface* tile = gridReader->child(i);
            QCOMPARE(tile->role(), QAccessible::PushButton);
            names.append(tile->text(QAccessible::Name));
        }
        QCOMPARE(names.mid(0, 7), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
        QAccessibleInterface* second = gridReader->child(1);
        QCOMPARE(second->actionInterface()->actionNames(),
                 (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction(),
                              "Move down", "Move left", "Move right"}));
        second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(grid.selected, QList<IndexPath>{IndexPath::forRow(1)});

        auto* cell = view->cellForItemAtIndexPath(IndexPath::forRow(2));
        auto* control = new QPushButton(cell->contentView());
        int pressed = 0;
        connect(control, &QPushButton::clicked, [&pressed] { ++pressed; });
        control->show();
        cell->setActivationControl(control);
        cell->setCheckedState(true);
        QAccessibleInterface* third = QAccessible::queryAccessibleInterface(cell);
        QVERIFY(third->state().checkable && third->state().checked);
        third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pressed, 1);
        QCOMPARE(grid.selected.size(), 1);
    }

    void movementReordersItsSection_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("shownWhileMoving");  // items 0..4 in the places 0..4
        QTest::newRow("first behind the fourth") << 0 << 3 << "1 2 3 0 4";
        QTest::newRow("last to the front") << 4 << 0 << "4 0 1 2 3";
        QTest::newRow("onto itself") << 2 << 2 << "0 1 2 3 4";
    }
    void movementReordersItsSection() {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(QString, shownWhileMoving);
        grid.counts = {5};
        build();
        auto* layout = view->collectionViewLayout();
        QVERIFY(view->beginInteractiveMovementForItemAtIndexPath(IndexPath::forRow(source)));
        const QPointF place = layout->frameForItemAtIndexPath(IndexPath::forRow(target)).center();
        view->updateInteractiveMovementTargetPosition(place);
        QStringList shown;
        for (int p = 0; p < 5; ++p) {
            const IndexPath item =
                view->indexPathForItemAtPoint(layout->frameForItemAtIndexPath(IndexPath::forRow(p)).center());
            shown.append(shownAt(*view, item));
        }
        QCOMPARE(shown.join(QLatin1Char(' ')), shownWhileMoving);
        // The moving cell follows the point.
        QVERIFY(placedAt(view->cellForItemAtIndexPath(IndexPath::forRow(source)),
                         QRectF(place - QPointF(1, 1), place + QPointF(1, 1))));

        view->endInteractiveMovement();
        QVERIFY(!view->isMovingItem());
        if (source == target) {
            QVERIFY(grid.moves.isEmpty());
        } else {
            QCOMPARE(grid.moves.size(), 1);
            QCOMPARE(grid.moves.first(), qMakePair(IndexPath::forRow(source), IndexPath::forRow(target)));
        }
        // Cells stay with their items at the new places until the next reload.
        for (int p = 0; p < 5; ++p) {
            QCOMPARE(shownAt(*view, IndexPath::forRow(p)), shownWhileMoving.split(QLatin1Char(' '))[p]);
            QVERIFY(placedAt(view->cellForItemAtIndexPath(IndexPath::forRow(p)),
                             layout->frameForItemAtIndexPath(IndexPath::forRow(p))));
        }
    }

    void longPressDragMovesAnItemAndSuppressesTheTap() {
        grid.counts = {15};
        build();
        QList<UIGestureRecognizer::State> states;
        auto* press = new UILongPressGestureRecognizer([&](UIGestureRecognizer* recognizer) {
            states.append(recognizer->state());
            const QPointF at = recognizer->locationInView(recognizer->view());
            switch (recognizer->state()) {
            case UIGestureRecognizer::State::began:
                view->beginInteractiveMovementForItemAtIndexPath(view->indexPathForItemAtPoint(at));
                break;
            case UIGestureRecognizer::State::changed: view->updateInteractiveMovementTargetPosition(at); break;
            case UIGestureRecognizer::State::ended: view->endInteractiveMovement(); break;
            default: view->cancelInteractiveMovement(); break;
            }
        });
        press->setMinimumPressDuration(0.02);
        View::addGestureRecognizer(view.get(), press);
        QCOMPARE(press->view(), view.get());
        auto* layout = view->collectionViewLayout();
        view->setContentOffset(QPointF(0, 20));  // locations are content coordinates
        const QPointF first = layout->frameForItemAtIndexPath(IndexPath::forRow(0)).center();
        const QPointF fourth = layout->frameForItemAtIndexPath(IndexPath::forRow(3)).center();
        const QPointF offset = view->contentOffset();

        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, (first - offset).toPoint());
        QTRY_VERIFY(view->isMovingItem());
        dragTo(view->viewport(), fourth - offset);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, (fourth - offset).toPoint());
        QCOMPARE(states, (QList<UIGestureRecognizer::State>{UIGestureRecognizer::State::began,
                                                            UIGestureRecognizer::State::changed,
                                                            UIGestureRecognizer::State::ended}));
        QCOMPARE(grid.moves, (QList<QPair<IndexPath, IndexPath>>{{IndexPath::forRow(0), IndexPath::forRow(3)}}));
        QVERIFY(grid.selected.isEmpty());
        QCOMPARE(view->contentOffset(), offset);

        // Moving before the press is held fails the gesture: the grid scrolls instead.
        states.clear();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(200, 300));
        dragTo(view->viewport(), QPointF(200, 250));
        QTest::qWait(50);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(200, 250));
        QVERIFY(states.isEmpty());
        QCOMPARE(view->contentOffset().y(), offset.y() + 50);
    }

    void movingItemHeldAtTheBottomEdgeScrollsAlong() {
        build();  // 30 items, 4 lines in sight
        QVERIFY(view->beginInteractiveMovementForItemAtIndexPath(IndexPath::forRow(0)));
        view->updateInteractiveMovementTargetPosition(QPointF(200, view->viewport()->height() - 5));
        QTRY_VERIFY(view->contentOffset().y() > 400);
        view->updateInteractiveMovementTargetPosition(QPointF(200, view->contentOffset().y() + 300));
        const qreal stopped = view->contentOffset().y();
        QTest::qWait(50);
        QCOMPARE(view->contentOffset().y(), stopped);
        view->endInteractiveMovement();
        QCOMPARE(grid.moves.size(), 1);
        QVERIFY(grid.moves.first().second.row > 6);
    }

    void movementRequestsWithoutAMovementDoNothing() {
        grid.counts = {5};
        build();
        view->updateInteractiveMovementTargetPosition(QPointF(300, 300));
        view->endInteractiveMovement();
        view->cancelInteractiveMovement();
        QVERIFY(grid.moves.isEmpty());
        QCOMPARE(shownAt(*view, IndexPath::forRow(0)), QStringLiteral("0"));

        QVERIFY(!view->beginInteractiveMovementForItemAtIndexPath(IndexPath::forRow(9)));
        grid.movable = false;
        QVERIFY(!view->beginInteractiveMovementForItemAtIndexPath(IndexPath::forRow(0)));
        grid.movable = true;

        // A cancelled movement puts every item back and tells nobody.
        QVERIFY(view->beginInteractiveMovementForItemAtIndexPath(IndexPath::forRow(0)));
        QVERIFY(!view->beginInteractiveMovementForItemAtIndexPath(IndexPath::forRow(1)));
        view->updateInteractiveMovementTargetPosition(
            view->collectionViewLayout()->frameForItemAtIndexPath(IndexPath::forRow(4)).center());
        view->cancelInteractiveMovement();
        QVERIFY(grid.moves.isEmpty());
        QCOMPARE(shownAt(*view, IndexPath::forRow(0)), QStringLiteral("0"));
        QCOMPARE(shownAt(*view, IndexPath::forRow(4)), QStringLiteral("4"));
        QVERIFY(placedAt(view->cellForItemAtIndexPath(IndexPath::forRow(0)),
                         view->collectionViewLayout()->frameForItemAtIndexPath(IndexPath::forRow(0))));
    }
};

TAVRICK_TEST_MAIN(CollectionViewTest)
#include "test_collection_view.moc"
