/*
 * Implements the photo grid as a list view whose selection mirrors the picker's picked photos
 * instead of driving them. Clicks, Enter or Space, and selection changes from outside all become
 * picked(row) signals. selectionCommand keeps the view's own mouse and key handling from changing
 * the selection, and showPicked writes the picker's set back with showing_ muting the selection
 * handler meanwhile. The handler is connected in setModel, and each viewport resize recomputes the
 * column width.
 */
#include "platform/media/PhotoGridView.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/media/PhotoGridModel.h"

namespace {
constexpr int kCellGap = 3;
}

PhotoGridView::PhotoGridView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("photoGrid"));
    setAccessibleName(QStringLiteral("Photos"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(kPhotoGridCell, kPhotoGridCell));
    setGridSize(QSize(kPhotoGridCell + kCellGap, kPhotoGridCell + kCellGap));
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    // A click always reports its row; the selection stays as it was because selectionCommand
    // returns NoUpdate.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { Q_EMIT picked(index.row()); });
}

void PhotoGridView::setModel(QAbstractItemModel* model) {
    // The base call gives the view a new selection model, so the connection below has to follow it
    // each time a model is set.
    QListView::setModel(model);
    // Only a screen reader's toggle changes the selection from outside the picker.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Changes made by showPicked are the picker's own and must not come back as picks.
                if (showing_) return;
                // Each row that changed, selected or deselected, is reported as picked(); the
                // picker decides whether that keeps or drops the photo.
                for (const QModelIndex& index : selected.indexes() + deselected.indexes()) Q_EMIT picked(index.row());
            });
}

void PhotoGridView::showPicked(const QList<int>& rows) {
    // Before a model is set there is no selection model and nothing to mark.
    if (!selectionModel()) return;
    showing_ = true;
    QItemSelection selection;
    // One single-cell range per row; a repeated row selects the same cell again.
    for (int row : rows) selection.select(model()->index(row, 0), model()->index(row, 0));
    // ClearAndSelect replaces the whole selection, so an empty list clears every mark.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    showing_ = false;
}

bool PhotoGridView::viewportEvent(QEvent* event) {
    // The cell width is recomputed before the base handles the resize.
    if (event->type() == QEvent::Resize) shareWidthEvenly();
    return QListView::viewportEvent(event);
}

void PhotoGridView::shareWidthEvenly() {
    // The list keeps room for its scroll bar when it lays its items out.
    const bool scrollBarRoom = verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const int width = viewport()->width() - (scrollBarRoom ? verticalScrollBar()->sizeHint().width() : 0);
    const int columns = std::max(1, width / (kPhotoGridCell + kCellGap));
    // (width - 1) / columns keeps the columns' sum under the width; a view narrower than one cell
    // still gets a 93-point cell.
    const int cell = std::max(kPhotoGridCell + kCellGap, (width - 1) / columns);
    if (gridSize().width() != cell) setGridSize(QSize(cell, kPhotoGridCell + kCellGap));
}

// The view's own clicks and key navigation never alter the selection; only showPicked and outside
// selection changes do.
QItemSelectionModel::SelectionFlags PhotoGridView::selectionCommand(const QModelIndex&, const QEvent*) const {
    return QItemSelectionModel::NoUpdate;
}

void PhotoGridView::keyPressEvent(QKeyEvent* event) {
    const bool activates =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // KeypadModifier is masked out so keypad Enter counts; any other modifier, or no current cell,
    // falls through to the list's own handling.
    if (activates && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentIndex().isValid()) {
        // Accepted so the key does not travel on to parent widgets.
        event->accept();
        Q_EMIT picked(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}
