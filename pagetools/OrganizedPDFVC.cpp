/*
 * The organize screen builds on the shared page grid and adds a Save that writes the current pages
 * as a new PDF. loadView hands the scene's grid and buttons to the base class. viewDidLoad creates
 * the file manager that saving needs. Saving copies the pages and the manager to a worker behind
 * the progress overlay, writes through writePagesDocument, and on success pops the screen with a
 * toast and onSuccess.
 */
#include "pagetools/OrganizedPDFVC.h"

#include <QPointer>

#include "common/FailureDetail.h"
#include "documents/FileNaming.h"
#include "pagetools/PagesDocument.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/ui/BehindProgressOverlay.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "ui_OrganizedPDFVC.h"

OrganizedPDFVC::OrganizedPDFVC(QObject* parent)
    : PageImageGridVC(LoadVariant::append, parent), ui_(std::make_unique<Ui::OrganizedPDFVC>()) {}

OrganizedPDFVC::~OrganizedPDFVC() = default;

void OrganizedPDFVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    // The base class works on these widgets, so they are handed over before the view is set.
    adoptScene(ui_->collectionView, ui_->addFilefloatingBtn, ui_->saveBtn);
    setView(view);
}

void OrganizedPDFVC::viewDidLoad() {
    PageImageGridVC::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
    setupBackButton();
    setTitle(NSLocalizedString(QStringLiteral("Organize PDF")));
    saveBtn->setTitle(NSLocalizedString(QStringLiteral("Save")));
    localFileManager.emplace();
    // The base grid decides when Save becomes visible; the screen starts with it hidden.
    saveBtn->setHidden(true);
    View::layer(saveBtn).setCornerRadius(7);
    View::layer(addFilefloatingBtn).setCornerRadius(7);
    setUpPageGrid();
}

UICollectionViewCell* OrganizedPDFVC::cellForItemAtIndexPath(UICollectionView* view, const IndexPath& indexPath) {
    OrganizedPDFCVCell* cell = dequeueCard(view, indexPath);
    return cell;
}

void OrganizedPDFVC::saveBtnPressed() {
    if (saving_) return;  // the save under way writes the one document
    saving_ = true;
    // The worker gets its own copies of the pages and the file manager, so later edits to the grid
    // do not reach a save that is already running.
    const QList<PageImage> pages = pdfPages;
    const LocalFileManager fileManager = *localFileManager;
    runBehindProgressOverlay(
        this,
        [pages, fileManager] {
            const PagesDocumentWrite written =
                writePagesDocument(pages, fileManager, fileName(QStringLiteral("PDF"), QStringLiteral(".pdf")));
            if (!written.succeeded()) Console::print(written.errorDescription);
            return written;
        },
        [](OrganizedPDFVC* self, const PagesDocumentWrite& written) {
            // The flag is cleared on the main thread before the outcome is handled, so after a
            // failure the user can tap Save again.
            self->saving_ = false;
            if (written.succeeded()) {
                self->closeAfterSave();
            } else {
                Toast::show(
                    self->view(),
                    withDetail(QStringLiteral("Something went wrong, please try again."), written.errorDescription),
                    Toast::defaultDuration);
            }
        });
}

void OrganizedPDFVC::closeAfterSave() {
    // The navigation controller is guarded because the completion runs after the animation, when
    // it may be gone.
    QPointer<UINavigationController> navigation = navigationController();
    if (!navigation) return;
    // onSuccess is copied before the pop, because the screen may be destroyed by the time the
    // completion runs.
    const std::function<void()> finished = onSuccess;
    navigation->popViewControllerAnimated(true, [navigation, finished] {
        if (!navigation) return;
        // The toast goes on the navigation controller's view, since this screen's view has left
        // it.
        Toast::show(navigation->view(), NSLocalizedString(QStringLiteral("PDF saved successfully")),
                    Toast::defaultDuration);
        if (finished) finished();
    });
}
