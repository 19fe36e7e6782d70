#pragma once

#include <QPointF>

#include "platform/ui/UIGestureRecognizer.h"

// A tap: a left-button press and release inside the view, without the pointer travelling
// farther than a small slop in between. The action runs once, in the ended state. Presses that
// a child control takes for itself (a button, a text field) never reach the recogniser.
// A view that answers taps is a control for the keyboard as well: Tab reaches it, and Return,
// Enter or Space on it is a tap on its middle.
class UITapGestureRecognizer : public UIGestureRecognizer {
    Q_OBJECT

public:
    explicit UITapGestureRecognizer(Action action, QObject* parent = nullptr);

protected:
    void attach(UIView* view) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressing_ = false;
    QPointF pressGlobal_;
};
