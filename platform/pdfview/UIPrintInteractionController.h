#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPrintDialog>
#include <QRectF>
#include <QUrl>
#include <functional>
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
// without blocking; when the user prints, the PDF items are drawn page by page with QtPdf into
// the chosen printer.
//
// Tests: printDialog() is the open panel; set its printer's output file, then accept() it.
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
    // (nothing to print, or a panel is already open).
    bool presentFromRect(const QRectF& rect, UIView* view, bool animated, CompletionHandler completion = {});
    // Closes an open panel as a cancel.
    void dismissAnimated(bool animated);

    // The open panel, or null.
    QPrintDialog* printDialog() const { return dialog_; }

    // Draws every page of the PDF items into printer (the printer's page range honoured). False
    // when nothing could be drawn.
    bool printItems(QPrinter* printer) const;

private:
    explicit UIPrintInteractionController(QObject* parent = nullptr) : QObject(parent) {}
    void applyPrintInfo(QPrinter* printer) const;
    void finish(bool completed, const QString& error);
    static void showPrintFailure(QWidget* parent, const QString& error);

    UIPrintInteractionControllerDelegate* delegate_ = nullptr;
    std::optional<UIPrintInfo> printInfo_;
    bool showsNumberOfCopies_ = false;
    QList<QUrl> items_;
    QPointer<QPrintDialog> dialog_;
    CompletionHandler completion_;
};
