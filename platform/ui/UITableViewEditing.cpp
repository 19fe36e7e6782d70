// The editing side of UITableView: editing mode with its delete controls and reorder handles,
// trailing swipe actions (and the right-click menu offering them), row deletion and the footer.
#include <QAccessible>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVariantAnimation>
#include <algorithm>

#include "platform/ui/RowActionsMenu.h"
#include "platform/ui/TableEditingControls.h"
#include "platform/ui/UITableView.h"

using TableEditingControls::SwipeActionButton;

namespace {
// Pixels of horizontal travel a press must exceed before moveForItemGesture treats it as a swipe.
constexpr qreal kGestureThreshold = 8;
// A swipe across this share of the row's width performs the first action.
constexpr qreal kFullSwipeShare = 0.6;

// Fades a picture of the cell out where the cell was.
void fadeOut(UITableViewCell* cell, QWidget* parent, int milliseconds) {
    // The snapshot is a label holding a grab of the cell, placed at the cell's geometry. This lets
    // reloadData reuse or remove the real cell while the picture fades.
    auto* snapshot = new QLabel(parent);
    snapshot->setPixmap(cell->grab());
    snapshot->setGeometry(cell->geometry());
    // The snapshot lets clicks pass through to the rows beneath it while it fades.
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* opacity = new QGraphicsOpacityEffect(snapshot);
    snapshot->setGraphicsEffect(opacity);
    snapshot->show();
    snapshot->raise();
    // The animation is a child of the snapshot, and the snapshot is deleted when the fade
    // finishes. The animation and the opacity effect go with it.
    auto* animation = new QPropertyAnimation(opacity, "opacity", snapshot);
    animation->setDuration(milliseconds);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    QObject::connect(animation, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
    animation->start();
}
}  // namespace

// The animated flag is ignored. Any row with revealed swipe actions is closed first. Then each
// visible cell gets its editing controls for its index path, and the table lays out.
void UITableView::setEditing(bool editing, bool animated) {
    Q_UNUSED(animated);
    editing_ = editing;
    clearRevealedActions();
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) applyEditingState(it.value(), it.key());
    layoutCells();
}

UITableViewCellEditingStyle UITableView::editingStyleOfRow(const IndexPath& indexPath) const {
    auto* self = const_cast<UITableView*>(this);  // the data source and delegate take the table as it is
    // A row is editable only in editing mode and when the data source agrees. An editable row
    // takes the delegate's style, or the delete style when there is no delegate.
    const bool editable = editing_ && dataSource_ && dataSource_->canEditRowAtIndexPath(self, indexPath);
    return !editable   ? UITableViewCellEditingStyle::none
           : delegate_ ? delegate_->editingStyleForRowAtIndexPath(self, indexPath)
                       : UITableViewCellEditingStyle::deleteStyle;
}

void UITableView::applyEditingState(UITableViewCell* cell, const IndexPath& indexPath) {
    const UITableViewCellEditingStyle style = editingStyleOfRow(indexPath);
    const bool movable = editing_ && dataSource_ && dataSource_->canMoveRowAtIndexPath(this, indexPath);
    // A row indents unless a delegate declines it.
    const bool indents = !delegate_ || delegate_->shouldIndentWhileEditingRowAtIndexPath(this, indexPath);
    // Only the delete style produces a delete control; any other style leaves the row without one.
    cell->setEditing(editing_, style == UITableViewCellEditingStyle::deleteStyle, movable, indents);
    // Each row's controls say which row they act on ("Delete three.pdf"), not just what they do.
    const QAccessibleInterface* row = QAccessible::queryAccessibleInterface(cell);
    // The row's name is read from the cell's accessibility interface. When it is empty, nameFor
    // returns the bare action word.
    const QString rowName = row ? row->text(QAccessible::Name) : QString();
    const auto nameFor = [&rowName](const QString& action) {
        return rowName.isEmpty() ? action : QStringLiteral("%1 %2").arg(action, rowName);
    };
    if (QWidget* handle = cell->reorderControl()) handle->setAccessibleName(nameFor(QStringLiteral("Reorder")));
    QAbstractButton* control = cell->deleteControl();
    if (!control) return;
    control->setAccessibleName(nameFor(QStringLiteral("Delete")));
    // This runs each time editing state is applied to a cell. Dropping the table's earlier
    // connections keeps repeated calls from stacking several click handlers on one control.
    disconnect(control, nullptr, this, nullptr);
    connect(control, &QAbstractButton::clicked, this, [this, cell] {
        // The path is looked up at click time because the reused cell may show a different row by
        // then. A cell that is no longer visible gives an invalid path, and the click is ignored.
        const IndexPath path = indexPathForCell(cell);
        if (!path.isValid()) return;
        // Pressing the delete control opens a one-action confirmation at the row's trailing edge,
        // animated out to its full width.
        revealActions(path, deleteConfirmation(path));
        setRevealOffset(revealWidth(), true);
    });
}

