#pragma once

#include <QPointer>
#include <QWidget>

// The widget behind ProgressOverlay: covers its parent, swallows input, paints the HUD box and
// an animated spinner.
class ProgressOverlayView : public QWidget {
    Q_OBJECT

public:
    ProgressOverlayView(QWidget* view, bool animated);

    bool isHiding() const { return hiding_; }
    // Goes away (fading out when animated) and gives the keyboard focus back.
    void dismiss(bool animated);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void fade(double to, bool thenDelete);

    int spinnerStep_ = 0;
    int spinnerTimer_ = 0;
    bool hiding_ = false;
    QPointer<QWidget> previousFocus_;
};
