/*
 * Gives a presented screen's card its accessible identity. A sheet reports the Dialog role and any
 * other card reports Client. A sheet with no accessible name of its own is named by the title of
 * the screen it shows. That title comes from the top screen of a navigation stack when the card
 * holds one, else from the card's own screen.
 */
#include "platform/ui/PresentationCard.h"

#include <QAccessibleWidget>

#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {

class PresentationCardAccessible : public QAccessibleWidget {
public:
    explicit PresentationCardAccessible(PresentationCard* card)
        : QAccessibleWidget(card, card->isSheet() ? QAccessible::Dialog : QAccessible::Client) {}

    QString text(QAccessible::Text t) const override {
        const auto* card = static_cast<const PresentationCard*>(widget());
        // Only the Name of an unnamed sheet is replaced: an explicit accessible name wins, and
        // every other text comes from the base.
        if (t == QAccessible::Name && card->isSheet() && card->accessibleName().isEmpty()) return card->screenTitle();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

PresentationCard::PresentationCard(QWidget* host, UIViewController* vc, bool sheet)
    : QWidget(host), vc_(vc), sheet_(sheet) {
    installAccessibleInterface<PresentationCard, PresentationCardAccessible>();
    setObjectName(QStringLiteral("PresentationCard"));
}

QString PresentationCard::screenTitle() const {
    UIViewController* shown = vc_;
    if (auto* navigation = qobject_cast<UINavigationController*>(shown);
        navigation && navigation->topViewController()) {
        shown = navigation->topViewController();
    }
    // vc_ is a QPointer, so once the screen is destroyed shown is null and the title is empty.
    if (!shown) return {};
    const QString title = shown->navigationItem().title();
    return title.isEmpty() ? shown->title() : title;
}
