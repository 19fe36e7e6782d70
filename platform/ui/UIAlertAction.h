#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

enum class UIAlertActionStyle { defaultStyle, cancel, destructive };

// One button of an alert or action sheet. Shared (UIAlertActionPtr), so a screen can keep an
// action and enable or disable it while the alert is shown (e.g. as the user types).
class UIAlertAction : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    UIAlertAction(const QString& title, UIAlertActionStyle style, Handler handler = {});
    static std::shared_ptr<UIAlertAction> actionWithTitle(const QString& title, UIAlertActionStyle style,
                                                          Handler handler = {});

    QString title() const { return title_; }
    UIAlertActionStyle style() const { return style_; }
    const Handler& handler() const { return handler_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged(bool enabled);

private:
    QString title_;
    UIAlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

using UIAlertActionPtr = std::shared_ptr<UIAlertAction>;
