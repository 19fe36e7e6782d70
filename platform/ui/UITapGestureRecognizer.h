#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QWidget;

// Recognises a tap on a view: a left-button press and release inside it, without the pointer
// travelling farther than a small slop in between. Presses that a child control takes for
// itself (a button, a text field) never reach the recogniser.
class UITapGestureRecognizer : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void(UITapGestureRecognizer* sender)>;

    explicit UITapGestureRecognizer(Action action);

    // Starts watching view, which becomes the recogniser's owner.
    void addToView(QWidget* view);
    QWidget* view() const { return view_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Action action_;
    QPointer<QWidget> view_;
    bool pressed_ = false;
    QPoint pressPosition_;
};
