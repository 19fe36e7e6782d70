/*
 * Shows a screen modally over another one's window. A PresentationHost overlay covers the whole
 * window, dims it and catches taps, while a PresentationCard inside it holds the presented
 * screen's view. present() links presenter and presented screen, builds the UIPresentation as a
 * child of the presented screen and runs the in-transition; dismiss() unlinks them, gives the
 * focus back, runs the out-transition and deletes the screen later. All geometry goes through
 * applyProgress(), with progress from 0 (off screen or transparent) to 1 (in place), and window
 * resizes reapply it. Appearance end-callbacks and completions are posted to the event loop, so
 * they never run inside present() or dismiss().
 */
#include "platform/ui/UIPresentation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "platform/ui/CALayer.h"
#include "platform/ui/PresentationCard.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIPopoverPresentationController.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr int kSheetTopInset = 48;
constexpr double kDimAlpha = 0.35;
constexpr int kCardCornerRadius = 12;
// Default sizes used when the screen's preferredContentSize is empty.
const QSize kPadSheetSize(540, 620);
const QSize kPopoverSize(320, 420);

// A card over part of the window, dismissed by a tap around it.
bool isSheet(UIModalPresentationStyle style) {
    // Sheets are page sheets, form sheets and popovers; the full-screen styles are not, so taps
    // around them never dismiss.
    return style == UIModalPresentationStyle::pageSheet || style == UIModalPresentationStyle::formSheet ||
           style == UIModalPresentationStyle::popover;
}
}  // namespace

// The overlay over the whole window: dims the content around the card and takes taps there.
// While its screen is presented it holds the keyboard.
class PresentationHost : public QWidget {
public:
    PresentationHost(QWidget* window, UIPresentation* presentation) : QWidget(window), presentation_(presentation) {
        setObjectName(QStringLiteral("PresentationHost"));
        setAccessibleName(QStringLiteral("Presentation"));
        // The window's resizes reach eventFilter(), which lays the host and card out again.
        window->installEventFilter(this);
        KeyboardFocus::setHoldsKeyboard(this, true);
    }

    UIPresentation* presentation() const { return presentation_; }

    void setDim(double alpha) {
        dim_ = alpha;
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize && presentation_) presentation_->layoutHost();
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        // With zero dim (popovers, full-screen styles, or the end of a dismissal) nothing is
        // painted, so only the card covers the window.
        if (dim_ <= 0) return;
        QPainter painter(this);
        // At full progress kDimAlpha 0.35 gives an alpha of qRound(89.25) = 89.
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * dim_)));
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The press is accepted, so it does not propagate to the window even when the tap does not
        // dismiss.
        event->accept();
        if (presentation_) presentation_->tapOutsideCard();
    }

private:
    // Guarded so the host's calls do nothing once the presentation is gone.
    QPointer<UIPresentation> presentation_;
    double dim_ = 0;
};

// The style is resolved once here. Being a child of the presented screen, the presentation goes
// with it, and dismiss() and goBackFrom() find it as that screen's direct child.
UIPresentation::UIPresentation(UIViewController* vc, UIViewController* presenter)
    : QObject(vc), vc_(vc), presenter_(presenter), style_(resolvedStyle(vc)) {
    window_ = presenter->view()->window();
    // The focus remembered here is restored by dismiss().
    focusReturn_.remember(window_);
    host_ = new PresentationHost(window_, this);
    card_ = new PresentationCard(host_, vc, isSheet(style_));
    card_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(card_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vc->view());
    // Every style but the two full-screen ones gets clipped rounded corners; overFullScreen also
    // leaves the card unfilled so the covered content shows through.
    if (style_ != UIModalPresentationStyle::fullScreen && style_ != UIModalPresentationStyle::overFullScreen) {
        CALayer& cardLayer = View::layer(card_);
        cardLayer.setCornerRadius(kCardCornerRadius);
        cardLayer.setMasksToBounds(true);
    } else if (style_ == UIModalPresentationStyle::overFullScreen) {
        card_->setAutoFillBackground(false);
    }
    // Host and card are placed before the host is shown and raised above the window's other
    // children.
    layoutHost();
    host_->show();
    host_->raise();
}

UIPresentation::~UIPresentation() {
    if (animation_) animation_->stop();
    // Widgets hidden for a fullScreen presentation come back before the overlay, and the card
    // inside it, are deleted.
    showCovered();
    delete host_.data();
}

