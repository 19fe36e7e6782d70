/*
 * Constructs the views a collection view hands out: each takes its reuse identifier as object
 * name, and a cell keeps its content view filling it, tells assistive technology when its checked
 * state changes, and keeps its removal control off the Tab order.
 */
#include "platform/ui/UICollectionViewCell.h"

#include <QAbstractButton>
#include <QAccessible>

UICollectionReusableView::UICollectionReusableView(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), reuseIdentifier_(reuseIdentifier) {
    // An empty identifier falls back to a fixed name, so every view still has an object name.
    setObjectName(reuseIdentifier.isEmpty() ? QStringLiteral("UICollectionReusableView") : reuseIdentifier);
}

UICollectionViewCell::UICollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : UICollectionReusableView(reuseIdentifier, parent), contentView_(new QWidget(this)) {
    contentView_->setObjectName(QStringLiteral("contentView"));
}

void UICollectionViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    contentView_->setGeometry(rect());
}

void UICollectionViewCell::setCheckedState(std::optional<bool> checked) {
    // Returning on no change means assistive technology hears only real changes, including to and
    // from none.
    if (checked_ == checked) return;
    checked_ = checked;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void UICollectionViewCell::setRemovalControl(QAbstractButton* control) {
    removalControl_ = control;
    // The keyboard reaches it through the item: the grid stays one Tab stop.
    if (control) control->setFocusPolicy(Qt::NoFocus);
}
