/*
 * Shows the data source's current item as PDF pages with a markup layer over them, and saves the
 * marks on Done. loadView builds a top bar with Cancel, the title and Done, a PDFView with a
 * MarkupCanvas as its child, and a tool bar. It then calls reloadData, which opens the item and
 * goes through setEditing to show or hide the markup tools. updateControls keeps the page label,
 * the arrows and undo current whenever the page or the strokes change. done runs saveEdits, which
 * writes ink annotations into a freshly opened copy of the file and then either replaces the item
 * or hands the copy to the delegate.
 */
#include "platform/pdfview/QLPreviewController.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/MarkupCanvas.h"
#include "platform/pdfview/MarkupSymbols.h"
#include "platform/pdfview/PDFView.h"
#include "platform/ui/SheetTextButton.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIImage.h"

namespace {

// Gives the tool bar's icon buttons one look: a fixed 44 by 40 hit area, and a light blue
// background while checked, which marks the chosen tool.
QToolButton* toolButton(const QString& name, const QString& accessibleName, const QIcon& icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(44, 40);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 8px; }"
                       "QToolButton:checked { background: rgba(0, 122, 255, 40); }"));
    return button;
}

}  // namespace

QLPreviewController::QLPreviewController(QObject* parent) : UIViewController(parent) {}

QLPreviewController::~QLPreviewController() = default;

// The data source takes a non-const controller, hence the casts. With no data source, or a count
// of zero or less, the result is an empty URL.
QUrl QLPreviewController::currentPreviewItem() const {
    if (!dataSource_ ||
        dataSource_->numberOfPreviewItemsInPreviewController(const_cast<QLPreviewController*>(this)) <= 0)
        return {};
    return dataSource_->previewControllerPreviewItemAtIndex(const_cast<QLPreviewController*>(this), currentIndex_);
}

QLPreviewItemEditingMode QLPreviewController::editingMode() const {
    const QUrl item = currentPreviewItem();
    // Without a delegate, an item or an opened document, nothing can be edited, whatever the
    // delegate would answer.
    if (!delegate_ || item.isEmpty() || !document_) return QLPreviewItemEditingMode::disabled;
    return delegate_->previewControllerEditingModeForPreviewItem(const_cast<QLPreviewController*>(this), item);
}

void QLPreviewController::loadView() {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("previewController"));
    root->setAccessibleName(QStringLiteral("Preview"));
    root->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeTopBar(root));
    pdfView_ = new PDFView(root);
    pdfView_->setObjectName(QStringLiteral("markupPDFView"));
    pdfView_->setAutoScales(true);
    pdfView_->setDisplayDirection(PDFDisplayDirection::horizontal);
    pdfView_->usePageViewController(true);
    layout->addWidget(pdfView_, 1);
    // The canvas is a child of the PDF view, so it lies over the pages. It must exist before
    // makeToolBar runs, because that method reads its pen colour and connects its undo.
    canvas_ = new MarkupCanvas(pdfView_);
    layout->addWidget(makeToolBar(root));
    connect(pdfView_, &PDFView::pageChanged, this, &QLPreviewController::updateControls);
    connect(canvas_, &MarkupCanvas::strokesChanged, this, &QLPreviewController::updateControls);
    setView(root);
    // Runs once every widget exists, so the title, the document and the tools' visibility are set
    // for the first item.
    reloadData();
    // The undo key reaches the canvas only when the editing shortcuts are not turned off.
    if (editingInteractionConfiguration() != UIEditingInteractionConfiguration::none) {
        auto* undoKeys = new QShortcut(QKeySequence::Undo, root);
        connect(undoKeys, &QShortcut::activated, canvas_, &MarkupCanvas::undo);
    }
}

