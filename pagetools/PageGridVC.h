#pragma once

#include <QList>
#include <QUrl>

#include "pagetools/PageImage.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UIViewController.h"

class UIGestureRecognizer;
class UILongPressGestureRecognizer;
class UIButton;
class UILabel;
class PageImageView;

// What the page tools share: a screen showing the pages of one picked PDF as numbered cards in a
// grid of about three columns, reordered by a long-press drag. It picks the PDF, loads its pages
// (drawn when shown), sizes the cards, runs the drag and applies moves; each tool keeps its own
// page list and says how a load changes it, and adds its own buttons and save.
class PageGridVC : public UIViewController,
                   public UICollectionViewDataSource,
                   public UICollectionViewDelegateFlowLayout,
                   public UIDocumentPickerDelegate {
    Q_OBJECT

public:
    // How a load treats the pages listed before: dropped first, or kept in front.
    enum class LoadVariant { replace, append };

    UICollectionView* collectionView = nullptr;
    UILongPressGestureRecognizer* longPressGesture = nullptr;
    // What to do first, shown while the grid has no pages.
    UILabel* emptyHintLbl = nullptr;

    // The white back button as the only left bar button item.
    void setupBackButton();
    // Shows the single-PDF picker at once.
    void presentPDFPicker();
    // Copies the first picked file into the Documents directory and lists its pages. A failed
    // copy changes nothing; a file that is no readable PDF empties the grid (replace) or changes
    // nothing (append). The buttons follow the list afterwards.
    void loadPages(const QList<QUrl>& urls);

    int numberOfItemsInSection(UICollectionView* collectionView, int section) override;
    QSizeF sizeForItemAtIndexPath(UICollectionView* collectionView, UICollectionViewFlowLayout* layout,
                                  const IndexPath& indexPath) override;
    bool canMoveItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;
    void moveItemAtIndexPath(UICollectionView* collectionView, const IndexPath& source,
                             const IndexPath& destination) override;
    void didSelectItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;

    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* picker, const QList<QUrl>& urls) override;
    void documentPickerWasCancelled(UIDocumentPickerViewController* picker) override;

public Q_SLOTS:
    void leftBarBtnPressed();
    void handleLongGestureWithGesture(UIGestureRecognizer* gesture);

protected:
    PageGridVC(LoadVariant variant, QObject* parent);

    // The grid's data source and delegate become this screen; the long press is attached; the
    // empty grid gets its hint.
    void setUpPageGrid();
    // The hint shows while there are no pages.
    void updateEmptyHint();
    // The parts every card has, set for the page in row: picture, number, round corners, and the
    // name the card is read by ("Page 3").
    void configureCard(UICollectionViewCell* card, PageImageView* pageImageView, UILabel* pageNumbLbl,
                       UIButton* deletePageBtn, int row);

    virtual int pageCount() const = 0;
    virtual PageImage pageImage(int row) const = 0;
    virtual void removeAllPages() = 0;
    virtual void appendPage(const PageImage& page) = 0;
    // Takes the page at from out and puts it back at to.
    virtual void movePage(int from, int to) = 0;
    // Shows the buttons that fit the list: pick when empty, save when not.
    virtual void updateButtons() = 0;

private:
    LoadVariant variant_;
};
