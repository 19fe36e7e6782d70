/*
 * Draws one tab item as an icon above a caption, tinted with the bar's selected or unselected
 * colour, and shows it to screen readers as a page tab whose selected and checked state follow the
 * bar's selection. refresh() takes title, enabled state and selection from the item and bar, and
 * sends an accessibility state change only when the selection flips.
 */
#include "platform/ui/UITabBarButton.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"

namespace {
// Layout in points from the button's top: a 26-point icon at y 8 and a caption box at y 37, 16
// high.
constexpr qreal kIconSide = 26;
constexpr qreal kIconTop = 8;
constexpr qreal kTitleTop = 37;

class TabButtonAccessible : public QAccessibleWidget {
public:
    explicit TabButtonAccessible(UITabBarButton* button) : QAccessibleWidget(button, QAccessible::PageTab) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const bool selected = button()->isSelectedTab();
        state.selectable = true;
        state.selected = selected;
        state.checkable = true;
        state.checked = selected;
        // An item with neither title nor picture only keeps a slot free (under a raised button).
        const UITabBarItem* item = button()->item();
        if (!item || (item->title().isEmpty() && item->image().isNull())) state.invisible = true;
        return state;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // A press action on a disabled tab does nothing, as a mouse click would not.
            if (button()->isEnabled()) button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    UITabBarButton* button() const { return static_cast<UITabBarButton*>(widget()); }
};
}  // namespace

UITabBarButton::UITabBarButton(UITabBarItem* item, UITabBar* bar) : QAbstractButton(bar), item_(item), bar_(bar) {
    installAccessibleInterface<UITabBarButton, TabButtonAccessible>();
    setCheckable(false);
    setFocusPolicy(Qt::TabFocus);
    refresh();
}

void UITabBarButton::refresh() {
    const QString title = item_ ? item_->title() : QString();
    // Object names such as "tabBarItem Home" let a button be found by its title; an untitled item
    // gets the bare name.
    setObjectName(title.isEmpty() ? QStringLiteral("tabBarItem") : QStringLiteral("tabBarItem ") + title);
    setAccessibleName(title);
    setEnabled(item_ && item_->isEnabled());
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const bool selected = isSelectedTab();
    // wasSelected_ starts false, so a button created already selected announces the change on its
    // first refresh; an unchanged selection sends nothing.
    if (selected != wasSelected_) {
        wasSelected_ = selected;
        QAccessible::State changed;
        changed.selected = true;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

bool UITabBarButton::isSelectedTab() const {
    return bar_->itemButton(bar_->selectedIndex()) == this;
}

void UITabBarButton::paintEvent(QPaintEvent*) {
    if (!item_) return;
    const bool selected = isSelectedTab();
    QColor color = selected ? bar_->tintColor() : bar_->unselectedItemTintColor();
    // A held press scales the colour's alpha by 0.6: an opaque tint draws at alpha 0.6.
    if (isDown()) color.setAlphaF(color.alphaF() * 0.6);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The selected picture is used only while selected and when it is set; otherwise the plain
    // image.
    const UIImage image = selected && !item_->selectedImage().isNull() ? item_->selectedImage() : item_->image();
    if (!image.isNull()) {
        const QRectF iconRect((width() - kIconSide) / 2, kIconTop, kIconSide, kIconSide);
        // An image marked alwaysOriginal is passed as it is; any other is switched to template
        // mode before being drawn with the tint colour.
        const UIImage drawn = image.renderingMode() == UIImage::RenderingMode::alwaysOriginal
                                  ? image
                                  : image.withRenderingMode(UIImage::RenderingMode::alwaysTemplate);
        painter.drawPixmap(iconRect.topLeft(), drawn.pixmap(iconRect.size(), color, devicePixelRatioF()));
    }
    if (!item_->title().isEmpty()) {
        QFont font = Appearance::captionFont(11);
        font.setWeight(QFont::Medium);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(0, kTitleTop, width(), 16), Qt::AlignHCenter | Qt::AlignTop, item_->title());
    }
}
