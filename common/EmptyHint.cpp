/*
 * Builds the grey empty-list hint label and lays it across a scroll area's viewport.
 */
#include "common/EmptyHint.h"

#include <QAbstractScrollArea>
#include <QVBoxLayout>

#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

UILabel* EmptyHint::make(const QString& text) {
    auto* hint = new UILabel(text);
    hint->setObjectName(QStringLiteral("emptyHintLbl"));
    hint->setAccessibleName(text);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    QFont font = hint->font();
    font.setPointSizeF(11);
    hint->setFont(font);
    // The 80-pixel bottom margin shifts the centred text 40 pixels above the viewport's middle.
    hint->setContentsMargins(40, 0, 40, 80);
    hint->setTextColor(UIColor::secondaryLabelColor());
    return hint;
}

void EmptyHint::fillViewport(UILabel* hint, QAbstractScrollArea* list) {
    auto* layout = new QVBoxLayout(list->viewport());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hint);
    // Puts the hint at the bottom of the viewport's stacking order, so widgets added later draw
    // over it.
    hint->lower();
}
