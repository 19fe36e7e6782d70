/*
 * Tests the table view, with a Rows object acting as both its data source and its delegate: which
 * cells exist, row geometry, footer height, touch and keyboard selection, accessibility and
 * reloads. init gives every test fresh Rows and a fresh 390 by 400 table whose cell factory counts
 * each cell it makes, so cellsMade shows how often reuse did not serve. The table's row height is
 * 50, and only row 0 asks for 100.
 */
#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "support/TestMain.h"

namespace {

// Serves count rows labelled with their row number, and records each row the delegate is told was
// selected.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    int count = 50;
    int cellsMade = 0;
    QList<IndexPath> selected;

    int numberOfRowsInSection(UITableView*, int) override { return count; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* table, const IndexPath& path) override {
        UITableViewCell* cell = table->dequeueReusableCell(QStringLiteral("Row"), path);
        cell->textLabel()->setText(QString::number(path.row));
        return cell;
    }
    // Every other row returns -1 and so takes the table's row height of 50, which the geometry
    // checks below rely on.
    qreal heightForRowAtIndexPath(UITableView*, const IndexPath& path) override { return path.row == 0 ? 100 : -1; }
    void didSelectRowAtIndexPath(UITableView*, const IndexPath& path) override { selected.append(path); }
};

}  // namespace

class TableViewTest : public QObject {
    Q_OBJECT

private:
    Rows rows;
    std::unique_ptr<UITableView> table;

private Q_SLOTS:
    void init() {
        // Assigning a fresh Rows resets count, cellsMade and selected left over from the last
        // test.
        rows = Rows();
        table = std::make_unique<UITableView>();
        table->resize(390, 400);
        table->registerCell(QStringLiteral("Row"), [this](const QString& id) {
            ++rows.cellsMade;
            return new UITableViewCell(id);
        });
        table->setRowHeight(50);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
    }