void UIPresentation::hideCovered() {
    if (style_ != UIModalPresentationStyle::fullScreen || !window_ || !host_) return;
    for (QObject* child : window_->children()) {
        if (child == host_) break;  // children are in stacking order: what lies below comes first
        auto* widget = qobject_cast<QWidget*>(child);
        // Hidden, non-widget and focus-frame children are left alone, and only widgets hidden here
        // are recorded, so showCovered() never shows one that was hidden before.
        if (!widget || !widget->isVisible() || qobject_cast<QFocusFrame*>(widget)) continue;
        widget->hide();
        covered_.append(widget);
    }
}

void UIPresentation::showCovered() {
    // Widgets deleted while covered are skipped through their QPointer.
    for (const QPointer<QWidget>& widget : std::as_const(covered_)) {
        if (widget) widget->show();
    }
    covered_.clear();
}

// automatic always becomes pageSheet and popover falls back to pageSheet off the pad idiom, so the
// resolved style is never automatic and is popover only on a pad.
UIModalPresentationStyle UIPresentation::resolvedStyle(UIViewController* vc) {
    const bool pad = UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::pad;
    switch (vc->modalPresentationStyle()) {
    case UIModalPresentationStyle::automatic: return UIModalPresentationStyle::pageSheet;
    case UIModalPresentationStyle::popover:
        return pad ? UIModalPresentationStyle::popover : UIModalPresentationStyle::pageSheet;
    default: return vc->modalPresentationStyle();
    }
}

bool UIPresentation::dimsContent() const {
    // Only page and form sheets dim; popovers and the full-screen styles leave the content
    // undimmed.
    return isSheet(style_) && style_ != UIModalPresentationStyle::popover;
}

QRect UIPresentation::cardRect(const QRect& windowRect) const {
    const bool pad = UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::pad;
    const QSize preferred = vc_->preferredContentSize();
    auto centred = [&](QSize size) {
        // Keeps 16 px on each side and 48 above and below; in a 600x700 area the 540x620 pad sheet
        // becomes 540x604, centred.
        size = size.boundedTo(windowRect.size() - QSize(32, 96));
        QRect r(QPoint(0, 0), size);
        r.moveCenter(windowRect.center());
        return r;
    };
    switch (style_) {
    case UIModalPresentationStyle::fullScreen:
    case UIModalPresentationStyle::overFullScreen: return windowRect;
    case UIModalPresentationStyle::formSheet: return centred(preferred.isEmpty() ? kPadSheetSize : preferred);
    case UIModalPresentationStyle::popover: {
        const QSize size =
            (preferred.isEmpty() ? kPopoverSize : preferred).boundedTo(windowRect.size() - QSize(16, 16));
        // Without a source view the anchor is a zero-size point 8 px in from the area's top right
        // corner.
        QRect anchor(windowRect.width() - 8, 8, 0, 0);
        if (UIPopoverPresentationController* popover = vc_->popoverPresentationController()) {
            if (UIView* source = popover->sourceView(); source && window_) {
                // A null sourceRect stands for the whole source view; the rectangle is mapped into
                // window coordinates.
                const QRect local =
                    popover->sourceRect().isNull() ? source->rect() : popover->sourceRect().toAlignedRect();
                anchor = QRect(source->mapTo(window_, local.topLeft()), local.size());
            }
        }
        QRect r(QPoint(0, 0), size);
        // Below the anchor with an 8 px gap when the card fits above the bottom edge, otherwise
        // above it, but never less than 8 px from the top.
        r.moveTop(anchor.bottom() + 8 + r.height() <= windowRect.bottom() ? anchor.bottom() + 8
                                                                          : std::max(8, anchor.top() - 8 - r.height()));
        // Centred on the anchor and clamped to 8 px margins; in an area 1000 wide a 320-wide card
        // under an anchor centred at x 992 wants left 832 but is clamped to 672. The max() keeps
        // the bound valid when the card is wider than the area.
        r.moveLeft(std::clamp(anchor.center().x() - r.width() / 2, windowRect.left() + 8,
                              std::max(windowRect.left() + 8, windowRect.right() + 1 - 8 - r.width())));
        return r;
    }
    default:
        // On a phone the page sheet spans the full width from kSheetTopInset and runs
        // kCardCornerRadius past the bottom, so its lower rounded corners fall outside the window.
        if (pad) return centred(preferred.isEmpty() ? kPadSheetSize : preferred);
        return QRect(windowRect.left(), kSheetTopInset, windowRect.width(),
                     windowRect.height() - kSheetTopInset + kCardCornerRadius);
    }
}

