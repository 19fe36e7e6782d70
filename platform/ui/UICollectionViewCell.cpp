#include "platform/ui/UICollectionViewCell.h"

UICollectionReusableView::UICollectionReusableView(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), reuseIdentifier_(reuseIdentifier) {
    setObjectName(reuseIdentifier.isEmpty() ? QStringLiteral("UICollectionReusableView") : reuseIdentifier);
    setAccessibleName(objectName());
}

UICollectionViewCell::UICollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : UICollectionReusableView(reuseIdentifier, parent), contentView_(new QWidget(this)) {
    contentView_->setObjectName(QStringLiteral("contentView"));
}

void UICollectionViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    contentView_->setGeometry(rect());
}
