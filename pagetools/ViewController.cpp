/*
 * Lets the user pick PDFs one at a time and shows them joined in a page view. Each pick is copied
 * into the documents folder and its URL appended to arrayUrls. The merge button builds the joined
 * document from arrayUrls in pick order and lays a new PDFView over the whole screen.
 */
#include "pagetools/ViewController.h"

#include "documents/PickedFileCopy.h"
#include "pagetools/MergedDocument.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/PDFView.h"
#include "platform/ui/UIButton.h"
#include "ui_ViewController.h"

ViewController::ViewController(QObject* parent)
    : UIViewController(parent), ui_(std::make_unique<Ui::ViewController>()) {}

ViewController::~ViewController() = default;

void ViewController::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    ui_->selectBtn->setTitle(NSLocalizedString(QStringLiteral("Select PDF")));
    ui_->showBtn->setTitle(NSLocalizedString(QStringLiteral("Merge")));
    for (UIButton* button : {ui_->selectBtn, ui_->showBtn}) {
        button->setTitleColor(UIColor::tintColor());
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(ui_->selectBtn, &QAbstractButton::clicked, this, &ViewController::btnpressed);
    connect(ui_->showBtn, &QAbstractButton::clicked, this, &ViewController::mergeBtn);
    setView(view);
}

void ViewController::btnpressed() {
    // importCopy hands the delegate a copy of the picked file; only one file can be picked per
    // presentation.
    auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
    picker->setDelegate(this);
    picker->setAllowsMultipleSelection(false);
    presentViewController(picker, false);
}

void ViewController::documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) {
    // Only the first URL is used, and an empty list adds nothing.
    if (urls.isEmpty()) return;
    try {
        // When the copy fails, FileError leaves arrayUrls unchanged, so a later merge simply lacks
        // that file.
        arrayUrls.append(copyPickedFileToDocuments(urls.first()));
    } catch (const FileError&) {
        // the copy rule has printed why
    }
}

void ViewController::documentPickerWasCancelled(UIDocumentPickerViewController*) {
    Console::print(QStringLiteral("view was cancelled"));
    dismissViewControllerAnimated(true);
}

void ViewController::mergeBtn() {
    // Each press makes another child view, shown above any earlier ones, sized to the view's rect
    // at that moment.
    auto* pdfView = new PDFView(view());
    pdfView->setGeometry(view()->rect());
    pdfView->setObjectName(QStringLiteral("mergedPDFView"));
    pdfView->setAccessibleName(NSLocalizedString(QStringLiteral("Document pages")));
    pdfView->setDocument(mergedDocument(arrayUrls));
    pdfView->show();
}
