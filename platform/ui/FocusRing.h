#pragma once

#include <QFocusFrame>
#include <QPointer>

// The visible focus ring of every control: a rounded outline drawn over the window around the
// widget that has the keyboard focus, whatever its style sheet draws. It shows when the focus
// came from the keyboard (Tab), or from code while the keyboard is in use (an alert opened by a
// key taking the focus), not after a click or a tap, as desktop focus rings do; it follows the
// widget as it moves, scrolls or resizes. A focus frame, so screen readers pass over it: it
// only marks the control they already speak.
class FocusRing : public QFocusFrame {
    Q_OBJECT

public:
    // Starts the ring for the application (once; later calls do nothing). Main thread only.
    static void install();
    // The ring shown in window now, or null.
    static FocusRing* shownIn(const QWidget* window);
    // Moves the ring of widget's window to widget, or takes it away, as the focus came in.
    static void focusEntered(QWidget* widget, Qt::FocusReason reason);

    QWidget* target() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QWidget* window);
    void follow(QWidget* target);
    void place();

    QPointer<QWidget> target_;
};
