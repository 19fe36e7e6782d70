#pragma once

#include <QAbstractButton>
#include <QMarginsF>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class UILabel;
class UIImageView;
class UITableView;

// One row of a table. A cell is made once per visible row and reused for other rows as the
// table scrolls (prepareForReuse() then runs). Its content goes into contentView(); the default
// labels and picture are made on first use. A cell built from a scene (.ui) sets the scene up
// on contentView() in its constructor and keeps its outlets. Assistive technology reads it as a
// list item named by its accessibleName, else by the text of its first label (the others
// describe it).
class UITableViewCell : public QWidget {
    Q_OBJECT

public:
    enum class Style { defaultStyle, subtitle, value1 };
    enum class SelectionStyle { none, defaultStyle };
    enum class AccessoryType { none, disclosureIndicator, checkmark };

    explicit UITableViewCell(const QString& reuseIdentifier = {}, Style style = Style::defaultStyle,
                             QWidget* parent = nullptr);

    QString reuseIdentifier() const { return reuseIdentifier_; }
    QWidget* contentView() const { return contentView_; }
    UILabel* textLabel();
    UILabel* detailTextLabel();
    UIImageView* imageView();

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    AccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(AccessoryType type);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Called before the cell is handed out again for another row.
    virtual void prepareForReuse() {}
    // The table showing the cell, while shown.
    UITableView* tableView() const { return table_; }

    // Editing, as the table sets it: the delete control at the leading edge (content moved
    // right when the row indents), the reorder handle at the trailing edge. Null when not shown.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool showsDeleteControl, bool showsReorderControl, bool indents);
    QAbstractButton* deleteControl() const { return deleteControl_; }
    QWidget* reorderControl() const { return reorderControl_; }

    // Where the separator line below the row starts and ends (left and right are used); the
    // table's inset when never set.
    QMarginsF separatorInset() const;
    void setSeparatorInset(const QMarginsF& inset);

protected:
    // Places contentView() and the default subviews; runs at every resize.
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class UITableView;

    QString reuseIdentifier_;
    Style style_;
    QWidget* contentView_;
    UILabel* textLabel_ = nullptr;
    UILabel* detailLabel_ = nullptr;
    UIImageView* imageView_ = nullptr;
    SelectionStyle selectionStyle_ = SelectionStyle::defaultStyle;
    AccessoryType accessory_ = AccessoryType::none;
    bool selected_ = false;
    bool highlighted_ = false;
    UITableView* table_ = nullptr;
    bool editing_ = false;
    bool indentsWhileEditing_ = true;
    QPointer<QAbstractButton> deleteControl_;
    QPointer<QWidget> reorderControl_;
    std::optional<QMarginsF> separatorInset_;
};
