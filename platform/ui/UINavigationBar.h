#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class UIBarButtonItem;
class UIButton;
class UILabel;
class UINavigationItem;

// The bar at the top of a navigation stack: back button or left items, title, right items, and
// the large title row below when the top screen shows a large title.
class UINavigationBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 44;
    static constexpr int kLargeTitleHeight = 52;

    explicit UINavigationBar(QWidget* parent = nullptr);

    bool prefersLargeTitles() const { return prefersLargeTitles_; }
    void setPrefersLargeTitles(bool prefers);

    // Background of the bar; invalid for the system background.
    QColor barTintColor() const { return barTint_; }
    void setBarTintColor(const QColor& color);
    // Colour of the bar's buttons; invalid for the app's tint.
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    // Colour of the titles; invalid for the label colour.
    QColor titleTextColor() const { return titleColor_; }
    void setTitleTextColor(const QColor& color);

    // Shows item (its title, or fallbackTitle when it has none); the back button shows when
    // showsBack is true and the item neither hides it nor has left items.
    void showItem(UINavigationItem* item, const QString& fallbackTitle, bool largeTitle, bool showsBack);
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    bool showsLargeTitle() const { return largeTitle_; }
    QString displayedTitle() const;
    // The button shown for item, or null.
    UIButton* buttonForItem(const UIBarButtonItem* item) const;
    UIButton* backButton() const { return back_; }

    int preferredHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void layoutContent();
    QWidget* widgetForItem(UIBarButtonItem* item);
    void clearItemWidgets();

    bool prefersLargeTitles_ = false;
    QColor barTint_;
    QColor tint_;
    QColor titleColor_;
    QPointer<UINavigationItem> item_;
    QString fallbackTitle_;
    bool largeTitle_ = false;
    bool showsBack_ = false;
    std::function<void()> backAction_;
    UIButton* back_;
    UILabel* title_;
    UILabel* largeTitleLabel_;
    QList<QPointer<QWidget>> left_;
    QList<QPointer<QWidget>> right_;
    QHash<const UIBarButtonItem*, QPointer<UIButton>> buttons_;
    QMetaObject::Connection itemConnection_;
};
