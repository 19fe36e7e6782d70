/*
 * Applies the table's editing decisions to a cell. It creates the delete and reorder controls when
 * they should show, deletes them when they shouldn't, and then re-lays out the cell. It also
 * resolves the separator inset, where a value set on the cell wins over the table's value.
 */
#include "platform/ui/TableEditingControls.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

void UITableViewCell::setEditing(bool editing, bool showsDeleteControl, bool showsReorderControl, bool indents) {
    editing_ = editing;
    indentsWhileEditing_ = indents;
    const bool deleteShown = editing && showsDeleteControl;
    const bool reorderShown = editing && showsReorderControl;
    if (deleteShown && !deleteControl_) {
        deleteControl_ = new TableEditingControls::DeleteControl(this);
        deleteControl_->show();
    } else if (!deleteShown && deleteControl_) {
        // Deleting through the QPointer nulls deleteControl_, so layoutSubviews no longer reserves
        // the leading width.
        delete deleteControl_.data();
    }
    if (reorderShown && !reorderControl_) {
        reorderControl_ = new TableEditingControls::ReorderControl(this);
        reorderControl_->show();
    } else if (!reorderShown && reorderControl_) {
        delete reorderControl_.data();
    }
    layoutSubviews();
}

QMarginsF UITableViewCell::separatorInset() const {
    if (separatorInset_) return *separatorInset_;
    // With no explicit inset, the left side comes from the table, or is 16 when the cell has no
    // table; the other sides are 0.
    return QMarginsF(table_ ? table_->separatorInsetLeft() : 16, 0, 0, 0);
}

void UITableViewCell::setSeparatorInset(const QMarginsF& inset) {
    separatorInset_ = inset;
    update();
}
