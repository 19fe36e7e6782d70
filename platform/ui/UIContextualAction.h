#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

// One action revealed by swiping a table row sideways (or offered by a right-click on it).
// Its handler gets the action, the view the action was shown in, and a completion that the
// handler must call once it is done: true when the action was performed. The row closes again
// when the completion runs.
class UIContextualAction {
public:
    enum class Style { normal, destructive };
    using Completion = std::function<void(bool actionPerformed)>;
    using Handler = std::function<void(UIContextualAction& action, UIView* sourceView, Completion completion)>;

    UIContextualAction(Style style, const QString& title, Handler handler);
    static std::shared_ptr<UIContextualAction> contextualActionWithStyle(Style style, const QString& title,
                                                                         Handler handler);

    Style style() const { return style_; }
    QString title() const { return title_; }
    const Handler& handler() const { return handler_; }

    // Red for destructive actions and grey for normal ones unless set.
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color) { backgroundColor_ = color; }
    // Drawn above the title; none by default.
    UIImage image() const { return image_; }
    void setImage(const UIImage& image) { image_ = image; }

private:
    Style style_;
    QString title_;
    Handler handler_;
    QColor backgroundColor_;
    UIImage image_;
};

using UIContextualActionPtr = std::shared_ptr<UIContextualAction>;

// The actions of one side of a row, in order from the row's edge inwards.
class UISwipeActionsConfiguration {
public:
    explicit UISwipeActionsConfiguration(QList<UIContextualActionPtr> actions) : actions_(std::move(actions)) {}
    static std::shared_ptr<UISwipeActionsConfiguration> configurationWithActions(QList<UIContextualActionPtr> actions);

    const QList<UIContextualActionPtr>& actions() const { return actions_; }
    // Whether swiping the row across most of its width performs the first action at once.
    bool performsFirstActionWithFullSwipe() const { return performsFirstActionWithFullSwipe_; }
    void setPerformsFirstActionWithFullSwipe(bool performs) { performsFirstActionWithFullSwipe_ = performs; }

private:
    QList<UIContextualActionPtr> actions_;
    bool performsFirstActionWithFullSwipe_ = true;
};

using UISwipeActionsConfigurationPtr = std::shared_ptr<UISwipeActionsConfiguration>;
