/*
 * Masks a widget to a rounded card with a child event filter that recomputes the mask on each
 * resize. A repeat call finds the earlier filter by its object name and deletes it before adding a
 * new one.
 */
#include "common/CardMask.h"

#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace {

const char* const kMaskName = "cardMask";

// Sets the mask now and again at every resize of the view it watches.
class CardMaskFilter : public QObject {
public:
    CardMaskFilter(QWidget* view, double cornerRadius, double verticalInset)
        : QObject(view), view_(view), radius_(cornerRadius), inset_(verticalInset) {
        // This name is how maskAsCard finds and deletes the filter on a later call.
        setObjectName(QString::fromLatin1(kMaskName));
        view->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_ && event->type() == QEvent::Resize) apply();
        // Returns false so the resize still reaches the view.
        return false;
    }

private:
    void apply() {
        QPainterPath card;
        card.addRoundedRect(QRectF(view_->rect()).adjusted(0, inset_, 0, -inset_), radius_, radius_);
        // The curved path becomes a polygon rounded to whole pixels, so the corners of the mask
        // are stepped.
        view_->setMask(QRegion(card.toFillPolygon().toPolygon()));
    }

    QWidget* view_;
    double radius_;
    double inset_;
};

}  // namespace

void maskAsCard(QWidget* view, double cornerRadius, double verticalInset) {
    delete view->findChild<QObject*>(QString::fromLatin1(kMaskName), Qt::FindDirectChildrenOnly);
    new CardMaskFilter(view, cornerRadius, verticalInset);
}
