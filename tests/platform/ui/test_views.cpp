/*
 * Checks the view helpers built on Qt widgets, one Qt Test slot per area: geometry under a shifted
 * bounds origin, lookup by tag and identifier, sublayer replacement, rounded masking checked by
 * pixel, system symbol images, button titles and targets by state, and scenes made from
 * storyboards. Each slot builds its widgets on the stack, so the children it creates are deleted
 * with their parent when the slot returns.
 */
#include <QTest>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

class ViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The bounds origin (0, -110) moves children down by 110, so frame y -30 becomes widget y 80
    // and the centre is (155 + 40, -30 + 40) = (195, 10). The bounds then span y from -110 to 64,
    // so y 70 lies outside and the hit test gives null.
    void geometryHonoursTheParentsBoundsOrigin() {
        QWidget parent;
        parent.resize(390, 174);
        View::setBoundsOrigin(&parent, QPointF(0, -110));
        auto* child = new QWidget(&parent);
        View::setFrame(child, QRectF(155, -30, 80, 80));
        QCOMPARE(child->geometry(), QRect(155, 80, 80, 80));
        QCOMPARE(View::center(child), QPointF(195, 10));
        QCOMPARE(View::bounds(&parent), QRectF(0, -110, 390, 174));
        QCOMPARE(View::hitTest(&parent, QPointF(195, 10)), child);
        QCOMPARE(View::hitTest(&parent, QPointF(10, 10)), &parent);
        QCOMPARE(View::hitTest(&parent, QPointF(10, 70)), nullptr);  // below the bounds
        // A hidden child is skipped by the hit test, so the same point falls through to the
        // parent.
        child->hide();
        QCOMPARE(View::hitTest(&parent, QPointF(195, 10)), &parent);
    }

    // The tagged view is a grandchild, so the tag search goes deeper than direct children. The two
    // subviews counted are the middle widget and inner, not root itself.
    void tagsAndIdentifiersFindViews() {
        QWidget root;
        auto* inner = new QWidget(new QWidget(&root));
        View::setTag(inner, 7);
        QCOMPARE(View::viewWithTag(&root, 7), inner);
        QCOMPARE(View::viewWithTag(&root, 8), nullptr);
        View::setAccessibilityIdentifier(inner, QStringLiteral("pageCount"));
        QCOMPARE(inner->objectName(), QStringLiteral("pageCount"));
        QVERIFY(inner->accessibleName().isEmpty());  // a name of the code, never spoken
        QCOMPARE(View::allSubviews(&root).size(), 2);
    }

    // Repeated calls return the same layer object. QPointer lets the test see that the replaced
    // layer was deleted.
    void replacingASublayerKeepsItsPlaceAndDropsTheOldOne() {
        QWidget view;
        CALayer& layer = View::layer(&view);
        QCOMPARE(&View::layer(&view), &layer);
        QVERIFY(!view.graphicsEffect());  // a layer nobody set draws nothing
        QPointer<CALayer> first = new CAShapeLayer;
        auto* top = new CAShapeLayer;
        layer.addSublayer(top);
        // Index 0 puts first below top, and the replacement takes first's place, giving the order
        // second, top.
        layer.insertSublayer(first, 0);
        auto* second = new CAShapeLayer;
        layer.replaceSublayer(first, second);
        QCOMPARE(layer.sublayers(), (QList<CALayer*>{second, top}));
        QVERIFY(first.isNull());
        // Once the layer has sublayers, the view carries a graphics effect.
        QVERIFY(view.graphicsEffect());
    }

    // With radius 32 on the 80 x 80 view, pixel (1, 1) lies outside the rounded corner and shows
    // the white window, while the centre stays red. The grab is cropped at (10, 10) to line up
    // with the view.
    void roundedMaskingClipsTheCorners() {
        QWidget window;
        window.resize(100, 100);
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        window.setAutoFillBackground(true);
        auto* view = new QWidget(&window);
        view->setGeometry(10, 10, 80, 80);
        view->setAutoFillBackground(true);
        QPalette red = view->palette();
        red.setColor(QPalette::Window, Qt::red);
        view->setPalette(red);
        View::layer(view).setCornerRadius(32);
        View::layer(view).setMasksToBounds(true);
        window.show();
        const QImage picture = window.grab().toImage().copy(10, 10, 80, 80);
        QCOMPARE(picture.pixelColor(40, 40), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::white));
    }

    void systemSymbolsAreTemplatesAndUnknownNamesAreNull() {
        for (const char* name : {"arrow.backward", "plus.app.fill", "checkmark.circle.fill", "circle",
                                 "circle.inset.filled", "trash", "square.and.pencil"}) {
            const UIImage symbol = UIImage::systemImageNamed(QString::fromLatin1(name));
            QVERIFY2(!symbol.isNull(), name);
            QVERIFY(symbol.isTemplate());
        }
        QVERIFY(UIImage::systemImageNamed(QStringLiteral("no.such.symbol")).isNull());
        // Tinted green at 24 x 24, the centre pixel (12, 12) of this symbol is drawn, not left
        // clear.
        const QImage tinted = UIImage::systemImageNamed(QStringLiteral("circle.inset.filled"))
                                  .pixmap(QSizeF(24, 24), Qt::green)
                                  .toImage();
        QCOMPARE(tinted.pixelColor(12, 12), QColor(Qt::green));
    }

    // The selected title is used only while the button is selected and enabled. A disabled button
    // does not run its target, so taps stays 1.
    void buttonsShowTheirStateAndRunTheirTargets() {
        UIButton button;
        button.setTitle(QStringLiteral("Merge"));
        button.setTitle(QStringLiteral("Merging"), UIButton::State::selected);
        int taps = 0;
        button.addTarget([&] { ++taps; });
        button.click();
        QCOMPARE(taps, 1);
        button.setSelected(true);
        QCOMPARE(button.currentTitle(), QStringLiteral("Merging"));
        button.setEnabled(false);
        // The button is still selected, yet the selected title is not used once it is disabled.
        QCOMPARE(button.currentTitle(), QStringLiteral("Merge"));  // no disabled title: the normal one
        button.click();
        QCOMPARE(taps, 1);
    }

    // Scenes are registered under a storyboard name and an identifier. An unknown identifier or an
    // unknown storyboard name gives null, and the unique_ptr owns the controller that was made.
    void storyboardsMakeScenesByIdentifier() {
        UIStoryboard::registerScene(QStringLiteral("Test"), QStringLiteral("Plain"),
                                    [] { return new UIViewController; });
        UIStoryboard* storyboard = UIStoryboard::storyboardWithName(QStringLiteral("Test"));
        QVERIFY(storyboard);
        std::unique_ptr<UIViewController> screen(storyboard->instantiate<UIViewController>(QStringLiteral("Plain")));
        QVERIFY(screen);
        QCOMPARE(storyboard->instantiateViewControllerWithIdentifier(QStringLiteral("Missing")), nullptr);
        QCOMPARE(UIStoryboard::storyboardWithName(QStringLiteral("Nothing")), nullptr);
    }
};

TAVRICK_TEST_MAIN(ViewsTest)
#include "test_views.moc"