QWidget* QLPreviewController::makeTopBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("previewTopBar"));
    bar->setFixedHeight(48);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 0, 6, 0);
    auto* cancelButton = makeSheetTextButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), bar);
    auto* doneButton = makeSheetTextButton(QStringLiteral("Done"), QStringLiteral("doneButton"), bar, true);
    connect(cancelButton, &QPushButton::clicked, this, &QLPreviewController::cancel);
    connect(doneButton, &QPushButton::clicked, this, &QLPreviewController::done);
    titleLabel_ = new QLabel(bar);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setAlignment(Qt::AlignCenter);
    QFont font = titleLabel_->font();
    font.setPointSizeF(13);
    font.setBold(true);
    titleLabel_->setFont(font);
    // Both buttons take the wider one's width, so the title between them stays centred.
    const int side = std::max(cancelButton->sizeHint().width(), doneButton->sizeHint().width());
    cancelButton->setFixedWidth(side);
    doneButton->setFixedWidth(side);
    layout->addWidget(cancelButton);
    layout->addWidget(titleLabel_, 1);
    layout->addWidget(doneButton);
    return bar;
}

QWidget* QLPreviewController::makeToolBar(QWidget* parent) {
    toolBar_ = new QWidget(parent);
    toolBar_->setObjectName(QStringLiteral("markupToolBar"));
    toolBar_->setAccessibleName(QStringLiteral("Markup tools"));
    toolBar_->setFixedHeight(56);
    auto* layout = new QHBoxLayout(toolBar_);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(2);

    const QColor ink = toolBar_->palette().color(QPalette::WindowText);
    // The group makes the three tool buttons exclusive, and the pen starts checked.
    auto* tools = new QButtonGroup(toolBar_);
    const QList<std::tuple<QString, QString, MarkupCanvas::Tool>> kinds{
        {QStringLiteral("pen"), QStringLiteral("Pen"), MarkupCanvas::Tool::pen},
        {QStringLiteral("highlighter"), QStringLiteral("Highlighter"), MarkupCanvas::Tool::highlighter},
        {QStringLiteral("eraser"), QStringLiteral("Eraser"), MarkupCanvas::Tool::eraser}};
    for (const auto& [symbol, name, tool] : kinds) {
        QToolButton* button =
            toolButton(symbol + QStringLiteral("Button"), name, MarkupSymbols::icon(symbol, ink), toolBar_);
        button->setCheckable(true);
        button->setChecked(tool == MarkupCanvas::Tool::pen);
        tools->addButton(button);
        // Structured bindings cannot be captured by a lambda before C++20, hence the copy.
        const MarkupCanvas::Tool chosen = tool;
        connect(button, &QToolButton::clicked, this, [this, chosen] { canvas_->setTool(chosen); });
        layout->addWidget(button);
        // toolButtons_ keeps the order of kinds, so its first entry is the pen button; the swatch
        // handler relies on that.
        toolButtons_ << button;
    }
    // Pen colours.
    auto* colours = new QButtonGroup(toolBar_);
    const QList<std::pair<QString, QColor>> swatches{{QStringLiteral("Black"), QColor(20, 20, 20)},
                                                     {QStringLiteral("Blue"), QColor(10, 100, 230)},
                                                     {QStringLiteral("Red"), QColor(225, 40, 40)}};
    for (const auto& [name, colour] : swatches) {
        auto* swatch = new QToolButton(toolBar_);
        swatch->setObjectName(name.toLower() + QStringLiteral("InkButton"));
        swatch->setAccessibleName(name + QStringLiteral(" ink"));
        swatch->setCheckable(true);
        // A swatch starts checked only when its colour equals the canvas's current pen colour; if
        // none matches, none is checked.
        swatch->setChecked(colour == canvas_->penColor());
        swatch->setFixedSize(30, 30);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: 11px; border: 4px solid transparent; }"
                           "QToolButton:checked { border: 3px solid palette(mid); }")
                .arg(colour.name()));
        colours->addButton(swatch);
        // Copied for the lambda, for the same reason as the tools above.
        const QColor chosen = colour;
        // Picking a colour also switches back to the pen and checks its button, so the bar matches
        // the canvas.
        connect(swatch, &QToolButton::clicked, this, [this, chosen] {
            canvas_->setPenColor(chosen);
            canvas_->setTool(MarkupCanvas::Tool::pen);
            toolButtons_.first()->setChecked(true);
        });
        layout->addWidget(swatch);
    }
    layout->addStretch(1);
    undoButton_ = toolButton(QStringLiteral("undoButton"), QStringLiteral("Undo"),
                             MarkupSymbols::icon(QStringLiteral("undo"), ink), toolBar_);
    connect(undoButton_, &QToolButton::clicked, canvas_, &MarkupCanvas::undo);
    layout->addWidget(undoButton_);
    layout->addSpacing(6);

    previousButton_ = toolButton(
        QStringLiteral("previousPageButton"), QStringLiteral("Previous page"),
        QIcon(UIImage::systemImageNamed(QStringLiteral("chevron.backward")).pixmap(QSizeF(24, 24), ink, 2)), toolBar_);
    pageLabel_ = new QLabel(toolBar_);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    pageLabel_->setAlignment(Qt::AlignCenter);
    pageLabel_->setMinimumWidth(44);
    nextButton_ = toolButton(
        QStringLiteral("nextPageButton"), QStringLiteral("Next page"),
        QIcon(UIImage::systemImageNamed(QStringLiteral("chevron.right")).pixmap(QSizeF(24, 24), ink, 2)), toolBar_);
    for (QToolButton* arrow : {previousButton_.data(), nextButton_.data()}) arrow->setFixedSize(32, 40);
    connect(previousButton_, &QToolButton::clicked, pdfView_, &PDFView::goToPreviousPage);
    connect(nextButton_, &QToolButton::clicked, pdfView_, &PDFView::goToNextPage);
    layout->addWidget(previousButton_);
    layout->addWidget(pageLabel_);
    layout->addWidget(nextButton_);
    return toolBar_;
}