UISwipeActionsConfigurationPtr UITableView::deleteConfirmation(const IndexPath& indexPath) {
    // The QPointer lets the handler skip the commit if the table is destroyed before the action
    // runs.
    QPointer<UITableView> self(this);
    auto confirm = UIContextualAction::contextualActionWithStyle(
        UIContextualAction::Style::destructive, QStringLiteral("Delete"),
        [self, indexPath](UIContextualAction&, UIView*, const UIContextualAction::Completion& completion) {
            if (self && self->dataSource_) {
                // The data source does the deletion. The completion below then closes the revealed
                // row through performAction.
                self->dataSource_->commitEditingStyle(self, UITableViewCellEditingStyle::deleteStyle, indexPath);
            }
            completion(true);
        });
    return UISwipeActionsConfiguration::configurationWithActions({confirm});
}

void UITableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, UITableViewRowAnimation animation) {
    // Only a positive duration fades the cells being deleted.
    const int milliseconds = View::transitionMilliseconds(animation != UITableViewRowAnimation::none);
    int expected = 0;
    // The expected row count starts from the counts the table holds before reloadData. Each
    // in-range path lowers it by one, so a path listed twice counts twice and an out-of-range path
    // doesn't count.
    for (int s = 0; s < numberOfSections(); ++s) expected += numberOfRowsInSection(s);
    for (const IndexPath& path : indexPaths) {
        if (path.row < 0 || path.row >= numberOfRowsInSection(path.section)) continue;
        --expected;
        UITableViewCell* cell = visible_.value(path);
        // Only rows that have a visible cell get a fade.
        if (cell && milliseconds > 0) fadeOut(cell, viewport(), milliseconds);
    }
    reloadData();
    int rows = 0;
    for (int s = 0; s < numberOfSections(); ++s) rows += numberOfRowsInSection(s);
    // Example: 10 rows with 2 valid paths gives an expected count of 8. If the reloaded data
    // source still reports 10 rows, this warns.
    if (rows != expected) {
        qWarning("UITableView: %d rows after deleting, expected %d; the data source must remove them first", rows,
                 expected);
    }
}

void UITableView::setTableFooterView(UIView* view) {
    // Setting the current footer again does nothing.
    if (footerView_ == view) return;
    // The previous footer is destroyed, not handed back to the caller.
    delete footerView_.data();
    footerView_ = view;
    if (view) {
        View::settleFrame(view);
        view->setParent(viewport());
        view->show();
    }
    // layoutEditingViews places the footer at the bottom of contentHeight_, so geometry and the
    // scroll range are recomputed after the footer changes.
    recomputeGeometry();
    updateScrollRange();
    layoutCells();
}

// Returns where a row is drawn, as opposed to its model rect. The revealed row slides left by
// revealOffset_. During a reorder only rows in the source's section move: the dragged row follows
// the pointer at its grab offset, and the rows between it and the target shift by its height to
// open a gap.
QRectF UITableView::displayedRectForRow(const IndexPath& indexPath, const QRectF& rect) const {
    QRectF shown = rect;
    if (indexPath == revealedPath_) shown.translate(-revealOffset_, 0);
    if (!reorderSource_.isValid() || indexPath.section != reorderSource_.section) return shown;
    if (indexPath == reorderSource_) {
        shown.moveTop(reorderPointerY_ - reorderGrabY_);
        return shown;
    }
    const int target = reorderTargetRow();
    const qreal gap = rectForRowAtIndexPath(reorderSource_).height();
    // Example: dragging row 2 to target 5 moves rows 3 to 5 up by one row height. Dragging row 5
    // to target 2 moves rows 2 to 4 down.
    if (reorderSource_.row < indexPath.row && indexPath.row <= target) shown.translate(0, -gap);
    if (target <= indexPath.row && indexPath.row < reorderSource_.row) shown.translate(0, gap);
    return shown;
}

