/*
 * Builds the palettes and fonts for the light and dark interface styles and installs them on the
 * application. palette() maps a style to a fixed set of colours. applyStyle() puts that palette on
 * one view and marks the view with a dynamic property, so that a later unspecified style undoes
 * only what it set itself. installApplicationLook() sets the widget style, the system palette and
 * the font families for the whole application; the text-style fonts copy the application font, so
 * they carry those families when made after it.
 */
#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QStyleFactory>

#include "platform/ui/UIApplication.h"

namespace {
const char* const kStyledProperty = "tavrickInterfaceStyle";

// The size is set in pixels, not points, and rounded: 10.5 becomes 11 px.
QFont sized(qreal points, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(qRound(points));
    font.setWeight(weight);
    return font;
}
}  // namespace

namespace Appearance {

UIUserInterfaceStyle systemStyle() {
    return UIApplication::shared().systemUserInterfaceStyle();
}

QPalette palette(UIUserInterfaceStyle style) {
    // Only dark counts as dark: light and unspecified both get the light colours.
    const bool dark = style == UIUserInterfaceStyle::dark;
    const QColor background = dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    const QColor secondary = dark ? QColor(28, 28, 30) : QColor(242, 242, 247);
    const QColor text = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    // Partly transparent (alpha 153 of 255); used for placeholders and for all disabled text.
    const QColor secondaryText = dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
    // Starts from a default palette, so roles not set below keep Qt's defaults.
    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::AlternateBase, secondary);
    p.setColor(QPalette::Button, secondary);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::PlaceholderText, secondaryText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, secondaryText);
    p.setColor(QPalette::Disabled, QPalette::Text, secondaryText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, secondaryText);
    p.setColor(QPalette::Highlight, UIColor::tintColor());
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::Link, UIColor::tintColor());
    p.setColor(QPalette::ToolTipBase, secondary);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Mid, dark ? QColor(84, 84, 88) : QColor(198, 198, 200));
    p.setColor(QPalette::Light, background);
    p.setColor(QPalette::Dark, dark ? QColor(84, 84, 88) : QColor(198, 198, 200));
    return p;
}

void applyStyle(UIView* view, UIUserInterfaceStyle style) {
    if (style == UIUserInterfaceStyle::unspecified) {
        // Only a view this function styled before is reset; a palette set on the view some other
        // way is kept.
        if (view->property(kStyledProperty).isValid()) {
            view->setPalette(QPalette());
            // Dropping the marker makes a second unspecified call a no-op.
            view->setProperty(kStyledProperty, QVariant());
        }
        return;
    }
    view->setPalette(palette(style));
    // Only whether the marker is valid is read; the stored value is not.
    view->setProperty(kStyledProperty, static_cast<int>(style));
}

void installApplicationLook() {
    // When the style cannot be created, the current style stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    // The palette follows the system style at the moment of this call.
    QApplication::setPalette(palette(systemStyle()));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Cantarell"), QStringLiteral("Noto Sans"),
                      QStringLiteral("DejaVu Sans")});
    // The same 17 px as bodyFont, so plain widgets and body text match.
    font.setPixelSize(17);
    QApplication::setFont(font);
}

QFont bodyFont() {
    return sized(17, QFont::Normal);
}

QFont headlineFont() {
    return sized(17, QFont::DemiBold);
}

QFont largeTitleFont() {
    return sized(34, QFont::Bold);
}

QFont captionFont(qreal pointSize) {
    return sized(pointSize, QFont::Normal);
}

}  // namespace Appearance
