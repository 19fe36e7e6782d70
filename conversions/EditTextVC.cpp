/*
 * Turns typed text into a PDF. The button rejects empty text and otherwise calls convertTextToPDF.
 * That method picks a free "Text PDF" name in the store's root folder and renders the text onto
 * 612 by 792 point pages through UIGraphicsPDFRenderer. It then writes the bytes, shows a toast
 * and pops back after success. A write failure shows the failure toast with the system's reason
 * and stays on the screen.
 */
#include "conversions/EditTextVC.h"

#include "common/AppIdentity.h"
#include "common/BarButtons.h"
#include "conversions/PopAfterSuccess.h"
#include "documents/FileNaming.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataWriting.h"
#include "platform/foundation/FileError.h"
#include "platform/media/PDFTextDrawing.h"
#include "platform/media/UIGraphicsPDFRenderer.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITextField.h"
#include "ui_EditTextVC.h"

namespace {
const QRectF kPageBounds(0, 0, 612, 792);
// The text starts 5 points from the page's top-left corner and keeps the same margin on the
// right and at the bottom of every page.
constexpr qreal kMargin = 5;
// For example, the drawable area starts at (5, 5) and is 602 by 782 points.
const QRectF kTextArea = kPageBounds.adjusted(kMargin, kMargin, -kMargin, -kMargin);
constexpr qreal kFontSize = 14;
constexpr qreal kCornerRadius = 7;
const QString kFailed = QStringLiteral("Something went wrong. Please try again.");
}  // namespace

EditTextVC::EditTextVC(QObject* parent) : UIViewController(parent), ui_(std::make_unique<Ui::EditTextVC>()) {}

EditTextVC::~EditTextVC() = default;

// The "EditTextVC" scene of storyboard "Main" must be an EditTextVC.
EditTextVC* EditTextVC::instantiate() {
    return UIStoryboard::storyboardWithName(QStringLiteral("Main"))
        ->instantiate<EditTextVC>(QStringLiteral("EditTextVC"));
}

void EditTextVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    textView = ui_->textView;
    convertToPDFBtn = ui_->convertToPDFBtn;
    // The form's placeholder text is used as the localisation key for the placeholder shown.
    textView->setPlaceholderText(NSLocalizedString(textView->placeholderText()));
    convertToPDFBtn->setTitleColor(UIColor::whiteColor());
    convertToPDFBtn->setCursor(Qt::PointingHandCursor);
    View::layer(convertToPDFBtn).setBackgroundColor(UIColor::rgb(255, 45, 39));
    View::layer(textView).setBackgroundColor(UIColor::whiteColor());
    connect(convertToPDFBtn, &QAbstractButton::clicked, this, &EditTextVC::nextBtnTapped);
    setView(view);
}

// The store is emplaced here; convertTextToPDF shows the failure toast when it is absent.
void EditTextVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    QPointer<EditTextVC> self(this);
    setCustomBackButton(this, [self] {
        if (self) self->leftBarBtnPressed();
    });
    localFileManager.emplace();
    View::layer(convertToPDFBtn).setCornerRadius(kCornerRadius);
    View::layer(textView).setCornerRadius(kCornerRadius);
    convertToPDFBtn->setTitle(NSLocalizedString(QStringLiteral("Convert To PDF")));
    navigationItem().setTitle(NSLocalizedString(QStringLiteral("Text To PDF")));
}

void EditTextVC::leftBarBtnPressed() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void EditTextVC::nextBtnTapped() {
    // Only an exactly empty text is refused; whitespace-only text is still converted.
    if (textView->text().isEmpty()) {
        Toast::show(view(), NSLocalizedString(QStringLiteral("Please enter text.")));
        return;
    }
    convertTextToPDF(textView->text());
}

void EditTextVC::convertTextToPDF(const QString& text) {
    if (!localFileManager) {
        Toast::show(view(), NSLocalizedString(kFailed));
        return;
    }
    // freeDestination picks the next free name in the root folder when the generated one is taken.
    const QUrl destination = localFileManager->freeDestination(
        localFileManager->rootFolderURL(), fileName(QStringLiteral("Text PDF"), QStringLiteral(".pdf")));
    try {
        // writeDataToURL reports failure by throwing FileError, and nothing is announced until it
        // returns.
        writeDataToURL(renderTextPDF(text), destination);
    } catch (const FileError& error) {
        // The system's reason (no space left, permission denied) under the message.
        Toast::show(view(), NSLocalizedString(kFailed) + QLatin1Char('\n') + error.localizedDescription());
        return;
    }
    Toast::show(view(), NSLocalizedString(QStringLiteral("Successfully converted to PDF.")));
    // The success toast is shown before popAfterSuccess leaves this screen.
    popAfterSuccess(this);
}

QByteArray EditTextVC::renderTextPDF(const QString& text) {
    UIGraphicsPDFRendererFormat format;
    // The app's display name is written as both the creator and the author of the PDF.
    format.documentInfo = {{PDFDocumentAttribute::creator, appDisplayName()},
                           {PDFDocumentAttribute::author, appDisplayName()}};
    return UIGraphicsPDFRenderer(kPageBounds, format)
        .PDFDataWithActions([&text](UIGraphicsPDFRendererContext& context) {
            // Every page's text is drawn within kTextArea in the 14-point system font.
            drawTextOnPages(context, text, kTextArea, systemFontOfSize(kFontSize));
        });
}
