#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>

class CALayer;

// Every widget is a view: a label, a button and a plain container are all UIViews, and the
// helpers in namespace View work on each of them. Geometry is in points (device-independent
// pixels), in the coordinate system of the parent view.
//
// Enabled state and the parent are QWidget's own (isEnabled(), parentWidget()); hide a view with
// QWidget::setHidden() and ask View::isHidden().
using UIView = QWidget;

// Colours as the screens name them. Components are 0-255, alpha 0-1.
namespace UIColor {
QColor rgb(int red, int green, int blue, double alpha = 1.0);
QColor clearColor();
QColor whiteColor();
QColor blackColor();
QColor grayColor();       // 50 % white
QColor lightGrayColor();  // 67 % white
QColor systemBackgroundColor();
QColor secondarySystemBackgroundColor();
QColor labelColor();
QColor secondaryLabelColor();
QColor separatorColor();
QColor systemRedColor();
// The application's accent: the red of the tab bar.
QColor tintColor();
}  // namespace UIColor

namespace View {

// An integer a screen uses to find a view again; 0 when never set.
int tag(const UIView* view);
void setTag(UIView* view, int tag);
// Depth-first search of view and its descendants for the first view with tag.
UIView* viewWithTag(UIView* view, int tag);

// The identifier automation finds a view by (the object name). It is never spoken: what a
// screen reader says is the accessible name or a label's text.
QString accessibilityIdentifier(const UIView* view);
void setAccessibilityIdentifier(UIView* view, const QString& identifier);

// Frame and centre in the parent's coordinates (which honour the parent's bounds origin);
// bounds in the view's own coordinates. A view made without a frame has size zero until it is
// given one (setFrame, a resize, a layout) or shown: Qt's placeholder size of a new widget
// (640 x 480, or 100 x 30 inside a parent) is not a frame.
bool hasFrame(const UIView* view);
QRectF frame(const UIView* view);
void setFrame(UIView* view, const QRectF& frame);
QPointF center(const UIView* view);
void setCenter(UIView* view, const QPointF& center);
QRectF bounds(const UIView* view);
// Shifts the view's own coordinate system: the top-left corner of the widget has the
// coordinates origin. A view whose content reaches beyond its edges (a raised tab bar button)
// uses a negative origin to keep its natural coordinates.
void setBoundsOrigin(UIView* view, const QPointF& origin);
QPointF boundsOrigin(const UIView* view);
// Converts a point between two views of the same window, in their bounds coordinates.
QPointF convertPoint(const QPointF& point, const UIView* from, const UIView* to);

// The direct child views, back to front, and all descendants depth-first.
QList<UIView*> subviews(const UIView* view);
QList<UIView*> allSubviews(const UIView* view);
// Adds and shows child; a child without a frame keeps size zero (Qt would size it to its hint).
void addSubview(UIView* parent, UIView* child);
// Gives a view without a frame the frame of size zero; a view with a frame keeps it.
void settleFrame(UIView* view);
void removeFromSuperview(UIView* view);

// Whether the view itself was hidden (setHidden(true)); unlike QWidget::isHidden() this is false
// for a view that is merely not on screen yet.
bool isHidden(const UIView* view);

// Whether point (bounds coordinates) lies inside the view (and inside its mask, if any).
bool pointInside(const UIView* view, const QPointF& point);
// The front-most visible, enabled descendant that contains point (bounds coordinates of view),
// view itself when no descendant does, or null when point is outside view or view is hidden.
UIView* hitTest(UIView* view, const QPointF& point);

// Text inputs inside view lose focus, so the on-screen keyboard goes away.
void endEditing(UIView* view);

// The view's layer: corner radius, border, shadow, background and shape sublayers.
CALayer& layer(UIView* view);

// Animation blocks. Changes made inside `changes` to properties that know how to animate
// (tab selection, presentation) run over `duration` seconds; completion runs on the main queue
// once the duration has passed. With animations disabled (tests) durations are zero.
void animate(double duration, const std::function<void()>& changes, std::function<void(bool finished)> completion = {});
// The duration of the animation block being run, 0 outside one.
double inheritedAnimationDuration();
void setAnimationsEnabled(bool enabled);
bool areAnimationsEnabled();
// Duration in milliseconds of a standard transition (push, present) when animated.
int transitionMilliseconds(bool animated);

}  // namespace View
