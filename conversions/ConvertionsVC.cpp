/*
 * Builds the "Tools" grid and routes taps to tool flows. loadView builds the generated form and
 * registers the tile and header classes. viewDidLoad creates the file store and the menu button,
 * makes this screen the grid's delegate and data source, and then fills sectionsData through
 * makeSections. Every data-source and layout method indexes sectionsData by section and row. A tap
 * runs the tile's callback, which does nothing once the screen is destroyed. Callbacks push or
 * present a tool screen, or pick a PDF through the lazily made picker and continue in a member
 * function such as unlockPickedPDF or openSplitScreen.
 */
#include "conversions/ConvertionsVC.h"

#include <QPointer>

#include "common/BarButtons.h"
#include "conversions/ConvertionCollectionReusableView.h"
#include "conversions/ConvertionsCell.h"
#include "conversions/EditTextVC.h"
#include "conversions/OfficeDocumentTypes.h"
#include "documents/DocumentPickerDelegateHandler.h"
#include "pagetools/DeletePDFPagesVC.h"
#include "pagetools/LockPDFVC.h"
#include "pagetools/OrganizedPDFVC.h"
#include "pagetools/PDFToPhotosVC.h"
#include "pagetools/SelectedFilesVC.h"
#include "pagetools/SplitPDFVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/SideMenuController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIStoryboard.h"
#include "ui_ConvertionsVC.h"

namespace {
// Must match the identifier used for dequeuing in cellForItemAtIndexPath; otherwise the
// qobject_cast there yields null.
const QString kCellIdentifier = QStringLiteral("ConvertionsCell");
const QString kHeaderIdentifier = QStringLiteral("ConvertionCollectionReusableView");
constexpr qreal kCellCornerRadius = 7.0;
// Only the "Convert To PDF" header carries the "new" badge.
constexpr int kSectionWithNewBadge = 1;
// How far the tab bar's raised middle button reaches over the screen above the bar.
constexpr qreal kMiddleButtonOverhang = 46.0;

// A page tool's screen from storyboard "Main", set to hide the bottom bar once pushed.
template <typename Screen>
Screen* pageToolScreen(const QString& identifier) {
    auto* screen = UIStoryboard::storyboardWithName(QStringLiteral("Main"))->instantiate<Screen>(identifier);
    screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

// Picks the pad sizes in sizeForItemAtIndexPath and referenceSizeForHeaderInSection.
bool isPad() {
    return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::pad;
}
}  // namespace

// Only the generated form object is made here; its widgets are created in loadView.
ConvertionsVC::ConvertionsVC(QObject* parent) : UIViewController(parent), ui_(std::make_unique<Ui::ConvertionsVC>()) {}

ConvertionsVC::~ConvertionsVC() = default;

// Builds the form into a fresh widget and keeps the grid pointer that every data-source method
// uses.
void ConvertionsVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    collectionViewConvertions = ui_->collectionViewConvertions;
    collectionViewConvertions->registerCellClass<ConvertionsCell>(kCellIdentifier);
    collectionViewConvertions->registerSupplementaryViewClass<ConvertionCollectionReusableView>(
        UICollectionElementKindSectionHeader, kHeaderIdentifier);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, UIColor::secondarySystemBackgroundColor());
    view->setPalette(palette);
    // Turns off the viewport's own fill, so the window colour set just above shows behind the
    // tiles.
    collectionViewConvertions->viewport()->setAutoFillBackground(false);
    collectionViewConvertions->setFrameShape(QFrame::NoFrame);
    setView(view);
}

// The store is emplaced before any tile can be tapped, because the unlock flow reads it. The
// delegate and data source are set before makeSections queues the reload.
void ConvertionsVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
    navigationItem().setTitle(NSLocalizedString(QStringLiteral("Tools")));
    localFileManager.emplace();
    setupMenuButton();
    collectionViewConvertions->setDelegate(this);
    collectionViewConvertions->setDataSource(this);
    makeSections();
}

void ConvertionsVC::setupMenuButton() {
    const QPointer<ConvertionsVC> self(this);
    setMenuButton(this, [self] {
        if (self) self->leftBarBtnPressed();
    });
}

// Aborts the process through qFatal when the screen is not inside a side-menu container; there is
// no fallback.
void ConvertionsVC::leftBarBtnPressed() {
    SideMenuController* container = sideMenuController();
    if (!container) {
        qFatal("ConvertionsVC is not inside a side-menu container");
    }
    container->showLeftMenu(true);
}

