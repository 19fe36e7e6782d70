#include "pagetools/OrganizedPDFVC.h"

#include <QPointer>

#include "documents/FileNaming.h"
#include "pagetools/ImagePagesDocument.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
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
    QPointer<OrganizedPDFVC> self(this);
    const QList<PageImage> pages = pdfPages;
    const LocalFileManager fileManager = *localFileManager;
    DispatchQueue::global().async([self, pages, fileManager] {
        const ImagePagesWrite written = writeImagePagesDocument(pages, fileManager, fileName(QStringLiteral("PDF"), QStringLiteral(".pdf")));
        if (!written.succeeded()) {
            Console::print(written.errorDescription);
            DispatchQueue::main().async([self] {
                if (self) Toast::show(self->view(), QStringLiteral("Something went wrong, please try again."), Toast::defaultDuration);
            });
            return;
        }
        DispatchQueue::main().async([self] {
            if (self) self->closeAfterSave();
        });
    });
}

void OrganizedPDFVC::closeAfterSave() {
    QPointer<UINavigationController> navigation = navigationController();
    if (!navigation) return;
    const std::function<void()> finished = onSuccess;
    navigation->popViewControllerAnimated(true, [navigation, finished] {
        if (!navigation) return;
        Toast::show(navigation->view(), NSLocalizedString(QStringLiteral("PDF saved successfully")), Toast::defaultDuration);
        if (finished) finished();
    });
}
