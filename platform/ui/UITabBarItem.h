#pragma once

#include <QObject>
#include <QString>

#include "platform/ui/UIImage.h"

// What a screen shows in a tab bar: title, picture, enabled.
class UITabBarItem : public QObject {
    Q_OBJECT

public:
    explicit UITabBarItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return title_; }
    void setTitle(const QString& title);
    UIImage image() const { return image_; }
    void setImage(const UIImage& image);
    UIImage selectedImage() const { return selectedImage_; }
    void setSelectedImage(const UIImage& image);
    // A disabled item cannot be selected by a tap.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    QString title_;
    UIImage image_;
    UIImage selectedImage_;
    bool enabled_ = true;
};
