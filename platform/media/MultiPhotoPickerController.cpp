/*
 * Builds and runs the photo picker's view: a bar with Cancel and Done, a grid of the library's
 * photos (newest first) painted by a delegate that numbers the selected cells, and a gray note
 * that shows either the empty-library text or the limit message. selectedRows_ holds grid rows in
 * tap order. tapAssetAtIndex changes it, the delegate reads it through selectionNumberAtIndex, and
 * updateControls repaints the grid and retitles Done from it. done and cancel each set answered_
 * once, take the selection, dismiss and then call back. After that, taps are ignored.
 */
#include "platform/media/MultiPhotoPickerController.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/media/PhotoGridModel.h"
#include "platform/media/PickerBar.h"
#include "platform/ui/SheetTextButton.h"

namespace {

// Diameter in pixels of the round number badge on a selected cell.
constexpr int kBadge = 24;
const QColor kSelectionColour(0, 122, 255);

// Draws a photo cell; a selected one gets a frame and its number in the selection.
class SelectionNumberDelegate : public QStyledItemDelegate {
public:
    SelectionNumberDelegate(std::function<int(int row)> number, QObject* parent)
        : QStyledItemDelegate(parent), number_(std::move(number)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The 1-pixel inset on each side leaves a 2-pixel gap between neighbouring photos.
        const QRect cell = option.rect.adjusted(1, 1, -1, -1);
        painter->drawPixmap(cell, index.data(Qt::DecorationRole).value<QPixmap>());
        const int number = number_(index.row());
        // A number of 0 means the row is not selected, so only the photo is drawn.
        if (number == 0) return;
        // save/restore keeps the pen, brush and font changes from carrying over to the next cell
        // painted with the same painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(kSelectionColour, 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(1, 1, -2, -2));
        // The badge sits at the cell's top right: with cell.right() at 99 it spans x 72 to 95 and
        // starts 4 pixels below the top.
        const QRect badge(cell.right() - kBadge - 3, cell.top() + 4, kBadge, kBadge);
        painter->setPen(QPen(Qt::white, 1.5));
        painter->setBrush(kSelectionColour);
        painter->drawEllipse(badge);
        QFont font = option.font;
        font.setBold(true);
        font.setPointSizeF(9);
        painter->setFont(font);
        painter->drawText(badge, Qt::AlignCenter, QString::number(number));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kPhotoGridCell, kPhotoGridCell};
    }

private:
    std::function<int(int row)> number_;
};

}  // namespace

MultiPhotoPickerController::MultiPhotoPickerController(QList<PHAsset> selectedAssets, QObject* parent)
    : UIViewController(parent), initialSelection_(std::move(selectedAssets)) {}

MultiPhotoPickerController::~MultiPhotoPickerController() = default;