int UITableView::reorderTargetRow() const {
    const Section& section = sections_.at(static_cast<size_t>(reorderSource_.section));
    const qreal height = section.rowHeights.at(static_cast<size_t>(reorderSource_.row));
    // The target is chosen by the middle of the dragged row at its displayed position.
    const qreal middle = reorderPointerY_ - reorderGrabY_ + height / 2;
    const auto& tops = section.rowTops;
    const auto after = std::upper_bound(tops.begin(), tops.end(), middle);
    // upper_bound finds the first row top below the middle, and one less gives the row containing
    // it. Example: with tops {0, 44, 88, 132}, a height of 44 and a displayed top of 70, the
    // middle is 92, upper_bound lands on index 3, and the target is row 2.
    const int row = static_cast<int>(after - tops.begin()) - 1;
    // Clamping keeps a drag above the first row at row 0 and a drag past the end at the last row.
    return std::clamp(row, 0, static_cast<int>(tops.size()) - 1);
}

void UITableView::layoutEditingViews() {
    const int scroll = verticalScrollBar()->value();
    const int width = viewport()->width();
    if (footerView_) {
        const int height = footerView_->height();
        // The footer is placed in viewport coordinates, which is its content position minus the
        // scroll value.
        footerView_->setGeometry(0, qRound(contentHeight_) - height - scroll, width, height);
    }
    if (reorderSource_.isValid()) {
        // The dragged cell is raised so it draws over the rows it passes.
        if (UITableViewCell* dragged = visible_.value(reorderSource_)) dragged->raise();
    }
    if (!revealedPath_.isValid()) return;
    const QRectF row = rectForRowAtIndexPath(revealedPath_);
    const bool inSight = visible_.contains(revealedPath_);
    qreal preferred = 0;
    for (const auto& button : std::as_const(actionButtons_)) preferred += button ? button->preferredWidth() : 0;
    // The buttons share revealOffset_. Below their total preferred width each button is scaled
    // down proportionally, and any surplus beyond it widens only the first button. Example:
    // preferred widths 80 and 70 at offset 75 give 40 and 35; at offset 200 they give 130 and 70.
    const qreal scale = preferred > 0 ? std::min<qreal>(1, revealOffset_ / preferred) : 0;
    const qreal extra = std::max<qreal>(0, revealOffset_ - preferred);
    qreal right = width;
    // The buttons are placed right to left from the viewport's right edge, so action 0 sits
    // outermost.
    for (int i = 0; i < actionButtons_.size(); ++i) {
        SwipeActionButton* button = actionButtons_.at(i);
        if (!button) continue;
        const qreal buttonWidth = button->preferredWidth() * scale + (i == 0 ? extra : 0);
        button->setGeometry(qRound(right - buttonWidth), qRound(row.top() - scroll), qRound(buttonWidth),
                            qRound(row.height()));
        // A button is hidden while its row has no visible cell or while it is narrower than one
        // pixel.
        button->setVisible(inSight && buttonWidth >= 1);
        right -= buttonWidth;
    }
}

QList<QAbstractButton*> UITableView::revealedActionButtons() const {
    QList<QAbstractButton*> buttons;
    for (const auto& button : actionButtons_) {
        // Null entries are skipped.
        if (button) buttons.append(button);
    }
    return buttons;
}

qreal UITableView::revealWidth() const {
    qreal width = 0;
    // The full open width is the sum of the preferred widths. It is the target for a swipe that
    // settles open and for the delete control.
    for (const auto& button : actionButtons_) width += button ? button->preferredWidth() : 0;
    return width;
}

