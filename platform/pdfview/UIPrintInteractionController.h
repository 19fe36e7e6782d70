#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPrintDialog>
#include <QRectF>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "platform/pdfview/UIPrintInfo.h"
#include "platform/ui/UIView.h"

class QPrinter;
class UIPrintInteractionController;
class UIViewController;

// Told about the print panel; every method has a default.
class UIPrintInteractionControllerDelegate {
public:
    virtual ~UIPrintInteractionControllerDelegate() = default;
    // The screen the panel belongs to; null to use the view it is presented from.
    virtual UIViewController* printInteractionControllerParentViewController(UIPrintInteractionController* controller) {
        Q_UNUSED(controller);
        return nullptr;
    }
};

// The print panel: the system's print dialog (CUPS printers and printing to a PDF file), opened
// without blocking. When the user prints, the chosen pages of the PDF items themselves go to the
// destination (see PrintDelivery) on a worker thread, behind the progress overlay over the
// screen the panel belongs to; the completion handler and, on failure, the panel's warning
// follow on the main thread.
//
// Main thread only. Tests: printDialog() is the open panel; set its printer's output file, then
// accept() it and wait for the completion handler.
class UIPrintInteractionController : public QObject {
    Q_OBJECT

public:
    // Called once the panel is closed: whether a job was printed, and an error text when it failed.
    using CompletionHandler =
        std::function<void(UIPrintInteractionController* controller, bool completed, const QString& error)>;

    static UIPrintInteractionController* sharedPrintController();
    // True when url is a local file that opens as a PDF with pages.
    static bool canPrintURL(const QUrl& url);

    UIPrintInteractionControllerDelegate* delegate() const { return delegate_; }
    // Not owned; the delegate must outlive the open panel or clear itself.
    void setDelegate(UIPrintInteractionControllerDelegate* delegate) { delegate_ = delegate; }

    std::optional<UIPrintInfo> printInfo() const { return printInfo_; }
    void setPrintInfo(const UIPrintInfo& info) { printInfo_ = info; }
    bool showsNumberOfCopies() const { return showsNumberOfCopies_; }
    void setShowsNumberOfCopies(bool shows) { showsNumberOfCopies_ = shows; }

    QList<QUrl> printingItems() const { return items_; }
    void setPrintingItems(const QList<QUrl>& items) { items_ = items; }

    // Opens the panel over the window of view (or the delegate's screen). rect is where the
    // request came from; the dialog is centred on the window. False when no panel could be shown
    // (nothing to print, a panel is already open, or the last job is still being sent).
    bool presentFromRect(const QRectF& rect, UIView* view, bool animated, CompletionHandler completion = {});
    // Closes an open panel as a cancel.
    void dismissAnimated(bool animated);

    // The open panel, or null.
    QPrintDialog* printDialog() const { return dialog_; }

private:
    explicit UIPrintInteractionController(QObject* parent = nullptr) : QObject(parent) {}
    void applyPrintInfo(QPrinter* printer) const;
    void print(const std::shared_ptr<QPrinter>& printer, QWidget* host);
    void finish(bool completed, const QString& error);
    static void showPrintFailure(QWidget* parent, const QString& error, const QString& reason);

    UIPrintInteractionControllerDelegate* delegate_ = nullptr;
    std::optional<UIPrintInfo> printInfo_;
    bool showsNumberOfCopies_ = false;
    QList<QUrl> items_;
    QPointer<QPrintDialog> dialog_;
    CompletionHandler completion_;
    // From the moment the user prints until the completion handler has run.
    bool printing_ = false;
};
