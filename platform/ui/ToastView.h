#pragma once

#include <QLabel>

// The pill-shaped label of a toast. It follows its window's size and removes itself after its
// time, with a short fade.
class ToastView : public QLabel {
    Q_OBJECT

public:
    ToastView(QWidget* window, const QString& text, double duration);

    bool isLeaving() const { return leaving_; }
    // Fades out (or goes at once) and deletes itself.
    void leave(bool animated);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeInWindow();

    bool leaving_ = false;
};
