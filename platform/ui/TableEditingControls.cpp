/*
 * Paints three row controls by hand with QPainter, sized by fixed pixel constants and centred in
 * whatever geometry the table gives them. DeleteControl and SwipeActionButton are buttons that
 * darken their fill while pressed, read from isDown(). ReorderControl only paints and lets presses
 * through to the widget beneath it. SwipeActionButton's preferredWidth() gives the caller a width
 * for layout, and paintEvent reuses it so the picture and title keep that width when the button is
 * stretched wider.
 */
#include "platform/ui/TableEditingControls.h"

#include <QPainter>
#include <algorithm>

#include "platform/ui/Appearance.h"
#include "platform/ui/UIView.h"

namespace TableEditingControls {

namespace {
// Diameter of the red circle, in pixels, whatever the control's own size.
constexpr int kControlDiameter = 22;
// A swipe action is never narrower than 74 pixels, even with a very short title.
constexpr int kActionMinimumWidth = 74;
// Added on each side of the title's width.
constexpr int kActionPadding = 16;
constexpr qreal kActionPictureSide = 22;

// Pixel size rather than point size, so the title keeps 15 pixels whatever the screen's DPI; only
// size and weight change from the body font.
QFont actionFont() {
    QFont font = Appearance::bodyFont();
    font.setPixelSize(15);
    font.setWeight(QFont::Medium);
    return font;
}
}  // namespace

DeleteControl::DeleteControl(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("deleteControl"));
    setAccessibleName(QStringLiteral("Delete"));
    setCursor(Qt::PointingHandCursor);
}

void DeleteControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred in the widget: a 44 x 44 control puts the 22-pixel circle at (11, 11).
    const QRectF circle((width() - kControlDiameter) / 2.0, (height() - kControlDiameter) / 2.0, kControlDiameter,
                        kControlDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? UIColor::systemRedColor().darker(120) : UIColor::systemRedColor());
    painter.drawEllipse(circle);
    painter.setBrush(Qt::white);
    // The white bar is inset 5 pixels from each side of the circle, so it is 12 wide and 2.5 tall,
    // centred vertically with rounded ends.
    painter.drawRoundedRect(QRectF(circle.left() + 5, circle.center().y() - 1.25, kControlDiameter - 10, 2.5), 1.2,
                            1.2);
}

ReorderControl::ReorderControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reorderControl"));
    setAccessibleName(QStringLiteral("Reorder"));
    // With this attribute presses land on the widget below, which does the dragging; the control
    // itself never receives a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::SizeVerCursor);
}

void ReorderControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal lineWidth = 18;
    const qreal left = (width() - lineWidth) / 2.0;
    const qreal middle = height() / 2.0;
    // Three 18 x 1.5 bars at -5.5, 0 and +5.5 pixels from the vertical middle, horizontally
    // centred.
    for (int line = -1; line <= 1; ++line) {
        painter.fillRect(QRectF(left, middle + line * 5.5 - 0.75, lineWidth, 1.5), QColor(174, 174, 178));
    }
}

SwipeActionButton::SwipeActionButton(const QString& title, const UIImage& image, const QColor& background,
                                     QWidget* parent)
    : QAbstractButton(parent), image_(image), background_(background) {
    setText(title);
    // The object name carries the title, so two actions with the same title get the same name.
    setObjectName(QStringLiteral("swipeAction_") + title);
    setAccessibleName(title);
    setFont(actionFont());
}

int SwipeActionButton::preferredWidth() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Example: a 30-pixel title gives max(74, 62) = 74; a 60-pixel title gives 92.
    return std::max(kActionMinimumWidth, textWidth + 2 * kActionPadding);
}

void SwipeActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), isDown() ? background_.darker(115) : background_);
    // The content stays next to the row while the button grows towards the edge it came from.
    const QRectF content(0, 0, std::min(width(), preferredWidth()), height());
    const int textHeight = fontMetrics().height();
    qreal y = content.center().y() - textHeight / 2.0;
    if (!image_.isNull()) {
        // The picture, a 4-pixel gap and one text line form one block centred on the content's
        // middle. With an 18-pixel text height the block is 44 tall, so the picture starts 22
        // above the centre.
        const qreal top = content.center().y() - (kActionPictureSide + 4 + textHeight) / 2.0;
        const QSizeF side(kActionPictureSide, kActionPictureSide);
        painter.drawPixmap(QPointF(content.center().x() - kActionPictureSide / 2, top),
                           image_.pixmap(side, Qt::white, devicePixelRatioF()));
        // The title goes below the picture and gap; without a picture it stays vertically centred.
        y = top + kActionPictureSide + 4;
    }
    painter.setPen(Qt::white);
    // Centred within the content width, not the whole button, so a stretched button keeps its
    // title beside the row.
    painter.drawText(QRectF(content.left(), y, content.width(), textHeight), Qt::AlignCenter, text());
}

}  // namespace TableEditingControls
