#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include "platform/ui/UIView.h"

#include "platform/ui/UIBarButtonItem.h"

// Where a popover presentation points to on the pad idiom: a source view (with an optional
// rectangle in its coordinates, the whole view by default) or a bar button item.
class UIPopoverPresentationController : public QObject {
    Q_OBJECT

public:
    explicit UIPopoverPresentationController(QObject* parent = nullptr) : QObject(parent) {}

    UIView* sourceView() const { return sourceView_; }
    void setSourceView(UIView* view) { sourceView_ = view; }
    QRectF sourceRect() const { return sourceRect_; }
    void setSourceRect(const QRectF& rect) { sourceRect_ = rect; }
    UIBarButtonItem* barButtonItem() const { return barButtonItem_; }
    void setBarButtonItem(UIBarButtonItem* item) { barButtonItem_ = item; }

private:
    QPointer<UIView> sourceView_;
    QRectF sourceRect_;
    QPointer<UIBarButtonItem> barButtonItem_;
};