void UIPresentation::layoutHost() {
    if (!host_ || !window_) return;
    // The overlay always covers the whole window; reapplying the current progress makes the card
    // follow the new size.
    host_->setGeometry(window_->rect());
    applyProgress(progress_);
}

void UIPresentation::applyProgress(double progress) {
    progress_ = progress;
    if (!host_ || !card_) return;
    // Cards take the window's content column (all of it on a phone-sized window); the dimming
    // covers the whole window.
    const auto* window = qobject_cast<const UIWindow*>(window_.data());
    QRect target = cardRect(window ? window->contentRect() : host_->rect());
    const bool slides = vc_->modalTransitionStyle() == UIModalTransitionStyle::coverVertical &&
                        style_ != UIModalPresentationStyle::popover;
    // Cover-vertical moves the card from the host's bottom edge at 0 to its target top at 1; with
    // a host 800 high and target top 48, progress 0.5 puts it at 424.
    if (slides) target.moveTop(qRound(host_->height() + (target.top() - host_->height()) * progress));
    card_->setGeometry(target);
    // Other transitions, and popovers, fade the whole overlay, dimming included; the effect is
    // removed at full progress so the settled overlay paints without it.
    if (!slides) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(host_->graphicsEffect());
        if (progress < 1.0) {
            if (!effect) host_->setGraphicsEffect(effect = new QGraphicsOpacityEffect(host_));
            effect->setOpacity(progress);
        } else if (effect) {
            host_->setGraphicsEffect(nullptr);
        }
    }
    host_->setDim(dimsContent() ? kDimAlpha * progress : 0.0);
}

UIViewController* UIPresentation::appearanceContext() const {
    // Only fullScreen presentations hide the covered content, so only they drive appearance
    // callbacks, on the presenter's outermost ancestor; other styles return null.
    if (style_ != UIModalPresentationStyle::fullScreen || !presenter_) return nullptr;
    UIViewController* context = presenter_;
    while (context->parentViewController()) context = context->parentViewController();
    return context;
}

