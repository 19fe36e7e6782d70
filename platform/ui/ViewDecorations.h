#pragma once

#include <QColor>

#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

// Two small decorations the lists use.
namespace View {

// The tag of the shadow view that addShadowView puts behind a view.
constexpr int kShadowViewTag = 119900;

// Puts a separate shadow view (tag kShadowViewTag) with view's current frame directly below view
// in its superview, replacing an earlier one found there. The shadow is black, 30 % opaque,
// moved by (2, 3) and blurred by radius; it keeps the frame it was given.
void addShadowView(UIView* view, qreal radius);

}  // namespace View

// A copy of image filled with color wherever image is not transparent, as a bitmap at the
// picture's scale; null when image is null or has no size.
UIImage tinted(const UIImage& image, const QColor& color);
