#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "platform/ui/UIViewController.h"

// A storyboard: the screens of one part of the app, each made by identifier (the screen's class
// name). Product code registers a factory per scene at start-up (see app/Storyboards.cpp); the
// screen builds its view from its Qt Designer scene in loadView().
class UIStoryboard {
public:
    using Factory = std::function<UIViewController*()>;

    // The storyboard called name ("Main", "DocumentPreview"); it exists once scenes are
    // registered in it, else null.
    static UIStoryboard* storyboardWithName(const QString& name);
    static void registerScene(const QString& storyboard, const QString& identifier, Factory factory);

    QString name() const { return name_; }
    bool hasScene(const QString& identifier) const { return factories_.contains(identifier); }

    // A new screen for identifier, owned by the caller; null for an unknown identifier.
    UIViewController* instantiateViewControllerWithIdentifier(const QString& identifier) const;

    // The screen for identifier as T. A missing scene or one of another class is a configuration
    // error: the process stops with a message naming the scene.
    template <typename T>
    T* instantiate(const QString& identifier) const {
        UIViewController* vc = instantiateViewControllerWithIdentifier(identifier);
        auto* typed = qobject_cast<T*>(vc);
        if (!typed) sceneMismatch(identifier, vc);
        return typed;
    }

private:
    explicit UIStoryboard(const QString& name) : name_(name) {}
    [[noreturn]] void sceneMismatch(const QString& identifier, UIViewController* found) const;

    QString name_;
    QHash<QString, Factory> factories_;
};
