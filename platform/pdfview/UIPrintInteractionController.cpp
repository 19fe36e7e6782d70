#include "platform/pdfview/UIPrintInteractionController.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <memory>

#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/UIViewController.h"

namespace {

// Draws page fitted and centred into the printable area, keeping its aspect ratio.
void drawFitted(const PDFPage& page, QPainter& painter, const QRectF& area) {
    QSizeF size = page.boundsForBox(PDFDisplayBox::cropBox).size();
    if (page.rotation() % 180 != 0) size.transpose();
    if (size.isEmpty()) return;
    const qreal scale = std::min(area.width() / size.width(), area.height() / size.height());
    painter.save();
    painter.translate(area.left() + (area.width() - size.width() * scale) / 2,
                      area.top() + (area.height() - size.height() * scale) / 2);
    painter.scale(scale, scale);
    page.drawWithBox(PDFDisplayBox::cropBox, &painter);
    painter.restore();
}

}  // namespace

UIPrintInteractionController* UIPrintInteractionController::sharedPrintController() {
    static QPointer<UIPrintInteractionController> shared;
    if (!shared) shared = new UIPrintInteractionController(qApp);
    return shared;
}

bool UIPrintInteractionController::canPrintURL(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    const auto document = PDFDocument::fromURL(url);
    return document && !document->isLocked() && document->pageCount() > 0;
}

bool UIPrintInteractionController::presentFromRect(const QRectF& rect, UIView* view, bool animated,
                                                   CompletionHandler completion) {
    Q_UNUSED(rect);
    Q_UNUSED(animated);
    if (dialog_ || items_.isEmpty()) return false;
    QWidget* parent = view ? view->window() : nullptr;
    if (delegate_) {
        if (UIViewController* screen = delegate_->printInteractionControllerParentViewController(this))
            parent = screen->view()->window();
    }
    completion_ = std::move(completion);

    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    applyPrintInfo(printer.get());
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog_ = dialog;
    dialog->setObjectName(QStringLiteral("printPanel"));
    dialog->setAccessibleName(QStringLiteral("Print"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize |
                       QAbstractPrintDialog::PrintCollateCopies);
    if (!showsNumberOfCopies_) {
        // The copies control is part of the dialog's own form; keep it at one copy.
        for (QSpinBox* copies : dialog->findChildren<QSpinBox*>(QStringLiteral("copies"))) {
            copies->setValue(1);
            copies->setEnabled(false);
        }
    }
    connect(dialog, &QDialog::accepted, this, [this, printer, parent = QPointer<QWidget>(parent)] {
        const bool printed = printItems(printer.get());
        const QString error = printed ? QString() : QStringLiteral("The document could not be printed.");
        // As the system's panel does, the panel itself says when nothing could be printed.
        if (!printed) showPrintFailure(parent, error);
        finish(printed, error);
    });
    connect(dialog, &QDialog::rejected, this, [this] { finish(false, {}); });
    dialog->open();
    return true;
}

void UIPrintInteractionController::showPrintFailure(QWidget* parent, const QString& error) {
    auto* message = new QMessageBox(QMessageBox::Warning, QStringLiteral("Print"), error, QMessageBox::Ok, parent);
    message->setObjectName(QStringLiteral("printFailureMessage"));
    message->setAccessibleName(error);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

void UIPrintInteractionController::dismissAnimated(bool animated) {
    Q_UNUSED(animated);
    if (dialog_) dialog_->reject();
}

void UIPrintInteractionController::applyPrintInfo(QPrinter* printer) const {
    const UIPrintInfo info = printInfo_.value_or(UIPrintInfo());
    printer->setDocName(info.jobName.isEmpty() && !items_.isEmpty() ? lastPathComponent(items_.first())
                                                                    : info.jobName);
    const bool gray = info.outputType == UIPrintInfo::OutputType::grayscale ||
                      info.outputType == UIPrintInfo::OutputType::photoGrayscale;
    printer->setColorMode(gray ? QPrinter::GrayScale : QPrinter::Color);
    printer->setPageOrientation(info.orientation == UIPrintInfo::Orientation::landscape ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait);
    if (!showsNumberOfCopies_) printer->setCopyCount(1);
}

bool UIPrintInteractionController::printItems(QPrinter* printer) const {
    QList<std::shared_ptr<PDFDocument>> documents;
    int total = 0;
    for (const QUrl& url : items_) {
        auto document = PDFDocument::fromURL(url);
        if (!document || document->pageCount() == 0) continue;
        total += document->pageCount();
        documents << document;
    }
    if (total == 0) return false;
    // The page range counts through all items together, from 1; 0 means every page.
    const int first = printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0 ? printer->fromPage() : 1;
    const int last = printer->printRange() == QPrinter::PageRange && printer->toPage() > 0
                         ? std::min(printer->toPage(), total) : total;
    if (first > last) return false;
    // Printers that cannot make copies themselves (such as PDF files) get every page repeated.
    const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());

    QPainter painter;
    if (!painter.begin(printer)) return false;
    const QRectF area = printer->pageLayout().paintRectPixels(printer->resolution()).translated(
        -printer->pageLayout().paintRectPixels(printer->resolution()).topLeft());
    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        int number = 0;
        for (const auto& document : std::as_const(documents)) {
            for (int i = 0; i < document->pageCount(); ++i) {
                ++number;
                if (number < first || number > last) continue;
                const auto page = document->pageAtIndex(i);
                if (!page) continue;
                if (!firstSheet && !printer->newPage()) return false;
                firstSheet = false;
                drawFitted(*page, painter, area);
            }
        }
    }
    return painter.end();
}

void UIPrintInteractionController::finish(bool completed, const QString& error) {
    CompletionHandler completion = std::move(completion_);
    completion_ = {};
    if (completion) completion(this, completed, error);
}
