#include <QAbstractButton>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

namespace {
QString spokenName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}
}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A label is heard as it is shown, also after its text changes; only a name a screen sets on
    // purpose is heard instead.
    void aLabelIsSpokenByItsText() {
        UILabel label(QStringLiteral("Tom & Jerry"));
        View::setAccessibilityIdentifier(&label, QStringLiteral("nameLabel"));
        QCOMPARE(label.objectName(), QStringLiteral("nameLabel"));
        QCOMPARE(spokenName(&label), QStringLiteral("Tom & Jerry"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&label)->role(), QAccessible::StaticText);
        label.setText(QStringLiteral("Yesterday"));
        QCOMPARE(spokenName(&label), QStringLiteral("Yesterday"));
        label.setAccessibleName(QStringLiteral("Page 1 of 3"));
        QCOMPARE(spokenName(&label), QStringLiteral("Page 1 of 3"));
    }

    // A secure field is a password field: a reader hears its name, never what is typed nor how
    // much. It has no text interface, so the AT-SPI bridge forwards none of its text and caret
    // events (it drops those of an object without one); offscreen, no events flow to look at.
    void aPasswordFieldTellsNothingOfWhatIsTyped() {
        UITextField field;
        field.setPlaceholder(QStringLiteral("Password"));
        QVERIFY(QAccessible::queryAccessibleInterface(&field)->textInterface());  // made before it is secure
        field.setSecureTextEntry(true);
        field.show();
        field.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&field));
        for (const char key : QByteArrayLiteral("s3cret")) QTest::keyClick(field.windowHandle(), key);
        QTest::keyClick(field.windowHandle(), Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("s3cre"));

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&field);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().passwordEdit && iface->state().editable);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Password"));
        QCOMPARE(iface->text(QAccessible::Value), QString());
        QVERIFY(!iface->textInterface() && !iface->editableTextInterface());

        field.setSecureTextEntry(false);  // shown again: read as any field
        QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&field);
        QVERIFY(plain->textInterface() && !plain->state().passwordEdit);
        QCOMPARE(plain->text(QAccessible::Value), QStringLiteral("s3cre"));
    }

    void aFieldsClearButtonHasAName() {
        UITextField field;
        field.setClearButtonEnabled(true);
        field.setText(QStringLiteral("Report"));
        field.show();
        auto* clear = field.findChild<QAbstractButton*>();
        QVERIFY(clear);
        QCOMPARE(QAccessible::queryAccessibleInterface(clear)->text(QAccessible::Name), QStringLiteral("Clear text"));
    }

    void tabButtonsSayWhichTabIsSelected() {
        UITabBar bar;
        UITabBarItem tools;
        tools.setTitle(QStringLiteral("Tools"));
        UITabBarItem slot;  // nothing to show: keeps a place free under a raised button
        UITabBarItem documents;
        documents.setTitle(QStringLiteral("Documents"));
        bar.setItems({&tools, &documents, &slot});
        bar.setSelectedIndex(1);
        bar.resize(300, UITabBar::kDefaultHeight);
        bar.show();
        const auto stateOf = [&](int index) {
            return QAccessible::queryAccessibleInterface(bar.itemButton(index))->state();
        };
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(bar.itemButton(0));
        QCOMPARE(first->role(), QAccessible::PageTab);
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Tools"));
        QVERIFY(stateOf(0).selectable && !stateOf(0).selected && !stateOf(0).checked);
        QVERIFY(stateOf(1).selected && stateOf(1).checked);
        QVERIFY(!stateOf(0).invisible && stateOf(2).invisible);

        // Pressed through the screen reader, a tab button taps as a finger does.
        QSignalSpy taps(&bar, &UITabBar::itemTapped);
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.first().first().toInt(), 0);
        bar.setSelectedIndex(0);
        QVERIFY(stateOf(0).selected && !stateOf(1).selected);
    }
};

TAVRICK_TEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
