/*
 * Runs the side-menu container around one number, progress_, which goes from 0 (closed) to 1
 * (open). applyProgress lays out the content, the dimming overlay and the open side's panel for
 * that value, and animateTo drives it over time. showMenu and hideMenu keep the open_ and shown_
 * state, send appearance calls to the menu screen, and move keyboard focus into the panel and
 * back. Once the menu is fully open the content is hidden and the overlay paints a grabbed picture
 * of it, and a resize of the container lays everything out again.
 */
#include "platform/ui/SideMenuController.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "platform/ui/CALayer.h"

namespace {
constexpr double kDimAlpha = 0.4;
constexpr double kParallaxShare = 0.3;
constexpr int kMaxMenuWidth = 300;
// A menu takes 78% of the container, up to 300 px: 390 × 0.78 ≈ 304 gives 300, while 320 × 0.78 =
// 249.6 gives 250.
constexpr double kMenuShare = 0.78;
}  // namespace

SideMenuController* UIViewController::sideMenuController() const {
    // Walks up the parents and returns the nearest SideMenuController, or null when none encloses
    // this screen.
    for (UIViewController* vc = parent_; vc; vc = vc->parent_) {
        if (auto* container = qobject_cast<SideMenuController*>(vc)) return container;
    }
    return nullptr;
}

// Dims the content while a menu is open and closes the menu when tapped. Once the menu is open
// the content itself is hidden (under the menu nothing is there to reach or to hear) and the
// overlay draws a picture of it in its place.
class SideMenuOverlay : public QWidget {
public:
    SideMenuOverlay(QWidget* parent, SideMenuController* owner) : QWidget(parent), owner_(owner) {
        setObjectName(QStringLiteral("sideMenuDimming"));
        setAccessibleName(QStringLiteral("Close menu"));
    }
    void setDim(double alpha) {
        dim_ = alpha;
        update();
    }
    // Draws content's picture where content lies; null for none.
    void drawPictureOf(QWidget* content) {
        covered_ = content;
        picture_ = content ? content->grab() : QPixmap();
        update();
    }
    QWidget* covered() const { return covered_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The picture is drawn where the content currently lies, so a parallax shift shows in it,
        // and the dimming is painted over it.
        if (covered_ && !picture_.isNull()) painter.drawPixmap(covered_->geometry().topLeft(), picture_);
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * dim_)));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // A tap closes the menu on release; the press is taken too, so nothing under the overlay
    // receives it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (owner_) owner_->hideMenu(true);
    }

private:
    QPointer<SideMenuController> owner_;
    QPointer<QWidget> covered_;
    QPixmap picture_;
    double dim_ = 0;
};

SideMenuController::SideMenuController(UIViewController* content, UIViewController* leftMenu,
                                       UIViewController* rightMenu, QObject* parent)
    : UIViewController(parent), content_(content), left_(leftMenu), right_(rightMenu) {
    // Null screens are skipped, so a container may have no right menu.
    for (UIViewController* vc : {content, leftMenu, rightMenu}) {
        if (vc) addChildViewController(vc);
    }
}

void SideMenuController::setParallaxEnabled(bool enabled) {
    parallax_ = enabled;
    applyProgress(progress_);
}

int SideMenuController::menuWidth() const {
    // Before the view is loaded, a width of 390 is assumed.
    const int width = viewIfLoaded() ? viewIfLoaded()->width() : 390;
    return std::min(kMaxMenuWidth, qRound(width * kMenuShare));
}

QWidget* SideMenuController::panel(Side side) const {
    return side == Side::left ? leftPanel_ : rightPanel_;
}

void SideMenuController::loadView() {
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("SideMenuController"));
    container->installEventFilter(this);
    if (content_) {
        content_->view()->setParent(container);
        content_->view()->show();
    }
    // The overlay is created after the content, so it stacks above it, and the panels created next
    // stack above both.
    overlay_ = new SideMenuOverlay(container, this);
    overlay_->hide();
    for (Side side : {Side::left, Side::right}) {
        UIViewController* vc = menu(side);
        if (!vc) continue;
        auto* holder = new QWidget(container);
        holder->setObjectName(side == Side::left ? QStringLiteral("leftMenuPanel") : QStringLiteral("rightMenuPanel"));
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(vc->view());
        // Each panel's shadow falls evenly on all sides (zero offset) over the dimmed content.
        CALayer& shadow = View::layer(holder);
        shadow.setShadowColor(Qt::black);
        shadow.setShadowOpacity(0.25);
        shadow.setShadowRadius(12);
        shadow.setShadowOffset(QSizeF(0, 0));
        holder->hide();
        (side == Side::left ? leftPanel_ : rightPanel_) = holder;
    }
    setView(container);
    applyProgress(0);
}

bool SideMenuController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) {
        applyProgress(progress_);
        if (QWidget* covered = overlay_->covered()) overlay_->drawPictureOf(covered);  // at its new size
    }
    return UIViewController::eventFilter(watched, event);
}

void SideMenuController::coverContent(bool covered) {
    if (!content_ || !content_->isViewLoaded()) return;
    QWidget* content = content_->view();
    if (covered) {
        overlay_->drawPictureOf(content);
        content->hide();
    } else {
        content->show();
        overlay_->drawPictureOf(nullptr);
    }
}

