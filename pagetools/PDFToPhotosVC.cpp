/*
 * Runs the PDF-to-photos screen on the shared page grid. Its widgets are built from the form,
 * handed to the grid and styled, and the save button sends the pages to the photo library. Success
 * is confirmed at once, and the screen closes when that alert is dismissed; a library error
 * arrives later as its own alert. Callbacks reach the screen through a QPointer, so any that fire
 * after it is destroyed leave it alone.
 */
#include "pagetools/PDFToPhotosVC.h"

#include <QPointer>

#include "pagetools/PageImagesToPhotos.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "ui_PDFToPhotosVC.h"

PDFToPhotosVC::PDFToPhotosVC(QObject* parent)
    : PageImageGridVC(LoadVariant::append, parent), ui_(std::make_unique<Ui::PDFToPhotosVC>()) {}

PDFToPhotosVC::~PDFToPhotosVC() = default;

void PDFToPhotosVC::loadView() {
    auto* view = new QWidget;
    // The form's widgets must exist before adoptScene takes the grid and buttons, and the view is
    // set only once it is complete.
    ui_->setupUi(view);
    adoptScene(ui_->collectionView, ui_->addFilefloatingBtn, ui_->saveBtn);
    setView(view);
}

void PDFToPhotosVC::viewDidLoad() {
    PageImageGridVC::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
    setupBackButton();
    setTitle(NSLocalizedString(QStringLiteral("PDF To Photos")));
    // The save button starts hidden; the grid's button update shows it once there are pages.
    saveBtn->setHidden(true);
    View::layer(saveBtn).setCornerRadius(10);
    saveBtn->setTitle(NSLocalizedString(QStringLiteral("Save To Photos")));
    View::layer(addFilefloatingBtn).setCornerRadius(7);
    setUpPageGrid();
}

void PDFToPhotosVC::saveBtnPressed() {
    savePagesToPhotos();
}

UICollectionViewCell* PDFToPhotosVC::cellForItemAtIndexPath(UICollectionView* view, const IndexPath& indexPath) {
    OrganizedPDFCVCell* cell = dequeueCard(view, indexPath);
    // Clipping makes the number label's rounded corners cut off its background.
    View::layer(cell->pageNumbLbl).setMasksToBounds(true);
    View::layer(cell).setCornerRadius(7);
    return cell;
}

void PDFToPhotosVC::savePagesToPhotos() {
    QPointer<PDFToPhotosVC> self(this);
    // If the screen is gone when the library answers, the error only goes to the console.
    savePageImagesToPhotos(pdfPages, [self](const QString& errorDescription) {
        if (self) {
            self->imageDidFinishSavingWithError(errorDescription);
        } else {
            Console::print(errorDescription);
        }
    });

    auto* alert = UIAlertController::alertControllerWithTitle(
        NSLocalizedString(QStringLiteral("Saved!")),
        NSLocalizedString(QStringLiteral("Your images has been saved to your photos.")), UIAlertControllerStyle::alert);
    alert->addAction(NSLocalizedString(QStringLiteral("OK")), UIAlertActionStyle::defaultStyle, [self] {
        DispatchQueue::main().async([self] {
            if (self) self->closeScreen();
        });
    });
    // The alert is presented on a later main-queue turn. If the screen no longer exists by then,
    // the alert was never shown and nothing else owns it, so it is deleted here.
    DispatchQueue::main().async([self, alert] {
        if (self) {
            self->presentViewController(alert, true);
        } else {
            delete alert;
        }
    });
}

void PDFToPhotosVC::imageDidFinishSavingWithError(const QString& errorDescription) {
    auto* alert = UIAlertController::alertControllerWithTitle(NSLocalizedString(QStringLiteral("Save error")),
                                                              errorDescription, UIAlertControllerStyle::alert);
    alert->addAction(NSLocalizedString(QStringLiteral("OK")), UIAlertActionStyle::defaultStyle);
    presentViewController(alert, true);
}

void PDFToPhotosVC::closeScreen() {
    QPointer<UINavigationController> navigation = navigationController();
    if (!navigation) return;
    // The completion captures a copy of onSuccess, so it reads nothing from the screen, which may
    // be gone when the pop finishes.
    const std::function<void()> finished = onSuccess;
    navigation->popViewControllerAnimated(true, [finished] {
        if (finished) finished();
    });
}
