#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class UICollectionView;

// A view a collection view shows and reuses: a cell or a supplementary view (a section header).
// It is made once and handed out again for other items as the grid scrolls; prepareForReuse()
// runs before that. A view built from a scene (.ui) sets the scene up in its constructor.
class UICollectionReusableView : public QWidget {
    Q_OBJECT

public:
    explicit UICollectionReusableView(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QString reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the view is handed out again for another item or section.
    virtual void prepareForReuse() {}

private:
    friend class UICollectionView;
    QString reuseIdentifier_;
};

// One item of a collection view. Its content goes into contentView(), which fills the cell.
// Presses pass through the cell to the collection view, except where a control inside takes them.
// Assistive technology reads it as a button named by its accessibleName, else by the text of its
// first label (the others describe it).
class UICollectionViewCell : public UICollectionReusableView {
    Q_OBJECT

public:
    explicit UICollectionViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QWidget* contentView() const { return contentView_; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // The collection view showing the cell, while shown.
    UICollectionView* collectionView() const { return collectionView_; }

    // What Enter, Space and a screen reader's press do on the cell: click this control of the
    // cell instead of tapping the item; null for a tap.
    QAbstractButton* activationControl() const { return activationControl_; }
    void setActivationControl(QAbstractButton* control) { activationControl_ = control; }
    // What Delete on the cell, the removal entry of its menu and a screen reader's action of that
    // name do: click this control of the cell (a card's remove button, then no Tab stop of its
    // own); null when the cell cannot be removed so.
    QAbstractButton* removalControl() const { return removalControl_; }
    void setRemovalControl(QAbstractButton* control);
    // Whether the cell is on or off (a page marked for deletion), as assistive technology hears
    // it; none for a cell that is neither.
    std::optional<bool> checkedState() const { return checked_; }
    void setCheckedState(std::optional<bool> checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class UICollectionView;
    QWidget* contentView_;
    bool highlighted_ = false;
    UICollectionView* collectionView_ = nullptr;
    QPointer<QAbstractButton> activationControl_;
    QPointer<QAbstractButton> removalControl_;
    std::optional<bool> checked_;
};