QList<UIViewController*> SideMenuController::childViewControllersForAppearance() const {
    QList<UIViewController*> shown;
    if (content_) shown.append(content_);
    // The content always counts as shown when present; the open menu counts only while shown_ is
    // set.
    if (shown_ && menu(open_)) shown.append(menu(open_));
    return shown;
}

void SideMenuController::showLeftMenu(bool animated) {
    showMenu(Side::left, animated);
}

void SideMenuController::showRightMenu(bool animated) {
    showMenu(Side::right, animated);
}

void SideMenuController::showMenu(Side side, bool animated) {
    UIViewController* vc = menu(side);
    if (!vc) return;
    // Asking for the side already open does nothing. An open menu on the other side is first
    // closed at once, without animation.
    if (shown_ && open_ == side) return;
    if (shown_) hideMenu(false);
    // Loads the view, so the panels exist before panel(side) is looked up.
    view();
    open_ = side;
    shown_ = true;
    if (isVisible()) vc->beginAppearanceTransition(true, animated);
    QPointer<UIViewController> guarded = vc;
    if (QWidget* holder = panel(side); holder && isVisible()) {
        // The window's focus is remembered here so that hideMenu can restore it.
        focusReturn_.remember(holder->window());
        KeyboardFocus::setHoldsKeyboard(holder, true);
    }
    // The menu's controls take the focus once they are all in sight.
    animateTo(1.0, animated, [this, side] {
        // The completion checks that the same side is still open, because a hide or a switch may
        // have come during the animation.
        if (QWidget* holder = panel(side); holder && shown_ && open_ == side) {
            KeyboardFocus::focusFirst(holder);
            coverContent(true);
        }
    });
    // The end of the appearance transition is sent right after the animation starts, not when it
    // finishes, and only while the menu screen still exists.
    if (isVisible() && guarded) guarded->endAppearanceTransition();
}

void SideMenuController::hideMenu(bool animated) {
    if (!shown_) return;
    UIViewController* vc = menu(open_);
    // shown_ is cleared first, so a second hideMenu returns at once and a pending show completion
    // does nothing.
    shown_ = false;
    if (QWidget* holder = panel(open_)) KeyboardFocus::setHoldsKeyboard(holder, false);
    // The content is shown again before the slide back, so it is live under the closing panel.
    coverContent(false);
    focusReturn_.restore();
    if (vc && isVisible()) vc->beginAppearanceTransition(false, animated);
    animateTo(0.0, animated);
    if (vc && isVisible()) vc->endAppearanceTransition();
}

void SideMenuController::animateTo(double target, bool animated, std::function<void()> done) {
    // A new target replaces any running animation, which deletes itself once stopped.
    if (animation_) animation_->stop();
    const int ms = View::transitionMilliseconds(animated);
    if (ms == 0) {
        applyProgress(target);
        if (done) done();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation_ = animation;
    animation->setStartValue(progress_);
    animation->setEndValue(target);
    // The duration scales with the distance left. If ms is 300, going from 0.4 to 1.0 takes 300 ×
    // 0.6 + 1 = 181 ms, and the +1 keeps the duration above zero when the target is already
    // reached.
    animation->setDuration(qRound(ms * std::abs(target - progress_)) + 1);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applyProgress(v.toDouble()); });
    if (done) connect(animation, &QVariantAnimation::finished, this, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SideMenuController::applyProgress(double progress) {
    progress_ = progress;
    UIView* container = viewIfLoaded();
    if (!container) return;
    const QRect area = container->rect();
    const int width = menuWidth();
    // direction is +1 for the left menu and -1 for the right one, so the content drifts the same
    // way the panel slides in.
    const double direction = open_ == Side::left ? 1.0 : -1.0;
    if (content_ && content_->isViewLoaded()) {
        // With parallax on, a 300-wide left menu at progress 0.5 shifts the content by 300 × 0.3 ×
        // 0.5 = 45 px.
        const int shift = parallax_ ? qRound(direction * width * kParallaxShare * progress) : 0;
        content_->view()->setGeometry(area.translated(shift, 0));
    }
    overlay_->setGeometry(area);
    overlay_->setDim(kDimAlpha * progress);
    // At 0 the overlay is hidden, so it takes no taps while the menu is closed.
    overlay_->setVisible(progress > 0);
    overlay_->raise();
    for (Side side : {Side::left, Side::right}) {
        QWidget* holder = panel(side);
        if (!holder) continue;
        const bool active = side == open_ && progress > 0;
        holder->setVisible(active);
        if (!active) continue;
        // A left panel slides from x = -width to 0, and a right one from the container's width to
        // its width minus the panel's. With a 300 px panel at progress 0.5, the left one sits at
        // -150.
        const int x = side == Side::left ? qRound(-width + width * progress) : qRound(area.width() - width * progress);
        holder->setGeometry(x, 0, width, area.height());
        holder->raise();
    }
}

bool SideMenuController::accessibilityPerformEscape() {
    if (shown_) {
        hideMenu(true);
        return true;
    }
    // With no menu open, Escape goes to the content screen, and the result is false when there is
    // none.
    return content_ && content_->accessibilityPerformEscape();
}
