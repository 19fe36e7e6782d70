/*
 * Lays out and paints one table row. The row holds a content view with a text label, a detail
 * label and a picture, each made on first request. It may also hold delete and reorder controls
 * set by editing, a trailing accessory glyph, a selection fill and a bottom separator line. Each
 * getter that creates a subview reruns layoutSubviews, as do resizes, accessory changes and
 * editing changes, so geometry tracks whichever subviews exist. The state setters call update(),
 * and paintEvent reads that state together with the owning table's separator style.
 */
#include "platform/ui/UITableViewCell.h"

#include <QAccessible>
#include <QPainter>

#include "platform/ui/Appearance.h"
#include "platform/ui/TableEditingControls.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

namespace {
// Padding in pixels before the picture and at both ends of the text area inside contentView.
constexpr int kMargin = 16;
// Width kept free at the trailing edge for the accessory glyph, but only when an accessory is set.
// layoutSubviews narrows contentView by this width and paintEvent draws the glyph inside it.
constexpr int kAccessoryWidth = 32;
// Side of the square picture, which is centred vertically in the row.
constexpr int kImageSide = 28;
}  // namespace

UITableViewCell::UITableViewCell(const QString& reuseIdentifier, Style style, QWidget* parent)
    : QWidget(parent), reuseIdentifier_(reuseIdentifier), style_(style), contentView_(new QWidget(this)) {
    // With an empty reuse identifier the widget still gets a fixed object name.
    setObjectName(reuseIdentifier.isEmpty() ? QStringLiteral("UITableViewCell") : reuseIdentifier);
    contentView_->setObjectName(QStringLiteral("contentView"));
}

UILabel* UITableViewCell::textLabel() {
    if (!textLabel_) {
        // The labels and picture are children of contentView_, so they shift with it when the
        // editing controls indent the content.
        textLabel_ = new UILabel(contentView_);
        textLabel_->setObjectName(QStringLiteral("textLabel"));
        textLabel_->setFont(Appearance::bodyFont());
        textLabel_->show();
        // Lays out at once, so a label created after the cell already has its size gets geometry
        // without waiting for the next resize.
        layoutSubviews();
    }
    return textLabel_;
}

UILabel* UITableViewCell::detailTextLabel() {
    if (!detailLabel_) {
        detailLabel_ = new UILabel(contentView_);
        detailLabel_->setObjectName(QStringLiteral("detailTextLabel"));
        // In the subtitle style the detail label sits under the text in a 13-point caption font.
        // The other styles put it beside the text at 17 points.
        detailLabel_->setFont(Appearance::captionFont(style_ == Style::subtitle ? 13 : 17));
        detailLabel_->setTextColor(UIColor::secondaryLabelColor());
        detailLabel_->show();
        layoutSubviews();
    }
    return detailLabel_;
}

UIImageView* UITableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = new UIImageView(contentView_);
        imageView_->setObjectName(QStringLiteral("imageView"));
        imageView_->show();
        layoutSubviews();
    }
    return imageView_;
}

void UITableViewCell::setSelectionStyle(SelectionStyle style) {
    selectionStyle_ = style;
    update();
}

void UITableViewCell::setAccessoryType(AccessoryType type) {
    accessory_ = type;
    layoutSubviews();
    update();
}

// The second argument (animated) is ignored. The early return means no repaint and no
// accessibility event fire unless the value changes.
void UITableViewCell::setSelected(bool selected, bool) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
    QAccessible::State changed;
    // Only the selected flag is reported as changed; assistive technology reads the new value from
    // the widget.
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void UITableViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

void UITableViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void UITableViewCell::layoutSubviews() {
    // When no accessory is set, no space is reserved for it.
    const int accessory = accessory_ == AccessoryType::none ? 0 : kAccessoryWidth;
    const int leading = deleteControl_ ? TableEditingControls::kDeleteControlWidth : 0;
    const int trailing = reorderControl_ ? TableEditingControls::kReorderControlWidth : 0;
    if (deleteControl_) deleteControl_->setGeometry(0, 0, leading, height());
    if (reorderControl_) reorderControl_->setGeometry(width() - trailing, 0, trailing, height());
    // A row that doesn't indent keeps its content at x 0, and the delete control then lies over
    // the leading part of it.
    const int indent = indentsWhileEditing_ ? leading : 0;
    // Example: a 400-pixel-wide cell with an accessory and no editing controls gets a contentView
    // of x 0 and width 368.
    contentView_->setGeometry(indent, 0, width() - accessory - indent - trailing, height());
    int x = kMargin;
    // The picture only takes up room when it holds a non-null image. An empty image view leaves
    // the text starting at kMargin.
    if (imageView_ && !imageView_->image().isNull()) {
        imageView_->setGeometry(x, (height() - kImageSide) / 2, kImageSide, kImageSide);
        // Adds a 12-pixel gap after the picture, so the text starts at 16 + 28 + 12 = 56.
        x += kImageSide + 12;
    }
    // Example: with a 368-pixel contentView and a picture shown, textWidth is 368 − 56 − 16 = 296.
    const int textWidth = contentView_->width() - x - kMargin;
    if (style_ == Style::subtitle && detailLabel_) {
        // The subtitle lines stack around the middle of the row. For a height of 44, the text
        // occupies y 0 to 22 and the detail occupies y 23 to 41.
        if (textLabel_) textLabel_->setGeometry(x, height() / 2 - 22, textWidth, 22);
        detailLabel_->setGeometry(x, height() / 2 + 1, textWidth, 18);
    } else {
        // In the other styles both labels span the full height over the same area. The detail is
        // right-aligned so it reads at the trailing end while the text stays at the leading end.
        if (textLabel_) textLabel_->setGeometry(x, 0, textWidth, height());
        if (detailLabel_) {
            detailLabel_->setGeometry(x, 0, textWidth, height());
            detailLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

void UITableViewCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A selection style of none suppresses the fill even while the cell is selected or
    // highlighted.
    if ((selected_ || highlighted_) && selectionStyle_ != SelectionStyle::none) {
        painter.fillRect(rect(), QColor(209, 209, 214));
    }
    // The separator is drawn only while the cell belongs to a table using single-line separators.
    // It is a half-pixel strip along the bottom edge, running from the left inset to the width
    // minus the right inset.
    if (table_ && table_->separatorStyle() == UITableView::SeparatorStyle::singleLine) {
        const QMarginsF inset = separatorInset();
        painter.fillRect(QRectF(inset.left(), height() - 0.5, width() - inset.left() - inset.right(), 0.5),
                         UIColor::separatorColor());
    }
    if (accessory_ == AccessoryType::none) return;
    // The 16×16 glyph box starts 4 pixels into the reserved accessory strip and is centred
    // vertically.
    const QRectF box(width() - kAccessoryWidth + 4, (height() - 16) / 2.0, 16, 16);
    // A checkmark uses the palette's highlight colour; the disclosure chevron uses a fixed grey.
    QPen pen(accessory_ == AccessoryType::checkmark ? palette().color(QPalette::Highlight) : QColor(196, 196, 199),
             2.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // The disclosure indicator is a right-pointing chevron. The else branch can only be reached
    // for the checkmark, because none returned earlier.
    if (accessory_ == AccessoryType::disclosureIndicator) {
        painter.drawPolyline(QPolygonF{
            {box.left() + 5, box.top() + 2}, {box.left() + 11, box.center().y()}, {box.left() + 5, box.bottom() - 2}});
    } else {
        painter.drawPolyline(QPolygonF{
            {box.left() + 1, box.center().y()}, {box.left() + 6, box.bottom() - 2}, {box.right() - 1, box.top() + 2}});
    }
}
