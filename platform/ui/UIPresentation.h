#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UIViewController.h"

class QVariantAnimation;
class PresentationHost;

// One presented screen: the overlay it is shown in (a child widget of the presenter's window,
// above everything in it) and the transitions in and out. Lives as a child object of the
// presented controller. Internal to the platform: screens use presentViewController() and
// dismissViewControllerAnimated().
class UIPresentation : public QObject {
    Q_OBJECT

public:
    static void present(UIViewController* presenter, UIViewController* vc, bool animated,
                        std::function<void()> completion);
    static void dismiss(UIViewController* presenter, bool animated, std::function<void()> completion);
    // Runs block on the main queue, after the current event.
    static void runLater(std::function<void()> block);
    // The screen presented top-most in window (not one being dismissed), or null.
    static UIViewController* topmostPresentedIn(const QWidget* window);
    // Goes back from a presented screen: its own way back, else its dismissal where a tap
    // outside it would dismiss it. A screen without either keeps the keyboard's way back from
    // the screens underneath, so this is true.
    static bool goBackFrom(UIViewController* vc);

    ~UIPresentation() override;

    // The style actually used: automatic is a page sheet, and a popover is a sheet on the phone.
    static UIModalPresentationStyle resolvedStyle(UIViewController* vc);
    // Where the presented view goes inside windowRect, the area of the window the screens take.
    QRect cardRect(const QRect& windowRect) const;
    bool dimsContent() const;
    void layoutHost();
    void tapOutsideCard();

private:
    UIPresentation(UIViewController* vc, UIViewController* presenter);
    void transition(bool in, bool animated, std::function<void()> finished);
    void applyProgress(double progress);
    UIViewController* appearanceContext() const;
    // A full-screen screen, once in, hides what it covers: nobody sees it, so nobody reaches it
    // with the keyboard or hears it (a screen reader would still find it showing). Dismissal
    // shows it again before the focus goes back.
    void hideCovered();
    void showCovered();

    UIViewController* vc_;
    QPointer<UIViewController> presenter_;
    QPointer<QWidget> window_;
    QPointer<PresentationHost> host_;
    QPointer<QWidget> card_;
    QPointer<QVariantAnimation> animation_;
    KeyboardFocus::Return focusReturn_;
    QList<QPointer<QWidget>> covered_;
    UIModalPresentationStyle style_;
    double progress_ = 0;
};
