/*
 * Adds a Qt accessibility factory that gives three kinds of widget their own interface: a QFrame,
 * a UILabel with a trait in a dynamic property, and a UITextField whose echo mode is not Normal.
 * Marking a label stores the trait and drops any interface already made for it, so Qt asks the
 * factory again and gets the matching one. Unmarked labels and every other class fall through to
 * Qt's own interfaces.
 */
#include "platform/ui/AccessibilityTraits.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/AlertAnnouncement.h"

namespace {

// Dynamic property read by traitsAccessible() at the moment an interface is created; changing it
// later needs refreshInterface().
const char* const kTraitProperty = "tavrickAccessibilityTrait";
const QByteArray kHeading = QByteArrayLiteral("heading");
const QByteArray kLive = QByteArrayLiteral("live");

// A title (heading) or a live line (notification), named by its text as any label.
class MarkedLabelAccessible : public QAccessibleWidget {
public:
    MarkedLabelAccessible(QLabel* label, QAccessible::Role role) : QAccessibleWidget(label, role) {}

    QString text(QAccessible::Text kind) const override {
        // An explicit accessibleName takes precedence; otherwise the label's current text is its
        // name.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

// A box of other views, or a line between them.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QFrame* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

    QAccessible::Role role() const override {
        const auto* frame = static_cast<const QFrame*>(widget());
        // Thin frames also count as lines. A frame capped at 1 pixel in either direction, such as
        // a fixed 1-pixel-high rule, is a separator whatever its shape. The role is worked out on
        // each call.
        const bool line = frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine ||
                          frame->maximumHeight() <= 1 || frame->maximumWidth() <= 1;
        return line ? QAccessible::Separator : QAccessible::Grouping;
    }
};

// A password field: its name and its states, no text. Without a text interface the AT-SPI bridge
// forwards none of the field's text, caret or change events.
class SecureFieldAccessible : public QAccessibleWidget {
public:
    explicit SecureFieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    QString text(QAccessible::Text kind) const override {
        // Value would expose the typed characters, so it stays empty. Without an accessibleName,
        // the placeholder serves as the name.
        if (kind == QAccessible::Value) return {};
        const auto* field = static_cast<const QLineEdit*>(widget());
        if (kind == QAccessible::Name && field->accessibleName().isEmpty()) return field->placeholderText();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // A read-only password field is reported as not editable.
        state.editable = !static_cast<const QLineEdit*>(widget())->isReadOnly();
        state.passwordEdit = true;
        return state;
    }
};

QAccessibleInterface* traitsAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QFrame")) {
        auto* frame = qobject_cast<QFrame*>(object);
        return frame ? new FrameAccessible(frame) : nullptr;
    }
    if (className == QLatin1String("UILabel")) {
        auto* label = qobject_cast<QLabel*>(object);
        const QByteArray trait = label ? label->property(kTraitProperty).toByteArray() : QByteArray();
        if (trait == kHeading) return new MarkedLabelAccessible(label, QAccessible::Heading);
        if (trait == kLive) return new MarkedLabelAccessible(label, QAccessible::Notification);
        return nullptr;  // Qt's label interface
    }
    if (className == QLatin1String("UITextField")) {
        auto* field = qobject_cast<QLineEdit*>(object);
        // Only a field whose echo mode hides or masks its text gets the password interface; a
        // Normal field keeps the default one.
        return field && field->echoMode() != QLineEdit::Normal ? new SecureFieldAccessible(field) : nullptr;
    }
    return nullptr;
}

// Installs the factory before the first mark. Marking again with the same trait returns early, so
// no interface is dropped needlessly.
void mark(QLabel* label, const QByteArray& trait) {
    AccessibilityTraits::install();
    if (label->property(kTraitProperty).toByteArray() == trait) return;
    label->setProperty(kTraitProperty, trait);
    AccessibilityTraits::refreshInterface(label);
}

}  // namespace

namespace AccessibilityTraits {

void install() {
    // The static initialiser runs once, so the factory is registered a single time however often
    // install() is called.
    static const bool installed = (QAccessible::installFactory(&traitsAccessible), true);
    Q_UNUSED(installed);
}

void markHeading(QLabel* label) {
    mark(label, kHeading);
}

void markLive(QLabel* label) {
    mark(label, kLive);
}

void announceChange(QLabel* label) {
    // NameChanged goes out whether or not the label is visible; the show and alert events follow
    // only for a visible label.
    QAccessibleEvent named(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    if (!label->isVisible()) return;
    // Qt 6.4's AT-SPI bridge has no announcement of its own: a notification that shows is spoken.
    QAccessibleEvent shown(label, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    announceAlert(label);
}

void refreshInterface(QWidget* widget) {
    // Deleting the cached interface makes the next query for widget go through the factories
    // again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace AccessibilityTraits
