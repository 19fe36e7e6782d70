/*
 * Gives the pick and save buttons of the page tools one bold 12-point look with opposite color
 * schemes.
 */
#include "pagetools/PageGridButtons.h"

#include "pagetools/PageCardStyle.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"

namespace {
void styleButton(UIButton* button, const QColor& background, const QColor& titleColor) {
    button->setTitleColor(titleColor);
    QFont font = button->font();
    font.setPointSizeF(12);
    font.setBold(true);
    button->setTitleFont(font);
    button->setCursor(Qt::PointingHandCursor);
    View::layer(button).setBackgroundColor(background);
}
}  // namespace

void PageGridButtons::style(UIButton* pickButton, UIButton* saveButton) {
    // Pick gets accent text on a pale background; save gets the reverse, white text on the accent.
    styleButton(pickButton, UIColor::rgb(255, 235, 234), PageCardStyle::removeColor());
    styleButton(saveButton, PageCardStyle::removeColor(), UIColor::whiteColor());
}