void QLPreviewController::reloadData() {
    const QUrl item = currentPreviewItem();
    // Only local files are opened. Any other item, or one that fails to open, leaves no document
    // and an empty view.
    document_ = item.isLocalFile() ? PDFDocument::fromURL(item) : nullptr;
    if (titleLabel_) {
        titleLabel_->setText(item.isEmpty() ? QString() : deletingPathExtension(lastPathComponent(item)));
        titleLabel_->setAccessibleName(titleLabel_->text());
    }
    // Marks belong to the item that was shown, so they are dropped with it.
    if (canvas_) canvas_->clear();
    if (pdfView_) pdfView_->setDocument(document_);
    // Reapplied so that the tools follow the new item's editing mode.
    setEditing(editing_, false);
}

void QLPreviewController::setEditing(bool editing, bool animated) {
    Q_UNUSED(animated);
    editing_ = editing;
    // The flag is kept even before the view exists; reloadData passes it in again later.
    if (!isViewLoaded()) return;
    const bool tools = editing_ && editingMode() != QLPreviewItemEditingMode::disabled;
    canvas_->setDrawingEnabled(tools);
    // Every direct child of the tool bar except the page label and the arrows is a markup control:
    // the tools, the swatches and undo.
    for (QWidget* child : toolBar_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != previousButton_ && child != nextButton_ && child != pageLabel_) child->setVisible(tools);
    }
    updateControls();
}

void QLPreviewController::updateControls() {
    if (!pdfView_ || !pageLabel_) return;
    const auto page = pdfView_->currentPage();
    const int count = document_ ? document_->pageCount() : 0;
    // Example: on index 2 of a 5-page document, the label reads 3 / 5 and its accessible name
    // reads Page 3 of 5.
    pageLabel_->setText(page ? QStringLiteral("%1 / %2").arg(document_->indexForPage(*page) + 1).arg(count)
                             : QString());
    pageLabel_->setAccessibleName(
        page ? QStringLiteral("Page %1 of %2").arg(document_->indexForPage(*page) + 1).arg(count)
             : QStringLiteral("No pages"));
    previousButton_->setEnabled(pdfView_->canGoToPreviousPage());
    nextButton_->setEnabled(pdfView_->canGoToNextPage());
    undoButton_->setEnabled(canvas_->canUndo());
}

