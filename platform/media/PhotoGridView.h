#pragma once

#include <QListView>

class PhotoGridModel;

// The pickers' photo grid ("photoGrid", read as "Photos"): square cells of kPhotoGridCell points
// in a static icon grid that scrolls by the pixel; as many columns as fit share the grid's width
// evenly, at any width of the window. A photo is picked by a tap, by Enter or Space
// on the current cell (the arrow keys move it; the cell's focus frame marks it), and by a screen
// reader's toggle of the cell: the grid's selection stands for the picked photos, so a reader
// hears which are picked. The grid never changes the selection itself; it says picked(row), and
// the picker shows what it keeps with showPicked().
class PhotoGridView : public QListView {
    Q_OBJECT

public:
    explicit PhotoGridView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // Marks rows as the picked photos, without a picked() signal.
    void showPicked(const QList<int>& rows);

Q_SIGNALS:
    // A tap, Enter, Space or a screen reader picked (or unpicked) the photo in row.
    void picked(int row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void shareWidthEvenly();

    bool showing_ = false;
};