void UITableView::revealActions(const IndexPath& indexPath, UISwipeActionsConfigurationPtr configuration) {
    // Clearing first keeps at most one row revealed. It also resets revealOffset_ to 0, so the new
    // buttons start collapsed until a swipe or setRevealOffset widens them.
    clearRevealedActions();
    revealedPath_ = indexPath;
    revealedConfiguration_ = configuration;
    const auto& actions = configuration->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const UIContextualActionPtr& action = actions.at(i);
        // Each action gets one button, in order, parented to the viewport and positioned by
        // layoutEditingViews. A click on button i runs action i.
        auto* button = new SwipeActionButton(action->title(), action->image(), action->backgroundColor(), viewport());
        connect(button, &QAbstractButton::clicked, this,
                [this, indexPath, configuration, i] { performAction(indexPath, configuration, i); });
        actionButtons_.append(button);
    }
    layoutCells();
}

void UITableView::setRevealOffset(qreal offset, bool animated) {
    // A running reveal animation is stopped first so two animations never drive the offset at
    // once.
    if (revealAnimation_) revealAnimation_->stop();
    const int milliseconds = View::transitionMilliseconds(animated);
    const auto apply = [this](qreal value) {
        revealOffset_ = value;
        // Reaching 0 closes the row completely: its buttons are removed and the revealed path is
        // cleared.
        if (value <= 0) clearRevealedActions();
        layoutCells();
    };
    // Without animation, or when the offset is already at the target, the value is applied at
    // once. Adding 1 to both sides keeps qFuzzyCompare meaningful when either value is 0.
    if (milliseconds <= 0 || qFuzzyCompare(1 + offset, 1 + revealOffset_)) {
        apply(offset);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(milliseconds);
    animation->setStartValue(revealOffset_);
    animation->setEndValue(offset);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Intermediate values only move the buttons. Clearing happens in apply when the animation
    // finishes, so closing keeps the buttons until the end.
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        revealOffset_ = value.toReal();
        layoutCells();
    });
    connect(animation, &QVariantAnimation::finished, this, [apply, offset] { apply(offset); });
    revealAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void UITableView::hideSwipeActions(bool animated) {
    if (!revealedPath_.isValid()) return;
    setRevealOffset(0, animated);
}

void UITableView::clearRevealedActions() {
    if (revealAnimation_) {
        // The old animation is disconnected from the table so none of its handlers change the
        // reveal state after it has been cleared.
        revealAnimation_->disconnect(this);
        revealAnimation_->stop();
    }
    // Buttons go later: this may run inside one of their clicks.
    for (const auto& button : std::as_const(actionButtons_)) {
        if (button) {
            button->hide();
            button->deleteLater();
        }
    }
    actionButtons_.clear();
    // {-1, -1} means no row is revealed.
    revealedPath_ = IndexPath{-1, -1};
    revealedConfiguration_.reset();
    revealOffset_ = 0;
    // Any swipe still in progress ends here.
    swiping_ = false;
}

void UITableView::performAction(const IndexPath& indexPath, const UISwipeActionsConfigurationPtr& configuration,
                                int index) {
    // An index outside the configuration's actions is ignored.
    if (index < 0 || index >= configuration->actions().size()) return;
    const UIContextualActionPtr action = configuration->actions().at(index);
    UIView* source = visible_.value(indexPath);
    // The handler receives the action's button as its source view when that button exists, and
    // otherwise the row's cell.
    if (index < actionButtons_.size() && actionButtons_.at(index)) source = actionButtons_.at(index);
    QPointer<UITableView> self(this);
    // The shared flag makes the completion act only once, even if the handler calls it again.
    // Whatever value it is given, it closes the revealed row with animation.
    auto finished = std::make_shared<bool>(false);
    action->handler()(*action, source, [self, finished](bool) {
        if (*finished) return;
        *finished = true;
        if (self) self->hideSwipeActions(true);
    });
}

bool UITableView::pressForItemGesture(QMouseEvent* event) {
    // The press point is converted to content coordinates.
    const QPointF point = event->position() + contentOffset();
    const IndexPath path = indexPathForRowAtPoint(point);
    if (editing_ && path.isValid()) {
        UITableViewCell* cell = visible_.value(path);
        QWidget* handle = cell ? cell->reorderControl() : nullptr;
        // A press on a visible row's reorder handle starts a drag and records the grab offset.
        // Example: a row top of 88 pressed at content y 100 gives a grab of 12, and the row is
        // then drawn with its top at the pointer y minus 12.
        if (handle && handle->geometry().contains(cell->mapFromParent(event->position().toPoint()))) {
            clearRevealedActions();
            reorderSource_ = path;
            reorderPointerY_ = point.y();
            reorderGrabY_ = point.y() - rectForRowAtIndexPath(path).top();
            layoutCells();
            event->accept();
            return true;
        }
    }
    if (revealedPath_.isValid() && path != revealedPath_) {
        // A press anywhere else only closes the revealed row.
        hideSwipeActions(true);
        event->accept();
        return true;
    }
    // The press is not claimed, so normal selection and scrolling handle it.
    return false;
}

