/*
 * Implements a button whose pictures, titles and title colours are kept per state in hashes keyed
 * by the state's integer value. currentState() picks one state, and the current lookups fall back
 * to the normal entry. Setters store their value and schedule a repaint; those that change the
 * content size also call updateGeometry(). sizeHint() and paintEvent() lay out the same row of
 * picture, gap and title. The clicked signal runs every added action in order.
 */
#include "platform/ui/UIButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr qreal kImageTitleSpacing = 6;
constexpr qreal kDefaultImageSide = 24;
}  // namespace

UIButton::UIButton(QWidget* parent, ButtonType type) : QAbstractButton(parent), type_(type) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Actions hang on QAbstractButton's clicked signal, so click() from code runs them too.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Copy: an action may add further actions.
        const auto actions = actions_;
        for (const auto& action : actions) action();
    });
}

void UIButton::setImage(const UIImage& image, State state) {
    images_.insert(static_cast<int>(state), image);
    updateGeometry();
    update();
}

UIImage UIButton::image(State state) const {
    return images_.value(static_cast<int>(state));
}

void UIButton::setTitle(const QString& title, State state) {
    titles_.insert(static_cast<int>(state), title);
    // Only the normal title becomes the QAbstractButton text and, when none was set, the
    // accessible name; titles for other states show only through currentTitle().
    if (state == State::normal) {
        setText(title);
        if (accessibleName().isEmpty()) setAccessibleName(title);
    }
    updateGeometry();
    update();
}

QString UIButton::title(State state) const {
    return titles_.value(static_cast<int>(state));
}

void UIButton::setTitleColor(const QColor& color, State state) {
    titleColors_.insert(static_cast<int>(state), color);
    update();
}

QColor UIButton::titleColor(State state) const {
    return titleColors_.value(static_cast<int>(state));
}

void UIButton::setTitleFont(const QFont& font) {
    setFont(font);
    updateGeometry();
}

// The order matters: a disabled button reports disabled even while pressed or selected, and a
// pressed selected button reports highlighted.
UIButton::State UIButton::currentState() const {
    if (!isEnabled()) return State::disabled;
    if (isDown()) return State::highlighted;
    if (selected_) return State::selected;
    return State::normal;
}

UIImage UIButton::currentImage() const {
    const UIImage image = images_.value(static_cast<int>(currentState()));
    // A null picture for the current state falls back to the normal one, so a state cannot hide
    // the normal picture.
    return image.isNull() ? images_.value(static_cast<int>(State::normal)) : image;
}

QString UIButton::currentTitle() const {
    const int state = static_cast<int>(currentState());
    // contains() rather than isEmpty(): a title set to an empty string for a state does hide the
    // normal title in that state.
    return titles_.contains(state) ? titles_.value(state) : titles_.value(static_cast<int>(State::normal));
}

QColor UIButton::currentTitleColor() const {
    QColor color = titleColors_.value(static_cast<int>(currentState()));
    // Fallback chain: the current state's colour, then the normal colour, then the tint for a
    // system button or the palette's button text otherwise.
    if (!color.isValid()) color = titleColors_.value(static_cast<int>(State::normal));
    if (!color.isValid()) color = type_ == ButtonType::system ? tintColor() : palette().color(QPalette::ButtonText);
    // Disabled sets alpha to 0.35 outright, even over a colour given for the disabled state;
    // pressed multiplies it, so an opaque tint drops to 0.4.
    if (type_ == ButtonType::system && currentState() == State::disabled) color.setAlphaF(0.35);
    if (type_ == ButtonType::system && isDown()) color.setAlphaF(color.alphaF() * 0.4);
    return color;
}

QColor UIButton::tintColor() const {
    return tint_.isValid() ? tint_ : palette().color(QPalette::Highlight);
}

void UIButton::setTintColor(const QColor& color) {
    tint_ = color;
    update();
}

void UIButton::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void UIButton::setContentHorizontalAlignment(HorizontalAlignment alignment) {
    horizontal_ = alignment;
    update();
}

void UIButton::setContentVerticalAlignment(VerticalAlignment alignment) {
    vertical_ = alignment;
    update();
}

void UIButton::setImageEdgeInsets(const QMarginsF& insets) {
    imageInsets_ = insets;
    update();
}

void UIButton::addTarget(std::function<void()> action) {
    if (action) actions_.push_back(std::move(action));
}

