/*
 * Runs chunked over the list 0..count-1 with a range of sizes. Each row states the expected groups
 * in order, with a shorter final group when count is not a multiple of size.
 */
#include "platform/foundation/Chunked.h"
#include "support/TestMain.h"

class ChunkedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sizes of zero or below give no groups at all, even for a non-empty list. A size at or beyond
    // the list length, up to the largest qint64, gives a single group.
    void cutsInOrderWithTheRestLast_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<QList<int>>>("groups");
        QTest::newRow("rest in the last") << 7 << qint64(3) << QList<QList<int>>{{0, 1, 2}, {3, 4, 5}, {6}};
        QTest::newRow("exact multiple") << 4 << qint64(2) << QList<QList<int>>{{0, 1}, {2, 3}};
        QTest::newRow("size of one") << 3 << qint64(1) << QList<QList<int>>{{0}, {1}, {2}};
        QTest::newRow("larger than the list") << 2 << qint64(5) << QList<QList<int>>{{0, 1}};
        QTest::newRow("huge size") << 2 << std::numeric_limits<qint64>::max() << QList<QList<int>>{{0, 1}};
        QTest::newRow("empty list") << 0 << qint64(3) << QList<QList<int>>{};
        QTest::newRow("zero size") << 3 << qint64(0) << QList<QList<int>>{};
        QTest::newRow("negative size") << 3 << qint64(-2) << QList<QList<int>>{};
    }
    void cutsInOrderWithTheRestLast() {
        QFETCH(int, count);
        QFETCH(qint64, size);
        QFETCH(QList<QList<int>>, groups);
        QList<int> items;
        // The items equal their own indices, so the expected groups read as runs of positions.
        for (int i = 0; i < count; ++i) items.append(i);
        QCOMPARE(chunked(items, size), groups);
    }
};

TAVRICK_TEST_MAIN(ChunkedTest)
#include "test_chunked.moc"