bool UITableView::moveForItemGesture(QMouseEvent* event) {
    if (reorderSource_.isValid()) {
        // During a reorder, each move only updates the pointer position and re-lays out.
        reorderPointerY_ = event->position().y() + contentOffset().y();
        layoutCells();
        event->accept();
        return true;
    }
    // A swipe can only start from a press that hasn't already become a scroll drag.
    if (!pressed_ || dragging_) return false;
    const QPointF delta = event->position() - pressPoint_;
    if (!swiping_) {
        // Swipes are off while editing. The horizontal travel must exceed the threshold and also
        // exceed the vertical travel. Example: a delta of (−12, 5) qualifies, while (−6, 1) and
        // (−12, 15) don't.
        if (editing_ || std::abs(delta.x()) <= kGestureThreshold || std::abs(delta.x()) <= std::abs(delta.y()))
            return false;
        const IndexPath path = indexPathForRowAtPoint(pressPoint_ + contentOffset());
        // On the row that is already revealed, the swipe continues from its current offset. On any
        // other row, only a leftward swipe on an editable row with at least one trailing action
        // opens it.
        if (path != revealedPath_) {
            if (delta.x() > 0 || !path.isValid() || !dataSource_ || !dataSource_->canEditRowAtIndexPath(this, path)) {
                return false;
            }
            UISwipeActionsConfigurationPtr configuration =
                delegate_ ? delegate_->trailingSwipeActionsConfigurationForRowAtIndexPath(this, path) : nullptr;
            if (!configuration || configuration->actions().isEmpty()) return false;
            revealActions(path, configuration);
        }
        swiping_ = true;
        swipeStartOffset_ = revealOffset_;
        // The pressed cell loses its highlight so the swipe isn't shown as a tap.
        if (pressedCell_) setCellHighlighted(pressedCell_, false);
    }
    if (revealAnimation_) revealAnimation_->stop();
    // The offset follows the finger, clamped between 0 and the viewport width. Example: starting
    // at 0 and moving 90 pixels left gives 90; starting at 150 and moving 200 pixels right gives
    // 0.
    revealOffset_ = std::clamp<qreal>(swipeStartOffset_ - delta.x(), 0, viewport()->width());
    layoutCells();
    event->accept();
    return true;
}

bool UITableView::releaseForItemGesture(QMouseEvent* event) {
    if (reorderSource_.isValid()) {
        const IndexPath source = reorderSource_;
        const IndexPath destination{source.section, reorderTargetRow()};
        // The drag state is cleared before the data source is called, so any relayout shows rows
        // at their model positions.
        reorderSource_ = IndexPath{-1, -1};
        if (source != destination && dataSource_) dataSource_->moveRowAtIndexPath(this, source, destination);
        // The table reloads even when the row is dropped back in its own place, which settles the
        // shifted rows.
        reloadData();
        event->accept();
        return true;
    }
    if (!pressed_) return false;
    if (swiping_) {
        pressed_ = false;
        swiping_ = false;
        const UISwipeActionsConfigurationPtr configuration = revealedConfiguration_;
        const IndexPath path = revealedPath_;
        if (configuration && configuration->performsFirstActionWithFullSwipe() &&
            revealOffset_ >= viewport()->width() * kFullSwipeShare) {
            setRevealOffset(viewport()->width(), false);
            performAction(path, configuration, 0);
        } else if (revealOffset_ >= revealWidth() / 2) {
            setRevealOffset(revealWidth(), true);
        } else {
            hideSwipeActions(true);
        }
        event->accept();
        return true;
    }
    if (revealedPath_.isValid() && !dragging_) {
        // A tap on the revealed row closes it instead of selecting it.
        pressed_ = false;
        if (pressedCell_) setCellHighlighted(pressedCell_, false);
        hideSwipeActions(true);
        event->accept();
        return true;
    }
    return false;
}