void UIPresentation::transition(bool in, bool animated, std::function<void()> finished) {
    // A new transition stops the running one and starts from the current progress, so reversing
    // midway continues from where the card is.
    if (animation_) animation_->stop();
    const int ms = View::transitionMilliseconds(animated);
    // With no duration the end state is applied and finished runs synchronously; the callers post
    // their own callbacks.
    if (ms == 0) {
        applyProgress(in ? 1.0 : 0.0);
        finished();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation_ = animation;
    animation->setStartValue(progress_);
    animation->setEndValue(in ? 1.0 : 0.0);
    animation->setDuration(ms);
    animation->setEasingCurve(in ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applyProgress(v.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, std::move(finished));
    // The animation frees itself when stopped, and animation_, a QPointer, then reads null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void UIPresentation::tapOutsideCard() {
    // Only sheets respond, and not when the screen is modal in presentation or is no longer its
    // presenter's presented screen, as during its dismissal.
    if (isSheet(style_) && !vc_->isModalInPresentation() && presenter_ &&
        presenter_->presentedViewController() == vc_) {
        presenter_->dismissViewControllerAnimated(true);
    }
}

UIViewController* UIPresentation::topmostPresentedIn(const QWidget* window) {
    const QObjectList& children = window->children();
    // Walks from the topmost child down, so the highest visible host still linked to its presenter
    // wins; hosts of screens being dismissed are skipped.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* host = dynamic_cast<PresentationHost*>(*it);
        if (!host || !host->isVisible() || !host->presentation()) continue;
        UIPresentation* presentation = host->presentation();
        if (presentation->presenter_ && presentation->presenter_->presentedViewController() == presentation->vc_) {
            return presentation->vc_;
        }
    }
    return nullptr;
}

bool UIPresentation::goBackFrom(UIViewController* vc) {
    // The screen's own escape comes first; otherwise a tap around its card is simulated, which
    // dismisses only sheets. Either way the key counts as handled.
    if (vc->accessibilityPerformEscape()) return true;
    if (auto* presentation = vc->findChild<UIPresentation*>(QString(), Qt::FindDirectChildrenOnly)) {
        presentation->tapOutsideCard();
    }
    return true;
}

void UIPresentation::runLater(std::function<void()> block) {
    // A zero timeout on the application object runs the block on a later turn of the event loop,
    // not tied to any screen's lifetime.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(block));
}

void UIPresentation::present(UIViewController* presenter, UIViewController* vc, bool animated,
                             std::function<void()> completion) {
    // Refuses a null screen, the presenter itself, or a screen already presented or held by a
    // container; nothing is linked and the completion never runs.
    if (!vc || vc == presenter || vc->presentingViewController() || vc->parentViewController()) {
        qWarning("presentViewController: the screen is already shown elsewhere");
        return;
    }
    presenter->presented_ = vc;
    vc->presenting_ = presenter;
    vc->setParent(presenter);
    auto* presentation = new UIPresentation(vc, presenter);
    vc->applyInterfaceStyle();
    QPointer<UIViewController> context = presentation->appearanceContext();
    // The will-callbacks run now: the covered context disappearing first, then the new screen
    // appearing.
    if (context) context->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    // The keyboard moves into the new screen at once, before the transition.
    KeyboardFocus::focusFirst(vc->view(), vc->preferredFocusedView());
    QPointer<UIViewController> shown = vc;
    QPointer<UIPresentation> covering = presentation;
    presentation->transition(true, animated, [shown, covering, context, completion = std::move(completion)]() mutable {
        // The covered widgets are hidden only once the card is fully in place; the QPointer guards
        // against the presentation going away meanwhile.
        if (covering) covering->hideCovered();
        // Called at the end of the transition, or at once without one; the did-callbacks and
        // the completion never run inside presentViewController().
        runLater([shown, context, completion = std::move(completion)] {
            if (shown) shown->endAppearanceTransition();
            if (context) context->endAppearanceTransition();
            if (completion) completion();
        });
    });
}

void UIPresentation::dismiss(UIViewController* presenter, bool animated, std::function<void()> completion) {
    UIViewController* vc = presenter->presented_;
    // With nothing presented only the completion runs, still posted.
    if (!vc) {
        if (completion) runLater(std::move(completion));
        return;
    }
    // A screen presented by this one is dismissed first without a transition, so a chain unwinds
    // from the top.
    if (vc->presented_) dismiss(vc, false, {});
    // Unlinking at once makes tapOutsideCard() and topmostPresentedIn() ignore this presentation
    // during its out-transition.
    presenter->presented_ = nullptr;
    auto* presentation = vc->findChild<UIPresentation*>(QString(), Qt::FindDirectChildrenOnly);
    if (presentation && presentation->host_) {
        // The overlay gives up the keyboard, the covered widgets return and the focus goes back
        // before the card leaves.
        KeyboardFocus::setHoldsKeyboard(presentation->host_, false);
        presentation->showCovered();
        presentation->focusReturn_.restore();
    }
    QPointer<UIViewController> context = presentation ? presentation->appearanceContext() : nullptr;
    vc->beginAppearanceTransition(false, animated);
    if (context) context->beginAppearanceTransition(true, animated);
    QPointer<UIViewController> gone = vc;
    // Runs after the out-transition or at once; it hides the overlay and deletes the screen later,
    // which takes the presentation and, through its destructor, the overlay with it.
    auto settle = [gone, context] {
        if (gone) {
            gone->endAppearanceTransition();
            if (auto* p = gone->findChild<UIPresentation*>(QString(), Qt::FindDirectChildrenOnly); p && p->host_) {
                p->host_->hide();
            }
            gone->presenting_ = nullptr;
            gone->deleteLater();
        }
        if (context) context->endAppearanceTransition();
    };
    // Animates only with a presentation and a nonzero transition length; settle() and the
    // completion then run in the animation's finished handler.
    if (presentation && animated && View::transitionMilliseconds(true) > 0) {
        presentation->transition(false, true, [settle, completion = std::move(completion)] {
            settle();
            if (completion) completion();
        });
        return;
    }
    // Without a transition the screens change now; the completion still comes after the call.
    if (presentation) presentation->applyProgress(0.0);
    settle();
    if (completion) runLater(std::move(completion));
}
