/*
 * Builds the row-actions overlay. open() creates a backdrop widget over the owner's window, fills
 * its embedded QMenu with harmless items first and destructive ones after, places the menu inside
 * the window and gives it focus. Every way out (a choice, Escape, a press on the backdrop) hides
 * the menu. The menu's aboutToHide then hands focus back to the owner and closes the overlay,
 * which deletes itself on close.
 */
#include "platform/ui/RowActionsMenu.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMenu>

#include "platform/ui/AccessibleFactory.h"

namespace {

// Qt's accessibility leaves menus out of their parent widget's children (it reaches them
// through menu bars); the overlay names its menu as its one child so the tree holds it.
class OverlayAccessible : public QAccessibleWidget {
public:
    explicit OverlayAccessible(RowActionsMenu* overlay) : QAccessibleWidget(overlay, QAccessible::Pane) {}

    // The menu is reported as the only child, at index 0; any other index or interface maps to
    // nothing.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(overlay()->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == overlay()->menu() ? 0 : -1;
    }

private:
    RowActionsMenu* overlay() const { return static_cast<RowActionsMenu*>(widget()); }
};

}  // namespace

RowActionsMenu::RowActionsMenu(QWidget* window) : QWidget(window), menu_(new QMenu(this)) {
    installAccessibleInterface<RowActionsMenu, OverlayAccessible>();
    setObjectName(QStringLiteral("rowActionsMenuBackdrop"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QStringLiteral("Row actions"));
    // A widget inside the window, not a popup of its own.
    menu_->setWindowFlags(Qt::Widget);
    menu_->setObjectName(QStringLiteral("rowActionsMenu"));
    menu_->setAccessibleName(QStringLiteral("Row actions"));
    // The menu hides itself on a choice and on Escape; the overlay goes with it.
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        // restoreFocus_ is a QPointer, so focus goes back only while the owner still exists.
        if (restoreFocus_) restoreFocus_->setFocus(Qt::PopupFocusReason);
        close();
    });
}

RowActionsMenu* RowActionsMenu::open(QWidget* owner, const QPoint& windowPoint, const QList<Item>& items,
                                     std::function<void(int)> chosen) {
    QWidget* window = owner->window();
    auto* overlay = new RowActionsMenu(window);
    overlay->restoreFocus_ = owner;
    QAction* firstHarmless = nullptr;
    // The items are walked twice, harmless ones first and then destructive ones, each keeping its
    // order. The index passed to chosen is still the one in items.
    for (const bool destructive : {false, true}) {
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).destructive != destructive) continue;
            QAction* action = overlay->menu_->addAction(items.at(i).icon, items.at(i).title);
            if (!destructive && !firstHarmless) firstHarmless = action;
            // The guard stops a late trigger from touching a deleted overlay. close() runs before
            // chosen, so the callback runs with the menu already closing.
            QPointer<RowActionsMenu> guard(overlay);
            connect(action, &QAction::triggered, overlay, [guard, chosen, i] {
                if (!guard) return;
                guard->close();
                if (chosen) chosen(i);
            });
        }
    }
    overlay->setGeometry(window->rect());
    overlay->menu_->adjustSize();
    const QSize size = overlay->menu_->sizeHint();
    // The menu is pulled back inside the window. With a 400-wide window and a 150-wide menu, x =
    // 380 becomes 250. A menu wider than the window goes to 0.
    const int x = std::clamp(windowPoint.x(), 0, std::max(0, window->width() - size.width()));
    const int y = std::clamp(windowPoint.y(), 0, std::max(0, window->height() - size.height()));
    overlay->menu_->setGeometry(QRect(QPoint(x, y), size));
    overlay->show();
    overlay->raise();
    overlay->menu_->show();
    // With only destructive items no action is made active, so Return picks nothing.
    if (firstHarmless) overlay->menu_->setActiveAction(firstHarmless);
    overlay->menu_->setFocus(Qt::PopupFocusReason);
    return overlay;
}

// A press on the backdrop beside the menu hides the menu, which closes the overlay through
// aboutToHide.
void RowActionsMenu::mousePressEvent(QMouseEvent* event) {
    event->accept();
    menu_->hide();
}

void RowActionsMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        menu_->hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