// Returns what the row's actions menu offers: the delete confirmation while editing, and the
// delegate's trailing actions otherwise. It returns null when there is nothing to offer.
UISwipeActionsConfigurationPtr UITableView::rowActions(const IndexPath& indexPath) const {
    if (!indexPath.isValid() || !dataSource_) return nullptr;
    auto* self = const_cast<UITableView*>(this);  // the data source and delegate take the table as it is
    // While editing, what the row's delete control offers.
    if (editing_) {
        // While editing, only rows with the delete style offer the confirmation.
        return editingStyleOfRow(indexPath) == UITableViewCellEditingStyle::deleteStyle
                   ? self->deleteConfirmation(indexPath)
                   : nullptr;
    }
    if (!delegate_) return nullptr;
    // Outside editing, there must be a delegate and an editable row, and the configuration must
    // hold at least one action.
    if (!dataSource_->canEditRowAtIndexPath(self, indexPath)) return nullptr;
    UISwipeActionsConfigurationPtr configuration =
        delegate_->trailingSwipeActionsConfigurationForRowAtIndexPath(self, indexPath);
    return configuration && !configuration->actions().isEmpty() ? configuration : nullptr;
}

bool UITableView::hasItemActions(const IndexPath& indexPath) const {
    // The base class's actions for the item also count.
    return rowActions(indexPath) != nullptr || ItemScrollArea::hasItemActions(indexPath);
}

void UITableView::showItemActions(const IndexPath& indexPath) {
    openRowActions(indexPath, menuAnchorOfItem(indexPath));
}

bool UITableView::canMoveItem(const IndexPath& indexPath) const {
    auto* self = const_cast<UITableView*>(this);
    return editing_ && dataSource_ && indexPath.isValid() && dataSource_->canMoveRowAtIndexPath(self, indexPath);
}

// The data source is called without a check here, so callers go through canMoveItem, which
// requires one.
void UITableView::moveItem(const IndexPath& from, const IndexPath& to) {
    clearRevealedActions();
    dataSource_->moveRowAtIndexPath(this, from, to);
    reloadData();
}

void UITableView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key is a key press (ItemScrollArea::keyPressEvent).
    if (event->reason() == QContextMenuEvent::Keyboard) return event->ignore();
    // The global position is mapped into the viewport and then into content coordinates to find
    // the row.
    const IndexPath path =
        indexPathForRowAtPoint(QPointF(viewport()->mapFromGlobal(event->globalPos())) + contentOffset());
    if (!hasItemActions(path)) return event->ignore();
    openRowActions(path, window()->mapFromGlobal(event->globalPos()));
    event->accept();
}

void UITableView::openRowActions(const IndexPath& indexPath, const QPoint& anchor) {
    const UISwipeActionsConfigurationPtr configuration = rowActions(indexPath);
    // Move items come first in the menu and contextual actions follow. Example: with 2 moves and 3
    // actions, menu index 3 runs action 1.
    const QList<ItemMove> moves = itemMoves(indexPath);
    if (!configuration && moves.isEmpty()) return;
    QList<RowActionsMenu::Item> items;
    for (const ItemMove& move : moves) items.append({move.title, {}});
    const QList<UIContextualActionPtr> actions =
        configuration ? configuration->actions() : QList<UIContextualActionPtr>{};
    for (const UIContextualActionPtr& action : actions) {
        const UIImage image = action->image();
        const QIcon icon = image.isNull()
                               ? QIcon()
                               : QIcon(image.pixmap(QSizeF(16, 16), action->backgroundColor(), devicePixelRatioF()));
        // The destructive flag goes to the menu along with the title and icon.
        items.append({action->title(), icon, action->style() == UIContextualAction::Style::destructive});
    }
    QPointer<UITableView> self(this);
    RowActionsMenu::open(this, anchor, items, [self, indexPath, configuration, moves](int index) {
        if (!self) return;
        if (index < moves.size()) {
            self->moveItemInDirection(indexPath, moves.at(index).arrowKey);
        } else {
            self->performAction(indexPath, configuration, static_cast<int>(index - moves.size()));
        }
    });
}
