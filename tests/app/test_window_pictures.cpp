#include <QGraphicsEffect>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include "../conversions/ConversionsFixture.h"
#include "conversions/ConvertionsCell.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "support/TestMain.h"
#include "support/WindowGrab.h"

// What the window's picture shows: each check reads the pixels of a grab of the whole window,
// where a person sees them, so a part that is covered, clipped, faded out or drawn in the colour
// of its background fails. With TAVRICK_GRAB_DIR set, the pictures are saved there as well.
namespace {

QImage pictureOf(QWidget* window, const QString& name) {
    return WindowGrab::pictureOf(window, name).convertToFormat(QImage::Format_RGB32);
}

// Where widget lies in its window's picture (one pixel per point).
QRect rectInWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The points of widget, in its own coordinates, where its text is drawn solid: widget painted
// alone onto a transparent picture, the pixels that pass test.
template <typename Test>
QList<QPoint> glyphPoints(QWidget* widget, Test test) {
    QImage alone(widget->size(), QImage::Format_ARGB32);
    alone.fill(Qt::transparent);
    // A fading widget's effect would paint it at its current strength (nothing, when rendered
    // alone), so the letters are read without it.
    QGraphicsEffect* effect = widget->graphicsEffect();
    if (effect) effect->setEnabled(false);
    widget->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
    if (effect) effect->setEnabled(true);
    QList<QPoint> points;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (test(alone.pixelColor(x, y))) points.append(QPoint(x, y));
        }
    }
    return points;
}

// The share of points (offset into the picture) whose pixel passes test.
template <typename Test>
double shareOf(const QImage& picture, const QList<QPoint>& points, const QPoint& offset, Test test) {
    if (points.isEmpty()) return 0;
    qsizetype passing = 0;
    for (const QPoint& point : points) {
        if (test(picture.pixelColor(point + offset))) ++passing;
    }
    return double(passing) / double(points.size());
}

}  // namespace

class WindowPicturesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    // Every tile in sight above the tab bar shows its whole title, in ink that stands out from
    // the tile, at the top of the grid and scrolled to its end (where the raised middle button
    // must leave the last tiles clear).
    void toolTilesShowTheirTitles() {
        ToolsTab tools;
        UICollectionView* grid = tools.grid->collectionViewConvertions;
        QWidget* bar = tools.tabs()->tabBar();
        QTRY_VERIFY(grid->visibleCells().size() >= 6 && bar->isVisible());
        QCoreApplication::processEvents();
        for (const QString& position : {QStringLiteral("tools-grid"), QStringLiteral("tools-grid-end")}) {
            if (position.endsWith("end")) {
                grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
            }
            const QImage picture = pictureOf(tools.app.window(), position);
            const QRect inSight = rectInWindow(grid->viewport())
                                      .intersected(QRect(0, 0, tools.app.window()->width(), rectInWindow(bar).top()));
            int titles = 0;
            for (UICollectionViewCell* cell : grid->visibleCells()) {
                auto* tile = qobject_cast<ConvertionsCell*>(cell);
                QVERIFY(tile);
                UILabel* title = tile->toolNameLbl;
                const QRect place = rectInWindow(title);
                if (!inSight.contains(place)) continue;
                QVERIFY(!title->text().isEmpty());
                // The whole title fits its label: nothing is cut off at its sides or bottom.
                const QRect needed = title->fontMetrics().boundingRect(
                    title->contentsRect(), int(title->alignment()) | Qt::TextWordWrap, title->text());
                QVERIFY2(title->contentsRect().contains(needed), qPrintable(title->text()));
                // Where the label draws its letters, the window shows ink far from the tile's colour.
                const QColor tileColour = picture.pixelColor(place.topLeft() + QPoint(1, 1));
                const QList<QPoint> letters = glyphPoints(title, [](const QColor& c) { return c.alpha() > 200; });
                QVERIFY2(letters.size() > 20, qPrintable(title->text()));
                const double legible = shareOf(picture, letters, place.topLeft(), [&](const QColor& c) {
                    return std::abs(qGray(c.rgb()) - qGray(tileColour.rgb())) > 80;
                });
                QVERIFY2(legible > 0.8,
                         qPrintable(QStringLiteral("%1 (%2): %3").arg(title->text(), position).arg(legible)));
                ++titles;
            }
            QVERIFY2(titles >= 3, qPrintable(position));
        }
    }

    // The toast's letters are white on its dark box, on top of the grid, where its text puts them.
    void toastShowsItsTextOverTheContent() {
        ToolsTab tools;
        QTRY_VERIFY(!tools.grid->collectionViewConvertions->visibleCells().isEmpty());
        const QString message = QStringLiteral("Successfully converted to PDF.");
        Toast::show(tools.grid->view(), message);
        auto* toast = tools.app.window()->findChild<QLabel*>(QStringLiteral("toast"));
        QVERIFY(toast);
        QCOMPARE(toast->text(), message);
        const QList<QPoint> letters =
            glyphPoints(toast, [](const QColor& c) { return c.alpha() > 200 && qGray(c.rgb()) > 200; });
        QVERIFY(letters.size() > 50);
        const QRect place = rectInWindow(toast);
        QVERIFY(tools.app.window()->rect().contains(place));
        // Once the toast has faded in, the window shows white where it draws its letters, and its
        // dark box around them (in its padding) over the white grid.
        const QList<QPoint> box{place.topLeft() + QPoint(6, place.height() / 2),
                                place.topRight() + QPoint(-6, place.height() / 2),
                                place.topLeft() + QPoint(place.width() / 2, 4)};
        const auto shown = [&](const QImage& picture) {
            return shareOf(picture, letters, place.topLeft(), [](const QColor& c) { return qGray(c.rgb()) > 200; }) >
                       0.9 &&
                   shareOf(picture, box, QPoint(), [](const QColor& c) { return qGray(c.rgb()) < 80; }) == 1.0;
        };
        QTRY_VERIFY(shown(pictureOf(tools.app.window(), "toast")));
    }

    // The overlay's dark box with its spinner lies over the middle of the grid; around it the
    // grid stays as it was.
    void overlayDrawsItsBoxOverTheContent() {
        ToolsTab tools;
        QTRY_VERIFY(!tools.grid->collectionViewConvertions->visibleCells().isEmpty());
        QCoreApplication::processEvents();
        UIWindow* window = tools.app.window();
        const QImage before = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ProgressOverlay::showHUDAddedTo(tools.grid->view(), false);
        QCoreApplication::processEvents();
        const QImage covered = pictureOf(window, "progress");

        const QRect content = rectInWindow(tools.grid->view());
        const QPoint centre = content.center();
        QVERIFY(window->childAt(centre) && window->childAt(centre)->objectName() == "progressOverlay");
        // The box's corners, clear of the spinner and of its rounding, are dark over anything.
        const QList<QPoint> boxCorners{centre + QPoint(-32, -32), centre + QPoint(32, -32), centre + QPoint(-32, 32),
                                       centre + QPoint(32, 32)};
        QCOMPARE(shareOf(covered, boxCorners, QPoint(), [](const QColor& c) { return qGray(c.rgb()) < 90; }), 1.0);
        // The spinner's spokes are light inside the box.
        QList<QPoint> ring;
        for (int dy = -19; dy <= 19; ++dy) {
            for (int dx = -19; dx <= 19; ++dx) ring.append(centre + QPoint(dx, dy));
        }
        QVERIFY(shareOf(covered, ring, QPoint(), [](const QColor& c) { return qGray(c.rgb()) > 160; }) > 0.02);
        // Outside the box the content shows through unchanged.
        const QRect outside(content.left(), content.top(), content.width(), centre.y() - 60 - content.top());
        QCOMPARE(covered.copy(outside), before.copy(outside));
        ProgressOverlay::hideHUDForView(tools.grid->view(), false);
    }
};

TAVRICK_TEST_MAIN(WindowPicturesTest)
#include "test_window_pictures.moc"