    void onlyRowsInSightGetCellsAndCellsAreReused() {
        // 100 + 6 * 50 = 400: rows 0..6 fill the table.
        QCOMPARE(table->indexPathsForVisibleRows().size(), 7);
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath::forRow(1)), QRectF(0, 100, table->viewport()->width(), 50));
        const int made = rows.cellsMade;
        // At offset 1000, row 19 starts exactly at the top (100 + 18 * 50). Rows 19 to 26 fill the
        // 400 points, eight rows against seven before, so at most one new cell is needed.
        table->setContentOffset(QPointF(0, 1000));
        QVERIFY(!table->cellForRowAtIndexPath(IndexPath::forRow(0)));
        QVERIFY(table->cellForRowAtIndexPath(IndexPath::forRow(20)));
        QVERIFY(rows.cellsMade <= made + 1);  // scrolled-out cells served the new rows
        QCOMPARE(table->cellForRowAtIndexPath(IndexPath::forRow(20))->textLabel()->text(), QStringLiteral("20"));
    }

    void aFooterAddsTheHeightOfItsFrameOnly_data() {
        QTest::addColumn<int>("frameHeight");  // -1: a view made without a frame
        QTest::addColumn<int>("addedHeight");
        QTest::newRow("no frame") << -1 << 0;
        QTest::newRow("framed") << 30 << 30;
    }
    void aFooterAddsTheHeightOfItsFrameOnly() {
        QFETCH(int, frameHeight);
        QFETCH(int, addedHeight);
        auto* footer = new UIView;
        QCOMPARE(View::frame(footer).size(), QSizeF());
        if (frameHeight >= 0) View::setFrame(footer, QRectF(0, 0, 390, frameHeight));
        table->setTableFooterView(footer);
        // 100 + 49 * 50 rows in a viewport of the table's height.
        QCOMPARE(table->verticalScrollBar()->maximum(), 2550 + addedHeight - table->viewport()->height());
        // The footer's own height ends up equal to its frame height, or 0 when it had none.
        QCOMPARE(footer->height(), addedHeight);
    }

    void aTapSelectsTheRowUnderTheFingerAndADragScrolls() {
        // y 125 falls in row 1, which spans 100 to 150 below the 100-high row 0.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(100, 125));
        QCOMPARE(rows.selected, QList<IndexPath>{IndexPath::forRow(1)});
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath::forRow(1));

        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
        QTest::mouseMove(table->viewport(), QPoint(100, 200));
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, QPoint(100, 200));
        // Dragging up by 100 scrolls the content by 100 and, unlike the tap, selects nothing.
        QCOMPARE(table->contentOffset().y(), 100.0);
        QCOMPARE(rows.selected.size(), 1);
    }

    // Down and End move the selection (scrolled into sight) without telling the delegate; Enter
    // and Space tap the selected row; a screen reader hears rows as list items it can press.
    void theKeyboardMovesTheSelectionAndEnterTapsIt() {
        table->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(table.get()));
        table->clearFocus();
        table->setFocus(Qt::TabFocusReason);  // as Tab brings it
        // In a fresh table, focus gained from Tab selects row 0.
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath::forRow(0));
        for (int i = 0; i < 12; ++i) QTest::keyClick(table->windowHandle(), Qt::Key_Down);
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath::forRow(12));
        UITableViewCell* twelve = table->cellForRowAtIndexPath(IndexPath::forRow(12));
        // Row 12 starts at 100 + 11 * 50 = 650, past the 400-high viewport, so moving the
        // selection must have scrolled.
        QVERIFY(twelve && twelve->isSelected() && table->viewport()->rect().contains(twelve->geometry()));
        QCOMPARE(table->focusRing()->geometry(), twelve->geometry());
        QVERIFY(rows.selected.isEmpty());
        QTest::keyClick(table->windowHandle(), Qt::Key_Return);
        QTest::keyClick(table->windowHandle(), Qt::Key_Up);
        QTest::keyClick(table->windowHandle(), Qt::Key_Space);
        // Return tapped row 12, then Up moved to 11 and Space tapped it.
        QCOMPARE(rows.selected, (QList<IndexPath>{IndexPath::forRow(12), IndexPath::forRow(11)}));
        // Alt+Left is not the list's.
        QTest::keyClick(table->windowHandle(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath::forRow(11));

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(table.get());
        QCOMPARE(list->role(), QAccessible::List);
        // The accessible focus child is the selected row, named by its cell's label text.
        QAccessibleInterface* current = list->focusChild();
        QVERIFY(current);
        QCOMPARE(current->role(), QAccessible::ListItem);
        QVERIFY(current->state().focused && current->state().selected);
        QCOMPARE(current->text(QAccessible::Name), QStringLiteral("11"));
        QAccessibleInterface* next = list->child(list->indexOfChild(current) + 1);
        QCOMPARE(next->text(QAccessible::Name), QStringLiteral("12"));
        // The press action both tells the delegate and moves the selection.
        next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(rows.selected.last(), IndexPath::forRow(12));
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath::forRow(12));
    }

    void reloadFollowsTheDataSource() {
        rows.count = 2;
        table->reloadData();
        QCOMPARE(table->numberOfRowsInSection(0), 2);
        QCOMPARE(table->indexPathsForVisibleRows().size(), 2);
        // With two rows, row 1 spans 100 to 150, so y 149 hits it and y 151 hits no row, giving -1
        // for both section and row.
        QCOMPARE(table->indexPathForRowAtPoint(QPointF(10, 149)), IndexPath::forRow(1));
        QCOMPARE(table->indexPathForRowAtPoint(QPointF(10, 151)), (IndexPath{-1, -1}));
        rows.count = 0;
        table->reloadData();
        QVERIFY(table->visibleCells().isEmpty());
    }
};

TAVRICK_TEST_MAIN(TableViewTest)
#include "test_table_view.moc"
