/*
 * Builds a modal overlay that dims what lies beneath it and draws its content as cards: a centred
 * alert, a bottom action sheet, or a popover filling the view. The constructor makes the card with
 * a hidden header for title, message and text fields. setRows() rebuilds the buttons, putting a
 * cancel row in its place, or into a card of its own on an action sheet. placeCards() recomputes
 * the geometry after every change and resize. Taps and keys are only reported through signals.
 */
#include "platform/ui/AlertSheetView.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/AccessibleFactory.h"

namespace {

constexpr int kAlertWidth = 270;
constexpr int kSheetMaxWidth = 420;
constexpr int kSheetMargin = 8;
constexpr int kSheetBottomInset = 20;  // the home-indicator strip of a phone
// The backdrop is black at 40 percent: qRound(255 * 0.4) gives an alpha of 102.
constexpr double kDimAlpha = 0.4;

// One style sheet is set on the whole view. It matches the object names given in the constructor
// and the alertStyle property that each button carries.
const char* const kCardStyle =
    "QFrame#alertCard, QFrame#alertCancelCard { background: rgb(246, 246, 248); border-radius: 14px; }"
    "QFrame#alertSeparator { background: rgb(200, 199, 204); border: none; }"
    "QLabel#alertTitle { color: black; font-size: 17px; font-weight: 600; }"
    "QLabel#alertMessage { color: black; font-size: 13px; }"
    "QLabel#sheetTitle { color: rgb(142, 142, 147); font-size: 13px; font-weight: 600; }"
    "QLabel#sheetMessage { color: rgb(142, 142, 147); font-size: 13px; }"
    "QLineEdit { background: white; color: black; border: 1px solid rgb(199, 199, 204); border-radius: 7px;"
    " padding: 5px 7px; font-size: 14px; }"
    "QPushButton { border: none; background: transparent; color: rgb(0, 122, 255); font-size: 17px; }"
    "QPushButton:pressed { background: rgba(0, 0, 0, 22); }"
    "QPushButton:disabled { color: rgba(60, 60, 67, 80); }"
    "QPushButton[alertStyle=\"destructive\"] { color: rgb(255, 59, 48); }"
    "QPushButton[alertStyle=\"cancel\"] { font-weight: 600; }";

// These values are matched by the alertStyle selectors in kCardStyle; a default row gets no extra
// rule.
const char* styleName(UIAlertActionStyle style) {
    switch (style) {
    case UIAlertActionStyle::cancel: return "cancel";
    case UIAlertActionStyle::destructive: return "destructive";
    default: return "default";
    }
}

// Only the thickness is fixed; the layout stretches the line's length.
QFrame* separator(QWidget* parent, bool vertical) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("alertSeparator"));
    if (vertical) {
        line->setFixedWidth(1);
    } else {
        line->setFixedHeight(1);
    }
    return line;
}

// Prefers the height for the given width, so wrapped labels make the card taller. It falls back to
// sizeHint when the widget has no such height or gives zero or less.
int heightFor(QWidget* widget, int width) {
    const int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return h > 0 ? h : widget->sizeHint().height();
}

// Presents the whole view as an alert message, or as a dialog for the other layouts, named by its
// title and described by its message. The role is fixed when the interface is made.
class AlertSheetAccessible : public QAccessibleWidget {
public:
    explicit AlertSheetAccessible(AlertSheetView* view)
        : QAccessibleWidget(
              view, view->layout() == AlertSheetLayout::alert ? QAccessible::AlertMessage : QAccessible::Dialog) {}

