#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/UIAlertAction.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// How an alert-like screen lays out its card:
//  - alert: a centred card over dimmed content; two buttons side by side, more stacked;
//  - actionSheet: a card of buttons at the bottom, the cancel button in a card of its own
//    below it; a tap on the dimmed content counts as cancel;
//  - popover: the card alone, filling the view (the popover around it is the presentation's),
//    without the cancel button: tapping outside the popover cancels.
enum class AlertSheetLayout { alert, actionSheet, popover };

// The view of alerts, action sheets and the share sheet: header (title, message), optional
// text fields and a list of buttons, drawn like the phone platform's (rounded cards,
// system-blue titles, destructive in red, cancel in bold). The buttons take the focus by Tab;
// Enter or Return reports which button has the focus. To screen readers an alert is an alert,
// a sheet a dialog, named by its title and described by its message.
class AlertSheetView : public QWidget {
    Q_OBJECT

public:
    struct Row {
        QString title;
        UIAlertActionStyle style = UIAlertActionStyle::defaultStyle;
        bool enabled = true;
    };

    AlertSheetView(AlertSheetLayout layout, QWidget* parent = nullptr);

    void setHeader(const QString& title, const QString& message);
    void addTextField(QLineEdit* field);
    void setRows(const QList<Row>& rows);
    void setRowEnabled(int index, bool enabled);
    // The button showing row index (null for a cancel row in a popover).
    QPushButton* buttonForRow(int index) const;

    // The size the card wants (for popovers).
    QSize cardSizeHint() const;

    AlertSheetLayout layout() const { return layout_; }
    QString title() const;
    QString message() const;

Q_SIGNALS:
    void rowTapped(int index);
    // A tap on the dimmed content outside the cards.
    void backdropTapped();
    // Enter or Return; focusedRow is the row whose button has the focus, else -1.
    void returnPressed(int focusedRow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* makeButton(const Row& row, int index, QWidget* parent);
    void rebuildButtons();
    void placeCards();
    int cardWidth() const;

    AlertSheetLayout layout_;
    QList<Row> rows_;
    QList<QPointer<QPushButton>> buttons_;
    QFrame* card_;
    QLabel* titleLabel_;
    QLabel* messageLabel_;
    QVBoxLayout* fieldsLayout_;
    QWidget* buttonArea_ = nullptr;
    QFrame* cancelCard_ = nullptr;
};
