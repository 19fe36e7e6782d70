#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QMarginsF>
#include <functional>
#include <vector>

#include "platform/ui/UIImage.h"

// A tappable view showing a picture and/or a title, each settable per state. Touch-up inside
// emits clicked() and runs the actions added with addTarget().
//
// A system button draws template pictures and its title in its tint colour; a custom button
// draws pictures as they are.
class UIButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class ButtonType { custom, system };
    enum class State { normal, highlighted, selected, disabled };
    enum class HorizontalAlignment { center, left, right, fill };
    enum class VerticalAlignment { center, top, bottom, fill };

    explicit UIButton(QWidget* parent = nullptr, ButtonType type = ButtonType::custom);

    ButtonType buttonType() const { return type_; }

    void setImage(const UIImage& image, State state = State::normal);
    // The picture set for state, or null.
    UIImage image(State state = State::normal) const;
    void setTitle(const QString& title, State state = State::normal);
    QString title(State state = State::normal) const;
    void setTitleColor(const QColor& color, State state = State::normal);
    QColor titleColor(State state = State::normal) const;
    void setTitleFont(const QFont& font);

    // What is shown now: the current state's value, else the normal one.
    State currentState() const;
    UIImage currentImage() const;
    QString currentTitle() const;
    QColor currentTitleColor() const;

    // Tint of template pictures and of a system button's title; invalid for the app's tint.
    QColor tintColor() const;
    void setTintColor(const QColor& color);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return isDown(); }

    HorizontalAlignment contentHorizontalAlignment() const { return horizontal_; }
    void setContentHorizontalAlignment(HorizontalAlignment alignment);
    VerticalAlignment contentVerticalAlignment() const { return vertical_; }
    void setContentVerticalAlignment(VerticalAlignment alignment);
    QMarginsF imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const QMarginsF& insets);

    // Runs action at every touch-up inside, after the earlier ones.
    void addTarget(std::function<void()> action);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ButtonType type_;
    QHash<int, UIImage> images_;
    QHash<int, QString> titles_;
    QHash<int, QColor> titleColors_;
    QColor tint_;
    bool selected_ = false;
    HorizontalAlignment horizontal_ = HorizontalAlignment::center;
    VerticalAlignment vertical_ = VerticalAlignment::center;
    QMarginsF imageInsets_;
    std::vector<std::function<void()>> actions_;
};