// bound takes only captureless lambdas, which convert to a plain function pointer, so each
// callback's single capture is the guarded screen pointer.
void ConvertionsVC::makeSections() {
    const QPointer<ConvertionsVC> self(this);
    // A tool's action runs only while the screen exists.
    const auto bound = [self](void (*action)(ConvertionsVC*)) {
        return std::function<void()>([self, action] {
            if (self) action(self);
        });
    };
    // The name serves as both image and title, so each tile's picture must be named like its
    // English title.
    const auto tool = [](const QString& name, bool isNew, std::function<void()> action) {
        return ConvertonsToolModal{name, name, isNew, std::move(action)};
    };
    const std::function<void()> notYetAvailable = [] {};

    // Clearing first means a second call replaces the table instead of appending five more
    // sections.
    sectionsData.clear();
    sectionsData.append(SectionModal{
        QStringLiteral("Popular"),
        {tool(QStringLiteral("Merge PDF"), false, bound([](ConvertionsVC* vc) {
                  vc->presentFromStoryboard<SelectedFilesVC>(QStringLiteral("SelectedFilesVC"));
              })),
         tool(QStringLiteral("Photos To PDF"), false, bound([](ConvertionsVC* vc) {
                  const QPointer<ConvertionsVC> grid(vc);
                  // At most 50 photos. The completion arrives later, so it holds its own guarded
                  // pointer.
                  vc->presentPhotoPicker(50, [grid](const QList<PHAsset>& assets) {
                      if (grid) grid->photosToPDF(assets);
                  });
              })),
         tool(QStringLiteral("Scanner"), false, bound([](ConvertionsVC* vc) { vc->startDocumentScan(); }))}});
    // This section has index 1, which is the index kSectionWithNewBadge gives the "new" badge.
    sectionsData.append(
        SectionModal{QStringLiteral("Convert To PDF"),
                     {tool(QStringLiteral("Word To PDF"), false,
                           bound([](ConvertionsVC* vc) { vc->presentOfficeDocumentPicker(wordDocumentTypes); })),
                      tool(QStringLiteral("Excel To PDF"), false,
                           bound([](ConvertionsVC* vc) { vc->presentOfficeDocumentPicker(excelDocumentTypes); })),
                      tool(QStringLiteral("PPT To PDF"), false,
                           bound([](ConvertionsVC* vc) { vc->presentOfficeDocumentPicker(powerPointDocumentTypes); })),
                      tool(QStringLiteral("Txt To PDF"), false,
                           bound([](ConvertionsVC* vc) { vc->presentOfficeDocumentPicker(textDocumentTypes); })),
                      tool(QStringLiteral("Text To PDF"), false,
                           bound([](ConvertionsVC* vc) { vc->queuePushTool(EditTextVC::instantiate()); }))}});
    sectionsData.append(
        SectionModal{QStringLiteral("Lock Unlock PDF"),
                     {tool(QStringLiteral("Lock PDF"), true,
                           bound([](ConvertionsVC* vc) { vc->queuePushTool(LockPDFVC::instantiate()); })),
                      tool(QStringLiteral("Unlock PDF"), true,
                           bound([](ConvertionsVC* vc) { vc->pickPDFThen(&ConvertionsVC::unlockPickedPDF); }))}});
    sectionsData.append(SectionModal{QStringLiteral("Convert From PDF"),
                                     {tool(QStringLiteral("PDF To Photos"), false, bound([](ConvertionsVC* vc) {
                                               // This screen is pushed on the tap's own turn, while
                                               // the screens built by queuePushTool wait for a
                                               // later turn.
                                               vc->pushTool(
                                                   pageToolScreen<PDFToPhotosVC>(QStringLiteral("PDFToPhotosVC")));
                                           }))}});
    sectionsData.append(
        SectionModal{QStringLiteral("PDF Tools"),
                     {tool(QStringLiteral("Split PDF"), false,
                           bound([](ConvertionsVC* vc) { vc->pickPDFThen(&ConvertionsVC::openSplitScreen); })),
                      tool(QStringLiteral("Organize PDF"), true, bound([](ConvertionsVC* vc) {
                               vc->queuePushTool(pageToolScreen<OrganizedPDFVC>(QStringLiteral("OrganizedPDFVC")));
                           })),
                      tool(QStringLiteral("Delete Pages"), false, bound([](ConvertionsVC* vc) {
                               vc->pushTool(pageToolScreen<DeletePDFPagesVC>(QStringLiteral("DeletePDFPagesVC")));
                           }))}});

    // The reload waits for a later turn, after the grid's delegate and data source are in place.
    DispatchQueue::main().async([self] {
        if (self) self->collectionViewConvertions->reloadData();
    });
}

DocumentPickerDelegateHandler* ConvertionsVC::pDFDocumentPicker() {
    // Made on first call and kept in documentPicker_, so every later pick reuses the same handler.
    if (!documentPicker_) {
        documentPicker_ =
            new DocumentPickerDelegateHandler(this, DocumentPickerDelegateHandler::DocumentType::PDF, this);
    }
    return documentPicker_;
}

void ConvertionsVC::pushTool(UIViewController* screen) {
    screen->setHidesBottomBarWhenPushed(true);
    if (UINavigationController* navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    } else {
        // With no navigation controller the unused screen is deleted later instead of being
        // leaked.
        screen->deleteLater();
    }
}

