/*
 * Checks that the shared keyboard avoidance manager scrolls a scroll area to bring a focused text
 * field fully into view. It also checks that the manager leaves the scroll alone when a non-text
 * widget takes focus or when the manager is switched off. Each test builds its own Form, waits for
 * its window to be active, moves focus, then inspects the viewport or the vertical scroll bar.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/ui/KeyboardAvoidanceManager.h"
#include "support/TestMain.h"

namespace {
// A short scroll area over a tall page with a text field and a button far down.
struct Form {
    QScrollArea area;
    QLineEdit* field;
    QPushButton* button;
    Form() {
        auto* page = new QWidget;
        page->resize(390, 2000);
        auto* top = new QPushButton(QStringLiteral("Top"), page);  // takes the focus on activation
        top->setGeometry(20, 10, 100, 30);
        field = new QLineEdit(page);
        field->setGeometry(20, 1500, 300, 30);
        button = new QPushButton(QStringLiteral("Next"), page);
        button->setGeometry(20, 1800, 100, 30);
        area.setWidget(page);
        area.resize(390, 300);
        area.show();
        area.activateWindow();
    }
    bool fieldIsInView() const {
        // The field counts as in view only when its whole rectangle, mapped into viewport
        // coordinates, fits inside the viewport, so a partly shown field fails.
        const QRect inViewport(field->mapTo(area.viewport(), QPoint(0, 0)), field->size());
        return area.viewport()->rect().contains(inViewport);
    }
};
}  // namespace

class KeyboardAvoidanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void focusedTextInputIsScrolledIntoView() {
        KeyboardAvoidanceManager::shared().setEnable(true);
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.area));
        // The field sits at y 1500 in a 300-high area, so it starts out of sight.
        QVERIFY(!form.fieldIsInView());
        form.field->setFocus();
        QVERIFY(form.fieldIsInView());
    }

    void otherWidgetsAndTheSwitchedOffManagerLeaveTheScrollAlone() {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.area));
        KeyboardAvoidanceManager::shared().setEnable(true);
        form.button->setFocus();
        QCOMPARE(form.area.verticalScrollBar()->value(), 0);

        // Switched off, the manager must not scroll even for the text field that the first test
        // shows being scrolled.
        KeyboardAvoidanceManager::shared().setEnable(false);
        form.field->setFocus();
        QCOMPARE(form.area.verticalScrollBar()->value(), 0);
    }
};

TAVRICK_TEST_MAIN(KeyboardAvoidanceTest)
#include "test_keyboard_avoidance.moc"