    QString text(QAccessible::Text t) const override {
        const auto* view = static_cast<const AlertSheetView*>(widget());
        if (t == QAccessible::Name) return view->title();
        if (t == QAccessible::Description) return view->message();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

AlertSheetView::AlertSheetView(AlertSheetLayout layout, QWidget* parent) : QWidget(parent), layout_(layout) {
    installAccessibleInterface<AlertSheetView, AlertSheetAccessible>();
    setObjectName(QStringLiteral("alertSheet"));
    setStyleSheet(QString::fromLatin1(kCardStyle));
    card_ = new QFrame(this);
    card_->setObjectName(QStringLiteral("alertCard"));
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    auto* header = new QWidget(card_);
    header->setObjectName(QStringLiteral("alertHeader"));
    auto* headerLayout = new QVBoxLayout(header);
    const bool alert = layout_ == AlertSheetLayout::alert;
    // An alert gets 19 and 18 pixels above and below its text; the other layouts get 14 on both
    // sides.
    headerLayout->setContentsMargins(16, alert ? 19 : 14, 16, alert ? 18 : 14);
    headerLayout->setSpacing(3);
    titleLabel_ = new QLabel(header);
    messageLabel_ = new QLabel(header);
    titleLabel_->setObjectName(alert ? QStringLiteral("alertTitle") : QStringLiteral("sheetTitle"));
    messageLabel_->setObjectName(alert ? QStringLiteral("alertMessage") : QStringLiteral("sheetMessage"));
    // Plain text keeps markup in a title from being interpreted. Both labels start hidden, and
    // setHeader() shows only the ones that aren't empty.
    for (QLabel* label : {titleLabel_, messageLabel_}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        label->hide();
        headerLayout->addWidget(label);
    }
    fieldsLayout_ = new QVBoxLayout;
    fieldsLayout_->setContentsMargins(0, 0, 0, 0);
    fieldsLayout_->setSpacing(8);
    headerLayout->addLayout(fieldsLayout_);
    // Stays hidden until there is a title, message or field, so a card with only buttons has no
    // empty band at the top.
    header->hide();
    cardLayout->addWidget(header);
}

void AlertSheetView::setHeader(const QString& title, const QString& message) {
    titleLabel_->setText(title);
    titleLabel_->setAccessibleName(title);
    titleLabel_->setVisible(!title.isEmpty());
    messageLabel_->setText(message);
    messageLabel_->setAccessibleName(message);
    messageLabel_->setVisible(!message.isEmpty());
    // The header is kept as long as a field is present, even when the title and message are empty.
    titleLabel_->parentWidget()->setVisible(!title.isEmpty() || !message.isEmpty() || fieldsLayout_->count() > 0);
    placeCards();
}

QString AlertSheetView::title() const {
    return titleLabel_->text();
}

QString AlertSheetView::message() const {
    return messageLabel_->text();
}

void AlertSheetView::addTextField(QLineEdit* field) {
    // The first field gets a 10-pixel gap above it, separating it from the message.
    if (fieldsLayout_->count() == 0) fieldsLayout_->setContentsMargins(0, 10, 0, 0);
    fieldsLayout_->addWidget(field);
    titleLabel_->parentWidget()->show();
    placeCards();
}

void AlertSheetView::setRows(const QList<Row>& rows) {
    rows_ = rows;
    rebuildButtons();
}

void AlertSheetView::setRowEnabled(int index, bool enabled) {
    if (index < 0 || index >= rows_.size()) return;
    rows_[index].enabled = enabled;
    // A row may have no button, as with the cancel row of a popover. Its state is still kept in
    // rows_ for the next rebuild.
    if (QPushButton* button = buttonForRow(index)) button->setEnabled(enabled);
}

QPushButton* AlertSheetView::buttonForRow(int index) const {
    // data() is null for a row without a button or one already deleted.
    return index >= 0 && index < buttons_.size() ? buttons_[index].data() : nullptr;
}

// The object name and rowTapped carry the row's index in rows_, not its place on screen, so moving
// the cancel row doesn't change what is reported.
QPushButton* AlertSheetView::makeButton(const Row& row, int index, QWidget* parent) {
    auto* button = new QPushButton(row.title, parent);
    button->setObjectName(QStringLiteral("alertAction%1").arg(index));
    button->setAccessibleName(row.title);
    button->setProperty("alertStyle", QString::fromLatin1(styleName(row.style)));
    button->setFocusPolicy(Qt::TabFocus);
    button->setEnabled(row.enabled);
    button->setMinimumHeight(layout_ == AlertSheetLayout::alert ? 44 : 57);
    if (layout_ != AlertSheetLayout::alert) {
        QFont font = button->font();
        font.setPixelSize(20);
        button->setFont(font);
    }
    connect(button, &QPushButton::clicked, this, [this, index] { Q_EMIT rowTapped(index); });
    return button;
}

void AlertSheetView::rebuildButtons() {
    // Deleting the old area and cancel card also deletes their buttons. buttons_ is remade with
    // one null entry per row.
    delete buttonArea_;
    delete cancelCard_;
    cancelCard_ = nullptr;
    buttons_ = QList<QPointer<QPushButton>>(rows_.size());

    // Cancel goes last (first, on the left, of two side by side), or into its own card.
    QList<int> order;
    // Only the first cancel row is treated as cancel; any later one stays in order like an
    // ordinary row.
    int cancelRow = -1;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].style == UIAlertActionStyle::cancel && cancelRow < 0) {
            cancelRow = i;
        } else {
            order.append(i);
        }
    }
    // Example: an alert with rows Cancel and OK gives order [0, 1], side by side with Cancel on
    // the left. Rows Cancel, A, B give [1, 2, 0], stacked with Cancel at the bottom.
    const bool sideBySide = layout_ == AlertSheetLayout::alert && rows_.size() == 2;
    // On an action sheet the cancel row moves to its own card below; in a popover it gets no
    // button.
    const bool cancelApart = layout_ != AlertSheetLayout::alert;
    if (cancelRow >= 0 && !cancelApart) {
        if (sideBySide) {
            order.prepend(cancelRow);
        } else {
            order.append(cancelRow);
        }
    }

    buttonArea_ = new QWidget(card_);
    buttonArea_->setObjectName(QStringLiteral("alertButtons"));
    auto* areaLayout = new QVBoxLayout(buttonArea_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    // isVisibleTo(card_) reads the header's own shown state even before the view is on screen.
    // With a header above, the first stacked button gets a separator.
    const bool hasHeader = titleLabel_->parentWidget()->isVisibleTo(card_);
    if (sideBySide) {
        areaLayout->addWidget(separator(buttonArea_, false));
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        for (int k = 0; k < order.size(); ++k) {
            if (k > 0) row->addWidget(separator(buttonArea_, true));
            // Equal stretch factors make the two buttons share the width evenly.
            row->addWidget(buttons_[order[k]] = makeButton(rows_[order[k]], order[k], buttonArea_), 1);
        }
        areaLayout->addLayout(row);
    } else {
        for (int k = 0; k < order.size(); ++k) {
            if (k > 0 || hasHeader) areaLayout->addWidget(separator(buttonArea_, false));
            areaLayout->addWidget(buttons_[order[k]] = makeButton(rows_[order[k]], order[k], buttonArea_));
        }
    }
    // Appended after the header, so the buttons sit below it in the card.
    static_cast<QVBoxLayout*>(card_->layout())->addWidget(buttonArea_);

    if (cancelRow >= 0 && layout_ == AlertSheetLayout::actionSheet) {
        cancelCard_ = new QFrame(this);
        cancelCard_->setObjectName(QStringLiteral("alertCancelCard"));
        auto* cancelLayout = new QVBoxLayout(cancelCard_);
        cancelLayout->setContentsMargins(0, 0, 0, 0);
        cancelLayout->addWidget(buttons_[cancelRow] = makeButton(rows_[cancelRow], cancelRow, cancelCard_));
        // Created as a child after the view may already be showing, so it has to be shown
        // explicitly.
        cancelCard_->show();
    }
    buttonArea_->show();
    placeCards();
}