// The picture's size (24x24 when it reports none) plus, with a title, the gap and the text width,
// with the taller of the two as height; then 16x8 padding and at least 44x32. E.g. a 24x24 picture
// and 50x16 text give 80x24, padded to 96x32.
QSize UIButton::sizeHint() const {
    const UIImage image = currentImage();
    const QString title = currentTitle();
    QSizeF size;
    if (!image.isNull()) size = image.size().isEmpty() ? QSizeF(kDefaultImageSide, kDefaultImageSide) : image.size();
    if (!title.isEmpty()) {
        const QSize text = fontMetrics().size(Qt::TextSingleLine, title);
        size.setWidth(size.width() + (image.isNull() ? 0 : kImageTitleSpacing) + text.width());
        size.setHeight(std::max(size.height(), qreal(text.height())));
    }
    return (size + QSizeF(16, 8)).toSize().expandedTo(QSize(44, 32));
}

void UIButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QAbstractButton::changeEvent(event);
}

void UIButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    const UIImage image = currentImage();
    const QString title = currentTitle();

    // A lone picture with both alignments set to fill is stretched over the whole button and is
    // never shrunk.
    const bool imageFills = !image.isNull() && title.isEmpty() && horizontal_ == HorizontalAlignment::fill &&
                            vertical_ == VerticalAlignment::fill;
    QSizeF imageSize;
    if (!image.isNull())
        imageSize = image.size().isEmpty() ? QSizeF(kDefaultImageSide, kDefaultImageSide) : image.size();
    if (!image.isNull() && !imageFills) {
        // Pictures larger than the button shrink to fit, keeping their proportions.
        const QSizeF room = area.size() - QSizeF(4, 4);
        if (imageSize.width() > room.width() || imageSize.height() > room.height()) {
            imageSize.scale(room, Qt::KeepAspectRatio);
        }
    }
    const QSizeF textSize = title.isEmpty() ? QSizeF() : QSizeF(fontMetrics().size(Qt::TextSingleLine, title));
    const qreal contentWidth =
        imageSize.width() + textSize.width() + (!image.isNull() && !title.isEmpty() ? kImageTitleSpacing : 0);
    // The row is centred by default; left and right keep a 4-point margin, and horizontal fill
    // with a title is placed as centred.
    qreal x = area.left() + (area.width() - contentWidth) / 2;
    if (horizontal_ == HorizontalAlignment::left) x = area.left() + 4;
    if (horizontal_ == HorizontalAlignment::right) x = area.right() - contentWidth - 4;

    // Picture and title are each placed by their own height; fill and center both centre
    // vertically.
    auto verticalPosition = [&](qreal height) {
        switch (vertical_) {
        case VerticalAlignment::top: return area.top();
        case VerticalAlignment::bottom: return area.bottom() - height;
        default: return area.top() + (area.height() - height) / 2;
        }
    };

    // Template pictures are always tinted, and a system button also tints pictures left in
    // automatic rendering mode.
    const bool tinted = image.isTemplate() ||
                        (type_ == ButtonType::system && image.renderingMode() == UIImage::RenderingMode::automatic);
    if (!image.isNull()) {
        QRectF imageRect = imageFills ? area : QRectF(QPointF(x, verticalPosition(imageSize.height())), imageSize);
        // Edge insets shrink only the drawn rectangle; the title's position still advances by the
        // unshrunk picture width.
        imageRect = imageRect.marginsRemoved(imageInsets_);
        const UIImage drawn = tinted ? image.withRenderingMode(UIImage::RenderingMode::alwaysTemplate) : image;
        QColor tint = tintColor();
        // Pressed and disabled each multiply the alpha, so both together leave 0.4 × 0.35 = 0.14
        // of it.
        if (isDown()) tint.setAlphaF(tint.alphaF() * 0.4);
        if (!isEnabled()) tint.setAlphaF(tint.alphaF() * 0.35);
        painter.drawPixmap(imageRect.topLeft(), drawn.pixmap(imageRect.size(), tint, devicePixelRatioF()));
        // An untinted picture shows the press as a translucent dark overlay instead of a faded
        // tint.
        if (isDown() && !tinted) painter.fillRect(imageRect, QColor(0, 0, 0, 40));
        x += imageSize.width() + kImageTitleSpacing;
    }
    if (!title.isEmpty()) {
        painter.setPen(currentTitleColor());
        painter.setFont(font());
        const QRectF textRect(QPointF(x, verticalPosition(textSize.height())), textSize);
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, title);
    }
}
