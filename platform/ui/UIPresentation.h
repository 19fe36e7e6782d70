#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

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

    UIViewController* vc_;
    QPointer<UIViewController> presenter_;
    QPointer<QWidget> window_;
    QPointer<PresentationHost> host_;
    QPointer<QWidget> card_;
    QPointer<QVariantAnimation> animation_;
    UIModalPresentationStyle style_;
    double progress_ = 0;
};
