/*
 * Builds two small list decorations: a separate shadow view stacked under a view, and a one-colour
 * copy of an image. addShadowView first removes an earlier shadow found by its tag in the same
 * superview, then places the new one directly below the view; tinted renders the image as a
 * template in the given colour at the screen's pixel ratio.
 */
#include "platform/ui/ViewDecorations.h"

#include <QGuiApplication>

#include "platform/ui/CALayer.h"

namespace View {

void addShadowView(UIView* view, qreal radius) {
    UIView* superview = view->parentWidget();
    if (superview) {
        // The old shadow is detached at once so it stops drawing, and is deleted later on the
        // event loop.
        if (UIView* earlier = viewWithTag(superview, kShadowViewTag)) {
            removeFromSuperview(earlier);
            earlier->deleteLater();
        }
    }
    auto* shadow = new QWidget;
    shadow->setObjectName(QStringLiteral("shadowView"));
    shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrame(shadow, frame(view));
    setTag(shadow, kShadowViewTag);
    CALayer& layer = View::layer(shadow);
    layer.setShadowColor(UIColor::blackColor());
    layer.setShadowOffset(QSizeF(2, 3));
    layer.setMasksToBounds(false);
    layer.setShadowOpacity(0.3);
    layer.setShadowRadius(radius);
    if (superview) {
        shadow->setParent(superview);
        // stackUnder keeps the shadow directly beneath view, so it draws behind view but not
        // behind other siblings.
        shadow->stackUnder(view);
        shadow->show();
    }
}

}  // namespace View

UIImage tinted(const UIImage& image, const QColor& color) {
    if (image.isNull() || image.size().isEmpty()) return {};
    // Pictures are drawn at the screen's scale.
    const qreal scale = std::max<qreal>(1, qGuiApp ? qGuiApp->devicePixelRatio() : 1);
    QImage result =
        image.withRenderingMode(UIImage::RenderingMode::alwaysTemplate).pixmap(image.size(), color, scale).toImage();
    if (result.isNull()) return {};
    // Setting the ratio keeps the result's logical size at image.size() rather than its pixel
    // size.
    result.setDevicePixelRatio(scale);
    return UIImage(result);
}
