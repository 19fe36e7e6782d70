/*
 * Runs one print at a time, from the print panel through delivery and back. presentFromRect opens
 * a QPrintDialog over a QPrinter prepared from the print info. Accepting the dialog calls print,
 * which copies the settings into a PrintRequest, delivers it on a global queue under a progress
 * overlay, and returns to the main queue to report. dialog_, printing_ and completion_ carry the
 * state between these steps, and finish hands the result to the stored completion handler.
 */
#include "platform/pdfview/UIPrintInteractionController.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/PrintDelivery.h"
#include "platform/pdfview/PrintRequest.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UIViewController.h"

UIPrintInteractionController* UIPrintInteractionController::sharedPrintController() {
    // The instance is parented to the application; the guarded pointer lets a deleted instance be
    // made again on the next call.
    static QPointer<UIPrintInteractionController> shared;
    if (!shared) shared = new UIPrintInteractionController(qApp);
    return shared;
}

bool UIPrintInteractionController::canPrintURL(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    const auto document = PDFDocument::fromURL(url);
    // Printable means a local file that opens, is not locked and has at least one page.
    return document && !document->isLocked() && document->pageCount() > 0;
}

bool UIPrintInteractionController::presentFromRect(const QRectF& rect, UIView* view, bool animated,
                                                   CompletionHandler completion) {
    Q_UNUSED(rect);
    Q_UNUSED(animated);
    // Returns false, showing nothing, while a panel is open, while a job is still being sent, or
    // when there are no items.
    if (dialog_ || printing_ || items_.isEmpty()) return false;
    // The screen that is covered while the job is sent; the panel sits on its window.
    QWidget* host = view ? view->window() : nullptr;
    // The delegate's view controller, when it gives one, takes precedence over the view's window.
    if (delegate_) {
        if (UIViewController* screen = delegate_->printInteractionControllerParentViewController(this))
            host = screen->view();
    }
    completion_ = std::move(completion);

    // Shared because the accept handler, the worker and the main-queue step all hold it, and the
    // dialog deletes itself on close while the printer is still needed.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    applyPrintInfo(printer.get());
    auto* dialog = new QPrintDialog(printer.get(), host ? host->window() : nullptr);
    dialog_ = dialog;
    dialog->setObjectName(QStringLiteral("printPanel"));
    dialog->setAccessibleName(QStringLiteral("Print"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    // Hiding copies takes two steps: applyPrintInfo sets the count to one, and here the spin box
    // found by name is held at one and disabled.
    if (!showsNumberOfCopies_) {
        // The copies control is part of the dialog's own form; keep it at one copy.
        for (QSpinBox* copies : dialog->findChildren<QSpinBox*>(QStringLiteral("copies"))) {
            copies->setValue(1);
            copies->setEnabled(false);
        }
    }
    connect(dialog, &QDialog::accepted, this,
            [this, printer, host = QPointer<QWidget>(host)] { print(printer, host); });
    // Cancelling reports not completed, with no error.
    connect(dialog, &QDialog::rejected, this, [this] { finish(false, {}); });
    dialog->open();
    return true;
}

void UIPrintInteractionController::print(const std::shared_ptr<QPrinter>& printer, QWidget* host) {
    // Set before any work, so presentFromRect refuses a second panel until the result is back.
    printing_ = true;
    // The request is a value copy, so the worker needs nothing from the panel except the printer
    // it draws to.
    const PrintRequest request = PrintRequest::fromPrinter(*printer, items_);
    if (host) ProgressOverlay::showHUDAddedTo(host, true);
    QPointer<UIPrintInteractionController> self(this);
    QPointer<QWidget> heldHost(host);
    DispatchQueue::global().async([self, heldHost, request, printer] {
        const PrintDelivery::Outcome outcome = PrintDelivery::deliver(request, printer);
        // printer is captured again, so it stays alive until this main-queue step has run.
        DispatchQueue::main().async([self, heldHost, outcome, printer] {
            // The overlay is hidden even when the controller is gone, so the host is never left
            // covered.
            if (heldHost) ProgressOverlay::hideHUDForView(heldHost, true);
            if (!self) return;
            const QString error = outcome.printed ? QString() : QStringLiteral("The document could not be printed.");
            // As the system's panel does, the panel itself says when nothing could be printed.
            if (!outcome.printed) showPrintFailure(heldHost ? heldHost->window() : nullptr, error, outcome.reason);
            // Cleared before finish, so the completion handler may present the panel again.
            self->printing_ = false;
            self->finish(outcome.printed, error);
        });
    });
}

// open() does not block, and the box deletes itself when closed; an empty reason leaves only the
// main text.
void UIPrintInteractionController::showPrintFailure(QWidget* parent, const QString& error, const QString& reason) {
    auto* message = new QMessageBox(QMessageBox::Warning, QStringLiteral("Print"), error, QMessageBox::Ok, parent);
    message->setObjectName(QStringLiteral("printFailureMessage"));
    message->setAccessibleName(error);
    // The system's own words, when it gave a reason.
    message->setInformativeText(reason);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

void UIPrintInteractionController::dismissAnimated(bool animated) {
    Q_UNUSED(animated);
    // Rejecting goes through the rejected signal, so the completion handler is called just as for
    // Cancel.
    if (dialog_) dialog_->reject();
}

void UIPrintInteractionController::applyPrintInfo(QPrinter* printer) const {
    const UIPrintInfo info = printInfo_.value_or(UIPrintInfo());
    // An empty job name falls back to the first item's file name.
    printer->setDocName(info.jobName.isEmpty() && !items_.isEmpty() ? lastPathComponent(items_.first()) : info.jobName);
    // Both grayscale output types print in grayscale; general and photo print in colour.
    const bool gray = info.outputType == UIPrintInfo::OutputType::grayscale ||
                      info.outputType == UIPrintInfo::OutputType::photoGrayscale;
    printer->setColorMode(gray ? QPrinter::GrayScale : QPrinter::Color);
    printer->setPageOrientation(info.orientation == UIPrintInfo::Orientation::landscape ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait);
    if (!showsNumberOfCopies_) printer->setCopyCount(1);
}

void UIPrintInteractionController::finish(bool completed, const QString& error) {
    // The handler is moved out and cleared before the call, so it runs at most once. A handler
    // that starts a new presentation keeps the new handler it set.
    CompletionHandler completion = std::move(completion_);
    completion_ = {};
    if (completion) completion(this, completed, error);
}
