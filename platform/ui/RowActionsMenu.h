#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QMenu;

// The actions of a table row offered by a right-click or the menu key. The menu is laid over the
// row's window as a child of it (not a separate popup window), so screen readers find it, with
// its items, in the window's tree, and the keyboard works it: arrows move, Return chooses,
// Escape closes. A choice, Escape or a press beside the menu closes it. Destructive items come
// last and the menu opens on the first other item (on none when all are destructive), so a
// stray Return never destroys. Main thread only.
class RowActionsMenu : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QString title;
        QIcon icon;
        bool destructive = false;
    };

    // Opens over the window of `owner` with the menu's top-left corner at windowPoint (moved to
    // stay inside the window). `chosen` gets the index in `items` of the chosen item after the
    // menu closed.
    static RowActionsMenu* open(QWidget* owner, const QPoint& windowPoint, const QList<Item>& items,
                                std::function<void(int index)> chosen);

    QMenu* menu() const { return menu_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit RowActionsMenu(QWidget* window);

    QMenu* menu_;
    QPointer<QWidget> restoreFocus_;
};
