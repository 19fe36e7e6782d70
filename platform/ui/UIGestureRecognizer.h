#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/ui/UIView.h"

class UIGestureRecognizer;

class UIGestureRecognizer;

namespace View {
// Attaches recognizer to view; the view owns it.
void addGestureRecognizer(UIView* view, UIGestureRecognizer* recognizer);
}  // namespace View

// Recognises a gesture in the presses on a view and runs its action at each step. The action
// looks at state() and locationInView(). A recognizer is attached with View::addGestureRecognizer
// and belongs to its view from then on.
class UIGestureRecognizer : public QObject {
    Q_OBJECT

public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    using Action = std::function<void(UIGestureRecognizer* recognizer)>;

    explicit UIGestureRecognizer(Action action, QObject* parent = nullptr);

    State state() const { return state_; }
    UIView* view() const { return view_; }
    // Where the gesture is, in view's coordinates; for a scroll area (a table or collection
    // view) in its content coordinates, the scrolled distance included.
    QPointF locationInView(const UIView* view) const;

    // Sent to the view when the gesture begins: presses the view was following are not taps
    // or scrolls any more.
    static QEvent::Type touchesCancelledEventType();

    // What a finger would cause: the gesture reaches state at location (in the view's own
    // coordinates, as locationInView(view()) reports it) and the action runs.
    void simulate(State state, const QPointF& location);

protected:
    // Watches the presses on the view (and on a scroll area's viewport).
    virtual void attach(UIView* view);
    // Enters state at globalLocation and runs the action (not for possible and failed).
    void setState(State state, const QPointF& globalLocation);

private:
    friend void View::addGestureRecognizer(UIView* view, UIGestureRecognizer* recognizer);

    Action action_;
    QPointer<UIView> view_;
    State state_ = State::possible;
    QPointF globalLocation_;
};

// A press held still for minimumPressDuration: began, then changed as the press moves, ended
// on release. Moving further than allowableMovement before that fails the gesture (the view
// scrolls as usual).
class UILongPressGestureRecognizer : public UIGestureRecognizer {
    Q_OBJECT

public:
    explicit UILongPressGestureRecognizer(Action action, QObject* parent = nullptr);

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    qreal allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(qreal points) { allowableMovement_ = points; }

protected:
    void attach(UIView* view) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressHeld();

    double minimumPressDuration_ = 0.5;
    qreal allowableMovement_ = 10;
    QTimer holdTimer_;
    QPointF pressGlobal_;
    QPointF lastGlobal_;
    bool pressing_ = false;
};
