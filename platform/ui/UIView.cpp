/*
 * Gives every QWidget the view interface through free functions. Tag and bounds origin live as
 * dynamic properties, so any widget carries them without a subclass, and the identifier is the
 * object name. Frame and bounds are the widget's integer geometry shifted by the parent's or its
 * own bounds origin. Hit testing walks children from the front using the same shift. The layer is
 * a lazily made child object. Animation blocks share two file-level values, the enabled flag and
 * the running duration, which inheritedAnimationDuration() reads while a block's changes run.
 */
#include "platform/ui/UIView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QTimer>

#include "platform/ui/CALayer.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/UIHitTesting.h"

namespace {
// An unset property reads back as 0 here and as (0, 0) for the origin, which gives the documented
// defaults.
const char* const kTagProperty = "tavrickTag";
const char* const kBoundsOriginProperty = "tavrickBoundsOrigin";
const int kTransitionMs = 300;

bool animationsEnabled = true;
double currentAnimationDuration = 0;

// Bounds coordinates to widget coordinates: with origin (-10, -5), bounds point (0, 0) is widget
// point (10, 5).
QPointF toWidget(const UIView* view, const QPointF& boundsPoint) {
    return boundsPoint - View::boundsOrigin(view);
}
}  // namespace

namespace UIColor {
QColor rgb(int red, int green, int blue, double alpha) {
    // Alpha is clamped, then scaled and rounded: 0.5 gives qRound(127.5) = 128, and 1.7 gives 255.
    return QColor(red, green, blue, qRound(std::clamp(alpha, 0.0, 1.0) * 255));
}
QColor clearColor() {
    return QColor(0, 0, 0, 0);
}
QColor whiteColor() {
    return QColor(255, 255, 255);
}
QColor blackColor() {
    return QColor(0, 0, 0);
}
QColor grayColor() {
    return QColor(128, 128, 128);
}
QColor lightGrayColor() {
    return QColor(170, 170, 170);
}
QColor systemBackgroundColor() {
    return QColor(255, 255, 255);
}
QColor secondarySystemBackgroundColor() {
    return QColor(242, 242, 247);
}
QColor labelColor() {
    return QColor(0, 0, 0);
}
QColor secondaryLabelColor() {
    return QColor(60, 60, 67, 153);
}
QColor separatorColor() {
    return QColor(60, 60, 67, 74);
}
QColor systemRedColor() {
    return QColor(255, 59, 48);
}
QColor tintColor() {
    return QColor(255, 45, 39);
}
}  // namespace UIColor

namespace View {

int tag(const UIView* view) {
    return view->property(kTagProperty).toInt();
}

void setTag(UIView* view, int tag) {
    view->setProperty(kTagProperty, tag);
}

UIView* viewWithTag(UIView* view, int tag) {
    // Pre-order, so view itself wins over its descendants. Tag 0 matches any view never tagged, so
    // a search for 0 from an untagged view returns that view.
    if (View::tag(view) == tag) return view;
    for (UIView* child : subviews(view)) {
        if (UIView* found = viewWithTag(child, tag)) return found;
    }
    return nullptr;
}

QString accessibilityIdentifier(const UIView* view) {
    return view->objectName();
}

void setAccessibilityIdentifier(UIView* view, const QString& identifier) {
    // An identifier finds the view in tests; it is a name of the code, never spoken.
    view->setObjectName(identifier);
}

bool hasFrame(const UIView* view) {
    // WA_Resized is set by any explicit resize or setGeometry, and a visible widget has been given
    // a real size by Qt.
    return view->testAttribute(Qt::WA_Resized) || view->isVisible();
}

void settleFrame(UIView* view) {
    if (!hasFrame(view)) view->resize(0, 0);
}

QRectF frame(const UIView* view) {
    const QPointF origin = view->parentWidget() ? boundsOrigin(view->parentWidget()) : QPointF();
    // Example: parent origin (-20, 0) and widget pos (5, 5) give a frame at (-15, 5). A view
    // without a frame reports size zero at its position.
    const QRectF geometry = hasFrame(view) ? QRectF(view->geometry()) : QRectF(view->pos(), QSizeF());
    return geometry.translated(origin);
}

void setFrame(UIView* view, const QRectF& frame) {
    const QPointF origin = view->parentWidget() ? boundsOrigin(view->parentWidget()) : QPointF();
    const QRectF r = frame.translated(-origin);
    // Widget geometry is integer, so each edge value is rounded: x 10.5 becomes 11.
    view->setGeometry(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height()));
}

QPointF center(const UIView* view) {
    return frame(view).center();
}

void setCenter(UIView* view, const QPointF& center) {
    // Size is kept and only the position moves.
    QRectF r = frame(view);
    r.moveCenter(center);
    setFrame(view, r);
}

QRectF bounds(const UIView* view) {
    return QRectF(boundsOrigin(view), hasFrame(view) ? QSizeF(view->size()) : QSizeF());
}

void setBoundsOrigin(UIView* view, const QPointF& origin) {
    view->setProperty(kBoundsOriginProperty, origin);
}

