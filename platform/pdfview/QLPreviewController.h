#pragma once

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "platform/pdfview/MarkupCanvas.h"
#include "platform/pdfview/PDFView.h"
#include "platform/ui/UIViewController.h"

class PDFDocument;
class QLPreviewController;

// What the preview may do with an item's edits: none, write them into the item's own file, or
// write them into a copy that the delegate takes over.
enum class QLPreviewItemEditingMode { disabled, updateContents, createCopy };

// Whether the editor answers the system's editing shortcuts (undo and redo keys).
enum class UIEditingInteractionConfiguration { none, defaultConfiguration };

class QLPreviewControllerDataSource {
public:
    virtual ~QLPreviewControllerDataSource() = default;
    virtual int numberOfPreviewItemsInPreviewController(QLPreviewController* controller) = 0;
    virtual QUrl previewControllerPreviewItemAtIndex(QLPreviewController* controller, int index) = 0;
};

// Every method has a default: no editing, nothing to do after saving.
class QLPreviewControllerDelegate {
public:
    virtual ~QLPreviewControllerDelegate() = default;
    virtual QLPreviewItemEditingMode previewControllerEditingModeForPreviewItem(QLPreviewController* controller,
                                                                                const QUrl& item) {
        Q_UNUSED(controller);
        Q_UNUSED(item);
        return QLPreviewItemEditingMode::disabled;
    }
    // The edits were written into the item's own file.
    virtual void previewControllerDidUpdateContentsOfPreviewItem(QLPreviewController* controller, const QUrl& item) {
        Q_UNUSED(controller);
        Q_UNUSED(item);
    }
    // The edits were written into a copy at copyURL (valid during the call only).
    virtual void previewControllerDidSaveEditedCopyOfPreviewItem(QLPreviewController* controller, const QUrl& item,
                                                                 const QUrl& copyURL) {
        Q_UNUSED(controller);
        Q_UNUSED(item);
        Q_UNUSED(copyURL);
    }
};

// A document preview with markup: the item's PDF pages one at a time, and in editing a pen, a
// highlighter, an eraser and undo. "Done" saves the marks as standard PDF ink annotations (each
// with its own appearance stream, so every reader shows them), written atomically as the
// delegate's editing mode says, then tells the delegate and closes. "Cancel" closes without
// saving (asking first when there are marks).
//
// Tests: markupCanvas() is the drawing layer, pdfView() the pages; done() and cancel() are the
// bar's buttons.
class QLPreviewController : public UIViewController {
    Q_OBJECT

public:
    explicit QLPreviewController(QObject* parent = nullptr);
    ~QLPreviewController() override;

    QLPreviewControllerDataSource* dataSource() const { return dataSource_; }
    // Not owned; both must outlive the preview.
    void setDataSource(QLPreviewControllerDataSource* dataSource) { dataSource_ = dataSource; }
    QLPreviewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(QLPreviewControllerDelegate* delegate) { delegate_ = delegate; }

    int currentPreviewItemIndex() const { return currentIndex_; }
    // The shown item's location; empty without a data source or items.
    QUrl currentPreviewItem() const;
    // Asks the data source again and shows the current item afresh (marks are dropped).
    void reloadData();

    virtual UIEditingInteractionConfiguration editingInteractionConfiguration() const {
        return UIEditingInteractionConfiguration::defaultConfiguration;
    }
    bool isEditing() const { return editing_; }
    // Shows or hides the markup tools; they are offered only when the delegate allows editing.
    void setEditing(bool editing, bool animated);

    PDFView* pdfView() const { return pdfView_; }
    MarkupCanvas* markupCanvas() const { return canvas_; }

    // Saves the marks, if any, then closes. On a failed save the user is told and the editor
    // stays open with the marks.
    void done();
    void cancel();
    // Escape, Alt+Left and the mouse's back button act as Cancel.
    bool accessibilityPerformEscape() override;
    // Writes the marks as the editing mode says; false when writing failed, failure saying why.
    bool saveEdits(QString& failure);

protected:
    void loadView() override;

private:
    QWidget* makeTopBar(QWidget* parent);
    QWidget* makeToolBar(QWidget* parent);
    void updateControls();
    QLPreviewItemEditingMode editingMode() const;

    QLPreviewControllerDataSource* dataSource_ = nullptr;
    QLPreviewControllerDelegate* delegate_ = nullptr;
    int currentIndex_ = 0;
    bool editing_ = false;
    std::shared_ptr<PDFDocument> document_;
    QPointer<PDFView> pdfView_;
    QPointer<MarkupCanvas> canvas_;
    QPointer<QLabel> titleLabel_;
    QPointer<QLabel> pageLabel_;
    QPointer<QWidget> toolBar_;
    QList<QPointer<QToolButton>> toolButtons_;
    QPointer<QToolButton> undoButton_;
    QPointer<QToolButton> previousButton_;
    QPointer<QToolButton> nextButton_;
    // Where edited copies are written for the delegate.
    std::unique_ptr<QTemporaryDir> copies_;
};
