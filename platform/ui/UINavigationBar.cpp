/*
 * Builds and lays out the navigation bar. showItem() records the item, the fallback title and the
 * flags, and subscribes to the item's changes. refresh() then rebuilds the bar from that state: it
 * deletes the buttons it made, hands custom views back, sets both titles and the back button, and
 * creates a widget for each bar item. layoutContent() packs the back button and left items from
 * the left edge and right items from the right edge. It centres the compact title between them and
 * places the large title in the row below.
 */
#include "platform/ui/UINavigationBar.h"

#include <QPainter>

#include "platform/ui/AccessibilityTraits.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"

namespace {
// Gap between the bar's edge and its first or last item, in points.
constexpr int kSideMargin = 8;
constexpr int kItemSpacing = 4;
constexpr int kLargeTitleMargin = 16;
// How far a title's font may shrink to fit a narrow bar before the title is cut.
constexpr qreal kSmallestLargeTitleScale = 0.65;
// The compact title shrinks less than the large one before it is elided.
constexpr qreal kSmallestTitleScale = 0.8;
}  // namespace

UINavigationBar::UINavigationBar(QWidget* parent)
    : QWidget(parent),
      back_(new UIButton(this, UIButton::ButtonType::system)),
      title_(new UILabel(this)),
      largeTitleLabel_(new UILabel(this)) {
    setObjectName(QStringLiteral("navigationBar"));
    setAccessibleName(QStringLiteral("Navigation bar"));
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setAccessibleName(QStringLiteral("Back"));
    back_->setImage(UIImage::systemImageNamed(QStringLiteral("chevron.backward")));
    // The back button only forwards to backAction_; until one is set, tapping it does nothing.
    back_->addTarget([this] {
        if (backAction_) backAction_();
    });
    title_->setObjectName(QStringLiteral("navigationTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(Appearance::headlineFont());
    title_->setAdjustsFontSizeToFitWidth(true);
    title_->setMinimumScaleFactor(kSmallestTitleScale);
    largeTitleLabel_->setObjectName(QStringLiteral("navigationLargeTitle"));
    // Both titles are marked as headings for screen readers; refresh shows only one of them at a
    // time.
    AccessibilityTraits::markHeading(title_);
    AccessibilityTraits::markHeading(largeTitleLabel_);
    largeTitleLabel_->setFont(Appearance::largeTitleFont());
    largeTitleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    largeTitleLabel_->setAdjustsFontSizeToFitWidth(true);
    largeTitleLabel_->setMinimumScaleFactor(kSmallestLargeTitleScale);
    // Builds the initial state: no item, so no back button and an empty title.
    refresh();
}

void UINavigationBar::setPrefersLargeTitles(bool prefers) {
    prefersLargeTitles_ = prefers;
    // Only the geometry is requested again; whether a large title shows is decided by the
    // largeTitle flag passed to showItem.
    updateGeometry();
}

void UINavigationBar::setBarTintColor(const QColor& color) {
    barTint_ = color;
    update();
}

QColor UINavigationBar::tintColor() const {
    return tint_.isValid() ? tint_ : palette().color(QPalette::Highlight);
}

void UINavigationBar::setTintColor(const QColor& color) {
    tint_ = color;
    refresh();
}

void UINavigationBar::setTitleTextColor(const QColor& color) {
    titleColor_ = color;
    refresh();
}

void UINavigationBar::showItem(UINavigationItem* item, const QString& fallbackTitle, bool largeTitle, bool showsBack) {
    if (item_ != item) {
        disconnect(itemConnection_);
        // Only one item subscription is kept: the previous item's connection is dropped before the
        // new item is connected, so changes to an item no longer shown do not refresh the bar.
        item_ = item;
        if (item) itemConnection_ = connect(item, &UINavigationItem::changed, this, &UINavigationBar::refresh);
    }
    fallbackTitle_ = fallbackTitle;
    largeTitle_ = largeTitle;
    showsBack_ = showsBack;
    refresh();
    updateGeometry();
}

QString UINavigationBar::displayedTitle() const {
    const QString title = item_ ? item_->title() : QString();
    // An item with an empty title shows the fallback title instead.
    return title.isEmpty() ? fallbackTitle_ : title;
}

UIButton* UINavigationBar::buttonForItem(const UIBarButtonItem* item) const {
    return buttons_.value(item);
}

int UINavigationBar::preferredHeight() const {
    return kRowHeight + (largeTitle_ ? kLargeTitleHeight : 0);
}

QSize UINavigationBar::sizeHint() const {
    return QSize(390, preferredHeight());
}

void UINavigationBar::clearItemWidgets() {
    // Buttons are deleted through QPointer, so ones already destroyed are skipped; their entries
    // in left_ and right_ become null.
    for (const auto& button : std::as_const(buttons_)) delete button.data();
    // What is left are custom views: they go back to their items.
    for (const auto& widget : std::as_const(left_) + right_) {
        if (!widget) continue;
        widget->hide();
        widget->setParent(nullptr);
    }
    left_.clear();
    right_.clear();
    buttons_.clear();
}

QWidget* UINavigationBar::widgetForItem(UIBarButtonItem* item) {
    // A custom view is reparented into the bar and used as it is, with no tint, title or target
    // applied.
    if (UIView* custom = item->customView()) {
        custom->setParent(this);
        custom->show();
        return custom;
    }
    auto* button = new UIButton(this, UIButton::ButtonType::system);
    const QString identifier = item->accessibilityIdentifier();
    // The object name is the item's accessibility identifier, else its title, else "barButton".
    button->setObjectName(identifier.isEmpty() ? (item->title().isEmpty() ? QStringLiteral("barButton") : item->title())
                                               : identifier);
    button->setAccessibleName(item->title());
    if (!item->image().isNull()) button->setImage(item->image());
    if (!item->title().isEmpty()) button->setTitle(item->title());
    // Done items get the headline font; all other items get the body font.
    if (item->style() == UIBarButtonItem::Style::done) {
        QFont bold = Appearance::headlineFont();
        button->setTitleFont(bold);
    } else {
        button->setTitleFont(Appearance::bodyFont());
    }
    // The item's own tint wins over the bar's.
    button->setTintColor(item->tintColor().isValid() ? item->tintColor() : tintColor());
    button->setEnabled(item->isEnabled());
    // Guarded pointer: if the item has been destroyed, the button ignores taps.
    QPointer<UIBarButtonItem> guarded = item;
    button->addTarget([guarded] {
        if (guarded) guarded->trigger();
    });
    // refresh recreates the buttons each time it runs, so UniqueConnection keeps a single
    // item-to-bar connection instead of adding another on every refresh.
    connect(item, &UIBarButtonItem::changed, this, &UINavigationBar::refresh, Qt::UniqueConnection);
    buttons_.insert(item, button);
    button->show();
    return button;
}

void UINavigationBar::refresh() {
    clearItemWidgets();
    // Colours are reapplied on every refresh, so a change of titleColor_ or of the palette reaches
    // both labels.
    const QColor titleColor = titleColor_.isValid() ? titleColor_ : palette().color(QPalette::WindowText);
    title_->setTextColor(titleColor);
    largeTitleLabel_->setTextColor(titleColor);
    const QString title = displayedTitle();
    title_->setText(title);
    title_->setAccessibleName(title);
    largeTitleLabel_->setText(title);
    largeTitleLabel_->setAccessibleName(title);
    title_->setVisible(!largeTitle_);
    largeTitleLabel_->setVisible(largeTitle_);

    const QList<UIBarButtonItem*> leftItems = item_ ? item_->leftBarButtonItems() : QList<UIBarButtonItem*>{};
    // Example: with showsBack true but one left item, the left item replaces the back button.
    const bool back = showsBack_ && leftItems.isEmpty() && !(item_ && item_->hidesBackButton());
    back_->setVisible(back);
    back_->setTintColor(tintColor());
    for (UIBarButtonItem* item : leftItems) left_.append(widgetForItem(item));
    if (item_) {
        for (UIBarButtonItem* item : item_->rightBarButtonItems()) right_.append(widgetForItem(item));
    }
    layoutContent();
}

void UINavigationBar::layoutContent() {
    int x = kSideMargin;
    if (back_->isVisible()) {
        // The back button takes a fixed 44-point square at the left, and x moves past it plus the
        // spacing.
        back_->setGeometry(x, 0, 44, kRowHeight);
        x += 44 + kItemSpacing;
    }
    for (const auto& widget : std::as_const(left_)) {
        if (!widget) continue;
        const QSize hint = widget->sizeHint();
        // Items are at least 30 points wide and between 22 points and the row height tall, centred
        // vertically in the row.
        const int w = std::max(hint.width(), 30);
        const int h = std::min(std::max(hint.height(), 22), kRowHeight);
        widget->setGeometry(x, (kRowHeight - h) / 2, w, h);
        x += w + kItemSpacing;
    }
    int right = width() - kSideMargin;
    for (const auto& widget : std::as_const(right_)) {
        if (!widget) continue;
        const QSize hint = widget->sizeHint();
        const int w = std::max(hint.width(), 30);
        const int h = std::min(std::max(hint.height(), 22), kRowHeight);
        right -= w;
        widget->setGeometry(right, (kRowHeight - h) / 2, w, h);
        right -= kItemSpacing;
    }
    // The title uses the larger side inset on both sides, so it stays centred. Example: left items
    // end at 100 and right items take 60 of a 390 bar, so the title spans 100 to 290.
    const int side = std::max(x, width() - right);
    title_->setGeometry(side, 0, std::max(0, width() - 2 * side), kRowHeight);
    // The large title sits in the second row, inset 16 on each side and 8 points shorter than that
    // row.
    largeTitleLabel_->setGeometry(kLargeTitleMargin, kRowHeight, width() - 2 * kLargeTitleMargin,
                                  kLargeTitleHeight - 8);
}

void UINavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Relayout on resize, because the right items and the title depend on the width.
    layoutContent();
}

void UINavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), barTint_.isValid() ? barTint_ : palette().color(QPalette::Window));
    // The bottom separator is drawn only with the system background; a custom bar tint has none.
    if (!barTint_.isValid()) painter.fillRect(QRect(0, height() - 1, width(), 1), UIColor::separatorColor());
}
