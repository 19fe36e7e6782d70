/*
 * Draws the tab bar's red shape with an upward bump in the middle and places an 80-point
 * round-cornered button over it. Setup runs from awakeFromNib. Each layout pass recentres the
 * button and refreshes the touch region, and each draw pass swaps in a fresh shape layer.
 * createPath feeds both the drawing and raisedDisc, which hitTest and touchRegion use to decide
 * which touches above the bar the button takes.
 */
#include "app/AppTabBar.h"

#include <QLineF>
#include <QtMath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"

namespace {
const QString kMiddleButtonPicture = QStringLiteral("add_doc_icon");
constexpr qreal kMiddleButtonSide = 80;
constexpr qreal kMiddleButtonCornerRadius = 32;
constexpr qreal kMiddleButtonLaidOutY = 10;
constexpr qreal kCaptureRadius = 120;
constexpr qreal kBumpHalfHeight = 37;
constexpr qreal kBumpTop = -42;
constexpr double kMiddleTabAnimation = 0.33;
// The bar's widget reaches this far above the bar so the bump and the raised button stay inside it.
constexpr int kOverhang = static_cast<int>(-kBumpTop);

QColor shapeFillColor() {
    return QColor::fromRgbF(255 / 255.0, 45 / 255.0, 39 / 255.0, 1.0);
}
}  // namespace

AppTabBar::AppTabBar(QWidget* parent) : UITabBar(parent), middleButton_(new UIButton) {
    setObjectName(QStringLiteral("AppTabBar"));
    setOverhang(kOverhang);
    setTintColor(UIColor::whiteColor());
    setUnselectedItemTintColor(UIColor::rgb(255, 255, 255, 0.62));
    middleButton_->setObjectName(QStringLiteral("middleButton"));
    middleButton_->setAccessibleName(QStringLiteral("Add document"));
}

// Once the button is added as a subview, the bar is its parent and deletes it. The QPointer reads
// null if the button is already gone.
AppTabBar::~AppTabBar() {
    // Until it is set up the button is nobody's child.
    if (middleButton_ && !middleButton_->parentWidget()) delete middleButton_.data();
}

void AppTabBar::awakeFromNib() {
    UITabBar::awakeFromNib();
    setupMiddleButton();
}

void AppTabBar::setupMiddleButton() {
    UIButton* button = middleButton_;
    button->setImage(UIImage::imageNamed(kMiddleButtonPicture), UIButton::State::normal);
    button->setContentHorizontalAlignment(UIButton::HorizontalAlignment::fill);
    button->setContentVerticalAlignment(UIButton::VerticalAlignment::fill);
    button->setImageEdgeInsets(QMarginsF(0, 0, 0, 0));
    // The size is fixed before the button is added and centred, so setCenter places an 80x80
    // frame. Its centre starts at y 0, and layoutSubviews later moves it to y 10.
    QRectF frame = View::frame(button);
    frame.setSize(QSizeF(kMiddleButtonSide, kMiddleButtonSide));
    View::setFrame(button, frame);
    CALayer& layer = View::layer(button);
    layer.setCornerRadius(kMiddleButtonCornerRadius);
    layer.setMasksToBounds(true);
    View::addSubview(this, button);
    View::setCenter(button, QPointF(UIScreen::mainScreen().bounds().width() / 2, 0));
    // UniqueConnection keeps a second setup from connecting the press twice.
    connect(button, &QAbstractButton::clicked, this, &AppTabBar::buttonPressed, Qt::UniqueConnection);
    updateTouchRegion();
}

void AppTabBar::layoutSubviews() {
    UITabBar::layoutSubviews();
    if (middleButton_) {
        View::setCenter(middleButton_, QPointF(UIScreen::mainScreen().bounds().width() / 2, kMiddleButtonLaidOutY));
    }
    updateTouchRegion();
}

UIView* AppTabBar::hitTest(const QPointF& point) {
    if (View::isHidden(this) || !middleButton_) return UITabBar::hitTest(point);
    // Above the bar the points around the raised disc belong to the screen's own controls.
    const bool aboveBar = point.y() < 0;
    // For a centre at (195, 10), a point at (295, 20) lies about 100.5 away and goes to the button
    // even over a neighbouring item. A point at (330, 10) lies 135 away and falls through to the
    // items.
    const bool captured = aboveBar ? raisedDisc().contains(QPoint(qFloor(point.x()), qFloor(point.y())))
                                   : QLineF(point, View::center(middleButton_)).length() <= kCaptureRadius;
    return captured ? middleButton_.data() : UITabBar::hitTest(point);
}

QRegion AppTabBar::raisedDisc() const {
    QPainterPath aboveBar;
    // Cutting the strip from -overhang to 0 with the shape leaves only the bump, since the rest of
    // the path lies at y 0 and below.
    aboveBar.addRect(QRectF(0, -overhang(), width(), overhang()));
    QRegion disc(aboveBar.intersected(createPath()).toFillPolygon().toPolygon());
    if (middleButton_) {
        QPainterPath button;
        button.addRoundedRect(View::frame(middleButton_), kMiddleButtonCornerRadius, kMiddleButtonCornerRadius);
        disc += QRegion(button.toFillPolygon().toPolygon());
    }
    return disc;
}

void AppTabBar::drawRect(const QRectF&) {
    addShape();
}

void AppTabBar::addShape() {
    auto* shape = new CAShapeLayer;
    shape->setPath(createPath());
    shape->setStrokeColor(UIColor::lightGrayColor());
    shape->setFillColor(shapeFillColor());
    shape->setLineWidth(0.5);
    shape->setShadowColor(UIColor::grayColor());
    shape->setShadowOpacity(0.3);
    shape->setShadowRadius(10);
    shape->setShadowOffset(QSizeF(0, 0));
    CALayer& barLayer = View::layer(this);
    // Replacing the previous layer keeps a single shape layer. On the first pass, index 0 puts it
    // beneath the bar's other sublayers.
    if (shapeLayer_) {
        barLayer.replaceSublayer(shapeLayer_, shape);
    } else {
        barLayer.insertSublayer(shape, 0);
    }
    shapeLayer_ = shape;
}

QPainterPath AppTabBar::createPath() const {
    // For a bar 390 wide, the bump runs from x 138 (195 - 37 - 20) to x 252 and peaks at (195,
    // -42). Outside it the top edge is flat at y 0, and the path closes along the bar's bottom.
    const qreal w = barRect().width();
    const qreal h = barRect().height();
    const qreal m = w * 0.5;
    const qreal bump = kBumpHalfHeight;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(m - bump - 20, 0);
    path.cubicTo(m - 40, 0, m - 50, -bump, m, kBumpTop);
    path.cubicTo(m + 50, -bump, m + 40, 0, m + bump + 20, 0);
    path.lineTo(w, 0);
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.closeSubpath();
    return path;
}

void AppTabBar::buttonPressed() {
    // The bar's own tab bar controller: the window's root is the side-menu container.
    UITabBarController* controller = tabBarController();
    if (!controller) return;
    NotificationCenter::defaultCenter().post(QStringLiteral("MiddleButtonTapped"), middleButton_);
    // The notification is posted on every press; the animated switch happens only when another tab
    // is showing.
    if (controller->selectedIndex() != 0) {
        View::animate(kMiddleTabAnimation, [controller] { controller->setSelectedIndex(0); });
    }
}

QRegion AppTabBar::touchRegion() const {
    return UITabBar::touchRegion().united(raisedDisc().translated(-View::boundsOrigin(this).toPoint()));
}
