/*
 * Builds the top bar of a full-screen picker: a 48-point-high row holding the caller's left
 * widget, a bold centred title marked as an accessibility heading, and the caller's right widget.
 * The title takes the layout's stretch, so when the bar narrows the side widgets keep their size
 * and the title shrinks its font to 80% before it is cut.
 */
#include "platform/media/PickerBar.h"

#include <QHBoxLayout>

#include "platform/ui/AccessibilityTraits.h"
#include "platform/ui/UILabel.h"

QWidget* makePickerBar(const QString& title, QWidget* left, QWidget* right, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("pickerBar"));
    bar->setFixedHeight(48);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 0, 6, 0);
    auto* label = new UILabel(title, bar);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setAccessibleName(title);
    AccessibilityTraits::markHeading(label);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(13);
    font.setBold(true);
    label->setFont(font);
    // Between the bar's buttons the title gives way first: smaller, then cut.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.8);
    // Adding the side widgets to the layout makes them children of the bar.
    layout->addWidget(left);
    layout->addWidget(label, 1);
    layout->addWidget(right);
    return bar;
}
