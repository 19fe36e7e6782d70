/*
 * Holds every storyboard in one process-wide map by name and builds screens from the factories
 * registered in each; a typed request that finds no scene, or one of another class, stops the
 * process.
 */
#include "platform/ui/UIStoryboard.h"

#include <map>
#include <memory>

namespace {
std::map<QString, std::unique_ptr<UIStoryboard>>& storyboards() {
    static std::map<QString, std::unique_ptr<UIStoryboard>> all;
    return all;
}
}  // namespace

UIStoryboard* UIStoryboard::storyboardWithName(const QString& name) {
    const auto it = storyboards().find(name);
    return it == storyboards().end() ? nullptr : it->second.get();
}

void UIStoryboard::registerScene(const QString& storyboard, const QString& identifier, Factory factory) {
    // operator[] adds an empty slot for an unseen name, so the first scene registered creates its
    // storyboard; registering an identifier again replaces its factory.
    auto& slot = storyboards()[storyboard];
    if (!slot) slot.reset(new UIStoryboard(storyboard));
    slot->factories_.insert(identifier, std::move(factory));
}

UIViewController* UIStoryboard::instantiateViewControllerWithIdentifier(const QString& identifier) const {
    const auto it = factories_.constFind(identifier);
    return it == factories_.constEnd() ? nullptr : (*it)();
}

void UIStoryboard::sceneMismatch(const QString& identifier, UIViewController* found) const {
    qFatal("Storyboard \"%s\": scene \"%s\" %s", qPrintable(name_), qPrintable(identifier),
           found ? qPrintable(QStringLiteral("is a %1").arg(QString::fromLatin1(found->metaObject()->className())))
                 : "does not exist");
}
