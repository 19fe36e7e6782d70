#include <QAbstractButton>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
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
