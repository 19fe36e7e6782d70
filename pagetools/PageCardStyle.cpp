/*
 * Holds the colors the page cards share and the small styling steps they apply to their number
 * label and corner buttons.
 */
#include "pagetools/PageCardStyle.h"

#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

QColor PageCardStyle::removeColor() {
    return UIColor::rgb(255, 45, 39);
}

QColor PageCardStyle::neutralColor() {
    return UIColor::rgb(142, 142, 147, 0.85);
}

void PageCardStyle::styleNumberLabel(UILabel* label) {
    label->setTextColor(UIColor::whiteColor());
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(12);
    label->setFont(font);
    // Eight pixels on either side keep the digits clear of the pill's rounded ends.
    label->setContentsMargins(8, 0, 8, 0);
    View::layer(label).setBackgroundColor(UIColor::rgb(60, 60, 67));
}

void PageCardStyle::styleRoundButton(UIButton* button, const QString& symbol, const QColor& background) {
    button->setImage(UIImage::systemImageNamed(symbol));
    button->setTintColor(UIColor::whiteColor());
    button->setCursor(Qt::PointingHandCursor);
    // Only the layer gets the background; the roundness comes from the corner radius each card
    // sets.
    View::layer(button).setBackgroundColor(background);
}