QPointF boundsOrigin(const UIView* view) {
    return view->property(kBoundsOriginProperty).toPointF();
}

QPointF convertPoint(const QPointF& point, const UIView* from, const UIView* to) {
    // Bounds of from, then its widget coordinates, then global, then to's widget coordinates, then
    // to's bounds.
    const QPointF global = from->mapToGlobal(toWidget(from, point));
    return to->mapFromGlobal(global) + boundsOrigin(to);
}

QList<UIView*> subviews(const UIView* view) {
    return view->findChildren<UIView*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<UIView*> allSubviews(const UIView* view) {
    return view->findChildren<UIView*>();
}

void addSubview(UIView* parent, UIView* child) {
    // resize(0, 0) sets WA_Resized before show(), so showing does not size the child to its hint.
    settleFrame(child);
    child->setParent(parent);
    child->show();
    // raise() brings the child to the front, so hitTest meets it first.
    child->raise();
}

void removeFromSuperview(UIView* view) {
    // hide() marks an explicit hide, so View::isHidden is true for the detached view.
    view->hide();
    view->setParent(nullptr);
}

bool isHidden(const UIView* view) {
    // A never-shown widget has WA_WState_Hidden but not ExplicitShowHide, so it does not count as
    // hidden.
    return view->testAttribute(Qt::WA_WState_Hidden) && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool pointInside(const UIView* view, const QPointF& point) {
    const QPointF local = toWidget(view, point);
    if (!QRectF(view->rect()).contains(local)) return false;
    // An empty mask means no mask, so the whole rect counts.
    return view->mask().isEmpty() || view->mask().contains(local.toPoint());
}

UIView* defaultHitTest(UIView* view, const QPointF& point) {
    if (isHidden(view) || !view->isEnabled() || !pointInside(view, point)) return nullptr;
    const QPointF local = toWidget(view, point);
    const QList<UIView*> children = subviews(view);
    // Reverse order visits the front-most child first, and the first hit wins.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        UIView* child = *it;
        // Top-level windows have their own coordinates and are skipped. A disabled child is
        // rejected inside hitTest.
        if (child->isWindow() || isHidden(child) || child->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
        // Example: local (30, 40), child at (10, 10) with origin (0, 0) gives child point (20,
        // 30).
        const QPointF childPoint = local - QPointF(child->pos()) + boundsOrigin(child);
        if (UIView* hit = hitTest(child, childPoint)) return hit;
    }
    // No child claimed the point, so the view itself is the hit.
    return view;
}

UIView* hitTest(UIView* view, const QPointF& point) {
    if (auto* custom = dynamic_cast<UIHitTesting*>(view)) return custom->hitTest(point);
    return defaultHitTest(view, point);
}

void endEditing(UIView* view) {
    QWidget* focus = QApplication::focusWidget();
    // Focus is only cleared when it sits inside view; the input method is hidden either way.
    if (focus && (focus == view || view->isAncestorOf(focus))) focus->clearFocus();
    if (QInputMethod* input = QGuiApplication::inputMethod()) input->hide();
}

CALayer& layer(UIView* view) {
    // The layer is found again by its object name, so each view has at most one.
    if (auto* existing = view->findChild<CALayer*>(QStringLiteral("tavrickViewLayer"), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    auto* layer = new CALayer(view);
    layer->setObjectName(QStringLiteral("tavrickViewLayer"));
    layer->view_ = view;
    // The effect is installed on the first change. If the view already has a different graphics
    // effect, the cast fails and only a repaint happens.
    QObject::connect(layer, &CALayer::changed, view, [view, layer] {
        if (!view->graphicsEffect()) {
            view->setGraphicsEffect(new LayerEffect(layer, view));
        }
        if (auto* effect = qobject_cast<LayerEffect*>(view->graphicsEffect())) effect->update();
        view->update();
    });
    return *layer;
}

void animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
    // The previous duration is restored after changes, so a nested block hands its outer block's
    // duration back.
    const double previous = currentAnimationDuration;
    currentAnimationDuration = animationsEnabled ? std::max(0.0, duration) : 0.0;
    // Example: 0.25 s gives 250 ms; with animations disabled it is 0.
    const int ms = qRound(currentAnimationDuration * 1000);
    if (changes) changes();
    currentAnimationDuration = previous;
    if (completion) {
        // Completion always gets true. It runs from the event loop, even at 0 ms, never inside
        // this call.
        QTimer::singleShot(ms, QCoreApplication::instance(),
                           [completion = std::move(completion)] { completion(true); });
    }
}

double inheritedAnimationDuration() {
    return currentAnimationDuration;
}

void setAnimationsEnabled(bool enabled) {
    animationsEnabled = enabled;
}

bool areAnimationsEnabled() {
    return animationsEnabled;
}

int transitionMilliseconds(bool animated) {
    // animated is ignored while animations are disabled.
    return animated && animationsEnabled ? kTransitionMs : 0;
}

}  // namespace View
