#pragma once

#include <QFont>
#include <QPalette>

#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

// The look of the platform: palettes for the light and dark interface styles and the fonts the
// screens use.
namespace Appearance {

UIUserInterfaceStyle systemStyle();
QPalette palette(UIUserInterfaceStyle style);
// Gives view the palette of style; unspecified lets it inherit its parent's again.
void applyStyle(UIView* view, UIUserInterfaceStyle style);
// Installs the platform's widget style and the system palette on the application.
void installApplicationLook();

// Text styles, in points.
QFont bodyFont();
QFont headlineFont();    // 17 pt semibold
QFont largeTitleFont();  // 34 pt bold
QFont captionFont(qreal pointSize = 10);

}  // namespace Appearance