void ConvertionsVC::queuePushTool(UIViewController* screen) {
    // Parenting the screen to this one means that if this screen is destroyed before the queued
    // turn, the tool screen goes with it and queued becomes null.
    screen->setParent(this);
    const QPointer<ConvertionsVC> self(this);
    const QPointer<UIViewController> queued(screen);
    DispatchQueue::main().async([self, queued] {
        if (self && queued) self->pushTool(queued);
    });
}

void ConvertionsVC::pickPDFThen(void (ConvertionsVC::*then)(const QUrl& copy)) {
    const QPointer<ConvertionsVC> self(this);
    pDFDocumentPicker()->presentPicker(
        [self, then](const QUrl& copy) {
            // Calls the chosen member function, such as unlockPickedPDF or openSplitScreen, on
            // this screen.
            if (self) (self->*then)(copy);
        },
        [self](const FileError&) {
            if (self) self->showPickFailedToast();
        });
}

void ConvertionsVC::openSplitScreen(const QUrl& fileURL) {
    auto* split =
        UIStoryboard::storyboardWithName(QStringLiteral("Main"))->instantiate<SplitPDFVC>(QStringLiteral("SplitPDFVC"));
    // Set before the push, so the split screen has its file by the time it loads.
    split->fileurl = fileURL;
    pushTool(split);
}

void ConvertionsVC::presentFullScreen(UIViewController* screen) {
    screen->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
    presentViewController(screen, true);
}

void ConvertionsVC::showPickFailedToast() {
    Toast::show(view(), NSLocalizedString(QStringLiteral("Something went wrong, please try again")),
                Toast::defaultDuration);
}

int ConvertionsVC::numberOfSectionsInCollectionView(UICollectionView*) {
    return static_cast<int>(sectionsData.size());
}

int ConvertionsVC::numberOfItemsInSection(UICollectionView*, int section) {
    // The section must be in range, because at() is used on sectionsData.
    return static_cast<int>(sectionsData.at(section).convertionTools.size());
}

UICollectionViewCell* ConvertionsVC::cellForItemAtIndexPath(UICollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    // Relies on ConvertionsCell being registered under kCellIdentifier in loadView.
    auto* cell = qobject_cast<ConvertionsCell*>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    const ConvertonsToolModal& tool = sectionsData.at(indexPath.section).convertionTools.at(indexPath.row);
    // The tool name is a localisation key; its translation is both the label and the accessible
    // name.
    const QString title = NSLocalizedString(tool.toolName);
    cell->toolNameLbl->setText(title);
    cell->setAccessibleName(title);
    cell->imageViewConvertion->setImage(UIImage::imageNamed(tool.image));
    View::layer(cell).setCornerRadius(kCellCornerRadius);
    return cell;
}

UICollectionReusableView* ConvertionsVC::viewForSupplementaryElementOfKind(UICollectionView* collectionView,
                                                                           const QString& kind,
                                                                           const IndexPath& indexPath) {
    auto* header = qobject_cast<ConvertionCollectionReusableView*>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    header->headerLbl->setText(NSLocalizedString(sectionsData.at(indexPath.section).secName));
    // Only section 1 shows the badge, and every other header hides it, including reused headers.
    header->newIconImage->setHidden(indexPath.section != kSectionWithNewBadge);
    return header;
}

QSizeF ConvertionsVC::sizeForItemAtIndexPath(UICollectionView* collectionView, UICollectionViewFlowLayout*,
                                             const IndexPath&) {
    // For example, a 380-point-wide grid gives (380 − 20) / 3 = 120-point tiles. On a pad, 1044
    // points gives 1024 / 3.01 ≈ 340.2 instead of 341.3, leaving a little slack so three tiles
    // still fit a line.
    const qreal side = (View::bounds(collectionView).width() - 20) / (isPad() ? 3.01 : 3.0);
    return {side, side};
}

QSizeF ConvertionsVC::referenceSizeForHeaderInSection(UICollectionView*, UICollectionViewFlowLayout*, int) {
    // Headers span the grid's full width and are 85 points tall on a pad, 55 otherwise.
    return {View::frame(collectionViewConvertions).width(), isPad() ? 85.0 : 55.0};
}

QMarginsF ConvertionsVC::insetForSectionAtIndex(UICollectionView*, UICollectionViewFlowLayout* layout, int section) {
    QMarginsF inset = layout->sectionInset();
    // With five sections only section 4 qualifies; for example, a 10-point bottom inset becomes
    // 56.
    if (section == sectionsData.size() - 1) inset.setBottom(inset.bottom() + kMiddleButtonOverhang);
    return inset;
}

void ConvertionsVC::didSelectItemAtIndexPath(UICollectionView*, const IndexPath& indexPath) {
    // The callback is copied out of sectionsData before it runs, so the call does not go through a
    // reference into the table.
    const std::function<void()> action =
        sectionsData.at(indexPath.section).convertionTools.at(indexPath.row).selectionCallBack;
    // An empty callback is skipped, and the tap then does nothing.
    if (action) action();
}