void MultiPhotoPickerController::loadView() {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("multiPhotoPicker"));
    root->setAccessibleName(QStringLiteral("Photos"));
    root->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* cancelButton = makeSheetTextButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), nullptr);
    doneButton_ = makeSheetTextButton(QStringLiteral("Done"), QStringLiteral("doneButton"), nullptr, true);
    layout->addWidget(makePickerBar(QStringLiteral("Photos"), cancelButton, doneButton_, root));

    // The grid's model gets this same list, so grid row n is photos[n]. Rows in selectedRows_ and
    // in taps index into it.
    const QList<PHAsset> photos = PHPhotoLibrary::fetchImageAssets(true);
    grid_ = new QListView(root);
    model_ = new PhotoGridModel(photos, QSize(kPhotoGridCell, kPhotoGridCell), grid_);
    setUpPhotoGrid(grid_, model_);
    grid_->setItemDelegate(new SelectionNumberDelegate([this](int row) { return selectionNumberAtIndex(row); }, grid_));
    layout->addWidget(grid_, 1);

    // The text is set only for an empty library. Otherwise the label stays hidden and empty until
    // a tap reaches the limit.
    note_ = new QLabel(
        photos.isEmpty() ? QStringLiteral("No Photos\n\nPictures in your Pictures folder show up here.") : QString(),
        root);
    note_->setObjectName(QStringLiteral("noteLabel"));
    note_->setAlignment(Qt::AlignCenter);
    note_->setWordWrap(true);
    note_->setContentsMargins(12, 8, 12, 12);
    note_->setStyleSheet(QStringLiteral("color: gray;"));
    note_->setHidden(!photos.isEmpty());
    layout->addWidget(note_);

    // The initial selection is matched by file path, in the order given. Assets no longer in the
    // library are skipped, duplicates are ignored, and entries past maxSelection_ (as set before
    // the view loads) are dropped.
    for (const PHAsset& asset : std::as_const(initialSelection_)) {
        for (int row = 0; row < photos.size(); ++row) {
            if (photos[row].localIdentifier == asset.localIdentifier && !selectedRows_.contains(row) &&
                selectedRows_.size() < maxSelection_)
                selectedRows_.append(row);
        }
    }

    connect(grid_, &QListView::clicked, this, [this](const QModelIndex& index) { tapAssetAtIndex(index.row()); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(doneButton_, &QPushButton::clicked, this, [this] { done(); });
    setView(root);
    // Runs after the initial selection so that Done already reads, for example, "Done (2)".
    updateControls();
}

QList<PHAsset> MultiPhotoPickerController::assets() const {
    // model_ is made in loadView, so before that there are no assets.
    return model_ ? model_->assets() : QList<PHAsset>();
}

QList<PHAsset> MultiPhotoPickerController::selectedAssets() const {
    QList<PHAsset> selected;
    const QList<PHAsset> photos = assets();
    // Every stored row is below the grid's size, because both taps and the initial selection check
    // against that size.
    for (int row : selectedRows_) selected.append(photos[row]);
    return selected;
}

int MultiPhotoPickerController::selectionNumberAtIndex(int index) const {
    // indexOf gives -1 for an unselected row, which turns into 0. The first row tapped gets 1.
    return int(selectedRows_.indexOf(index)) + 1;
}

// The note also carries the "No Photos" text when the library is empty, so an empty library does
// not count as the limit note.
bool MultiPhotoPickerController::isLimitNoteShown() const {
    return note_ && !note_->isHidden() && !assets().isEmpty();
}

void MultiPhotoPickerController::tapAssetAtIndex(int index) {
    // view() comes first so that, when it loads the view, assets() and note_ exist for a tap made
    // before the picker was shown.
    view();
    const QList<PHAsset> photos = assets();
    if (answered_ || index < 0 || index >= photos.size()) return;
    // Deselecting renumbers the later photos: with rows [5, 2, 9], removing 5 makes 2 number 1 and
    // 9 number 2. There is room again, so the limit note goes.
    if (selectedRows_.removeOne(index)) {
        note_->setHidden(true);
        updateControls();
        if (onDeselect) onDeselect(photos[index]);
        return;
    }
    // At the limit the selection stays as it is, onSelect is not called, and only the note shows
    // the limit.
    if (selectedRows_.size() >= maxSelection_) {
        const QString limit = maxSelection_ == 1 ? QStringLiteral("You can select 1 photo.")
                                                 : QStringLiteral("You can select up to %1 photos.").arg(maxSelection_);
        note_->setText(limit);
        note_->setAccessibleName(limit);
        note_->setHidden(false);
        return;
    }
    selectedRows_.append(index);
    updateControls();
    if (onSelect) onSelect(photos[index]);
}

void MultiPhotoPickerController::done() {
    // Done with nothing selected does nothing, matching the disabled button.
    if (answered_ || selectedRows_.isEmpty()) return;
    answered_ = true;
    const QList<PHAsset> selected = selectedAssets();
    // The callback and selection are taken before dismissViewControllerAnimated, so the call reads
    // no members after the dismissal.
    auto finish = onFinish;
    dismissViewControllerAnimated(true);
    if (finish) finish(selected);
}

void MultiPhotoPickerController::cancel() {
    if (answered_) return;
    answered_ = true;
    // Unlike done(), cancel hands over the selection even when it is empty.
    const QList<PHAsset> selected = selectedAssets();
    auto cancelled = onCancel;
    dismissViewControllerAnimated(true);
    if (cancelled) cancelled(selected);
}

void MultiPhotoPickerController::updateControls() {
    // Repainting the viewport redraws every badge number after a change in the order.
    if (grid_) grid_->viewport()->update();
    if (!doneButton_) return;
    // Done is enabled only with a selection, and its title counts it, for example "Done (3)".
    doneButton_->setEnabled(!selectedRows_.isEmpty());
    const QString title =
        selectedRows_.isEmpty() ? QStringLiteral("Done") : QStringLiteral("Done (%1)").arg(selectedRows_.size());
    doneButton_->setText(title);
    doneButton_->setAccessibleName(title);
}

bool MultiPhotoPickerController::accessibilityPerformEscape() {
    cancel();
    return true;
}
