#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include "platform/ui/UIImage.h"

// The small controls a table shows on its rows while editing and behind a swiped row. Internal
// to the platform: UITableView and UITableViewCell make them.
namespace TableEditingControls {

constexpr int kDeleteControlWidth = 44;
constexpr int kReorderControlWidth = 44;

// The red round "minus" at a row's leading edge; a tap asks for the delete confirmation.
class DeleteControl : public QAbstractButton {
    Q_OBJECT

public:
    explicit DeleteControl(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The three grey lines at a row's trailing edge. It takes no mouse events itself: the table
// sees the press and starts dragging the row.
class ReorderControl : public QWidget {
    Q_OBJECT

public:
    explicit ReorderControl(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One revealed swipe action: its colour, its picture above its title, in white.
class SwipeActionButton : public QAbstractButton {
    Q_OBJECT

public:
    SwipeActionButton(const QString& title, const UIImage& image, const QColor& background, QWidget* parent);
    // The width the action needs when the row is opened just wide enough for all its actions.
    int preferredWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UIImage image_;
    QColor background_;
};

}  // namespace TableEditingControls