int AlertSheetView::cardWidth() const {
    switch (layout_) {
    // Example: an alert card is at most 270 wide but shrinks to keep 8 pixels on each side, so a
    // 250-wide view gives 234.
    case AlertSheetLayout::alert: return std::min(kAlertWidth, width() - 2 * kSheetMargin);
    case AlertSheetLayout::actionSheet: return std::min(kSheetMaxWidth, width() - 2 * kSheetMargin);
    default: return width();
    }
}

// Sized for a view not yet laid out: 270 wide for an alert and 300 otherwise, with the card's
// height at that width.
QSize AlertSheetView::cardSizeHint() const {
    const int width = layout_ == AlertSheetLayout::alert ? kAlertWidth : 300;
    return {width, heightFor(card_, width)};
}

void AlertSheetView::placeCards() {
    const int w = cardWidth();
    const int left = (width() - w) / 2;
    const int cardHeight = heightFor(card_, w);
    switch (layout_) {
    case AlertSheetLayout::alert:
        // Centred vertically but raised by 20 pixels, and never closer than 8 to the top. A
        // 600-high view with a 200-high card gives y = 180.
        card_->setGeometry(left, std::max(kSheetMargin, (height() - cardHeight) / 2 - 20), w, cardHeight);
        break;
    case AlertSheetLayout::actionSheet: {
        // The bottom inset is 20 pixels or a twentieth of the height, whichever is smaller. A
        // 300-high view gives 15, so the cards end at 300 - 15 - 8 = 277.
        int bottom = height() - std::min(kSheetBottomInset, height() / 20) - kSheetMargin;
        if (cancelCard_) {
            const int cancelHeight = cancelCard_->sizeHint().height();
            cancelCard_->setGeometry(left, bottom - cancelHeight, w, cancelHeight);
            bottom -= cancelHeight + kSheetMargin;
        }
        // A card taller than the space left starts 8 pixels from the top and is shrunk to end at
        // bottom.
        const int top = std::max(kSheetMargin, bottom - cardHeight);
        card_->setGeometry(left, top, w, bottom - top);
        break;
    }
    case AlertSheetLayout::popover: card_->setGeometry(rect()); break;
    }
}

void AlertSheetView::paintEvent(QPaintEvent*) {
    if (layout_ == AlertSheetLayout::popover) return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * kDimAlpha)));
}

void AlertSheetView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
}

void AlertSheetView::mousePressEvent(QMouseEvent* event) {
    // Every press is consumed so nothing beneath the overlay receives it. Only a press outside
    // both cards reports a backdrop tap.
    event->accept();
    const QPoint at = event->position().toPoint();
    const bool onCard = card_->geometry().contains(at) || (cancelCard_ && cancelCard_->geometry().contains(at));
    if (!onCard) Q_EMIT backdropTapped();
}

void AlertSheetView::keyPressEvent(QKeyEvent* event) {
    // Any other key goes to QWidget's default handling.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QWidget::keyPressEvent(event);
    event->accept();
    int focusedRow = -1;
    // Null entries are skipped. If no button has focus, for example when a text field has it,
    // returnPressed carries -1.
    for (int i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i] && buttons_[i]->hasFocus()) focusedRow = i;
    }
    Q_EMIT returnPressed(focusedRow);
}