bool QLPreviewController::saveEdits(QString& failure) {
    const QLPreviewItemEditingMode mode = editingMode();
    // No editing, or no strokes, counts as a successful save with nothing written.
    if (mode == QLPreviewItemEditingMode::disabled || !canvas_->hasStrokes()) return true;
    const QUrl item = currentPreviewItem();
    // Marks go into a fresh copy of the file, so that a failed write leaves the shown one as it was.
    PDFError opened;
    auto marked = PDFDocument::fromURL(item, opened);
    // Stroke page indexes refer to the shown document. A file whose page count changed since it
    // was opened is therefore refused, instead of marking the wrong pages.
    if (!marked || marked->pageCount() != document_->pageCount()) {
        failure = marked ? QStringLiteral("the document has other pages now") : opened.localizedDescription;
        return false;
    }
    const auto pages = canvas_->strokesByPage();
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const auto page = marked->pageAtIndex(it.key());
        // Strokes on an index that the fresh copy has no page for are left out.
        if (!page) continue;
        // Each group becomes one ink annotation, with the colour and width of its first stroke.
        for (const QList<MarkupCanvas::Stroke>& group : it.value()) {
            QList<QPolygonF> lines;
            for (const MarkupCanvas::Stroke& stroke : group) lines << stroke.points;
            page->addInkAnnotation(lines, group.first().color, group.first().lineWidth);
        }
    }
    if (mode == QLPreviewItemEditingMode::updateContents) {
        // Over the very file the marks were made on: never over one another program put there.
        if (!marked->writeOverFileOf(*document_)) {
            failure = marked->lastError().localizedDescription;
            return false;
        }
        // The written copy becomes the shown document and already carries the marks, so the canvas
        // is emptied to avoid showing them twice.
        document_ = marked;
        canvas_->clear();
        pdfView_->setDocument(document_);
        if (delegate_) delegate_->previewControllerDidUpdateContentsOfPreviewItem(this, item);
        return true;
    }
    // One temporary directory per controller, made on the first copy and removed with the
    // controller. Copies are named after the item, so saving the same item again targets the same
    // path.
    if (!copies_) copies_ = std::make_unique<QTemporaryDir>();
    const QUrl copy = appendingPathComponent(QUrl::fromLocalFile(copies_->path()), lastPathComponent(item));
    if (!copies_->isValid() || !marked->writeToURL(copy)) {
        failure = marked->lastError().localizedDescription;
        return false;
    }
    // The marks now live in the copy, so the canvas is emptied; the shown document stays unmarked.
    canvas_->clear();
    if (delegate_) delegate_->previewControllerDidSaveEditedCopyOfPreviewItem(this, item, copy);
    return true;
}

void QLPreviewController::done() {
    QString failure;
    // On failure the preview stays open with the marks, so the user can try again or cancel.
    if (!saveEdits(failure)) {
        // The reason on a line of its own.
        QString message = QStringLiteral("The marks could not be written into the document. They are still here.");
        if (!failure.isEmpty()) message += QLatin1Char('\n') + failure;
        auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("Couldn\u2019t Save Markup"), message,
                                                                  UIAlertControllerStyle::alert);
        alert->addAction(QStringLiteral("OK"), UIAlertActionStyle::cancel);
        presentViewController(alert, true);
        return;
    }
    dismissViewControllerAnimated(true);
}

void QLPreviewController::cancel() {
    // With nothing drawn there is nothing to lose, so the preview closes at once.
    if (!canvas_ || !canvas_->hasStrokes()) {
        dismissViewControllerAnimated(true);
        return;
    }
    // The sheet's action may run after the controller is gone; the guarded pointer turns it into a
    // no-op then.
    QPointer<QLPreviewController> self = this;
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QStringLiteral("Discard your marks?"),
                                                              UIAlertControllerStyle::actionSheet);
    sheet->addAction(QStringLiteral("Discard Changes"), UIAlertActionStyle::destructive, [self] {
        if (!self) return;
        self->canvas_->clear();
        self->dismissViewControllerAnimated(true);
    });
    // This action has no handler, so the marks and the preview stay as they were.
    sheet->addAction(QStringLiteral("Keep Editing"), UIAlertActionStyle::cancel);
    presentViewController(sheet, true);
}

bool QLPreviewController::accessibilityPerformEscape() {
    // Returns true to report the escape as handled, even when cancel only asks first.
    cancel();
    return true;
}
