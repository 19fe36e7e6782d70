#pragma once

#include <QPointer>

#include "platform/ui/UICollectionViewCell.h"

class PageImageView;
class UIButton;
class UILabel;

// What every page card of the page tools has: its page picture, its number, a round button on
// its corner, and the screen it asks (a Delegate), held weakly so that a card outliving its
// screen asks nobody.
template <typename Delegate>
class PageCardCell : public UICollectionViewCell {
public:
    PageImageView* pageImageView = nullptr;
    UILabel* pageNumbLbl = nullptr;
    UIButton* deletePageBtn = nullptr;

    Delegate* delegate() const { return delegateObject_ ? delegate_ : nullptr; }
    // The screen, set each time the card is configured.
    template <typename Screen>
    void setDelegate(Screen* screen) {
        delegateObject_ = screen;
        delegate_ = screen;
    }

protected:
    using UICollectionViewCell::UICollectionViewCell;

private:
    QPointer<QObject> delegateObject_;
    Delegate* delegate_ = nullptr;
};
