#pragma once

#include <QPointF>

#include "platform/ui/UIView.h"

// A view that decides itself which view takes a touch at a point (in its bounds coordinates).
// View::hitTest() asks it instead of walking its subviews.
class UIHitTesting {
public:
    virtual ~UIHitTesting() = default;
    virtual UIView* hitTest(const QPointF& point) = 0;
};

namespace View {
// The walk View::hitTest() does for views without their own answer.
UIView* defaultHitTest(UIView* view, const QPointF& point);
}  // namespace View
