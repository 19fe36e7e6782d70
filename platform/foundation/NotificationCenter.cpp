/*
 * Keeps observers in registration order, each with a token, a guarded owner, a name filter and a
 * handler. post first drops observers whose owner is gone, then delivers to a copy of the list.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

int NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler) {
    // Tokens count up from 1 and are not reused.
    const int token = nextToken_++;
    observers_.push_back({token, owner, name, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(int token) {
    std::erase_if(observers_, [token](const Observer& o) { return o.token == token; });
}

void NotificationCenter::removeObserver(QObject* owner) {
    std::erase_if(observers_, [owner](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo) {
    // QPointer turns null when its owner is destroyed, so stale observers are pruned here.
    std::erase_if(observers_, [](const Observer& o) { return o.owner.isNull(); });
    const Notification notification{name, object, userInfo};
    // Handlers may add or remove observers; deliver to a snapshot.
    const std::vector<Observer> snapshot = observers_;
    for (const Observer& o : snapshot) {
        // Skips an owner destroyed by an earlier handler in this same post. An observer removed by
        // an earlier handler, with its owner still alive, still gets this notification from the
        // snapshot.
        if (o.owner.isNull()) continue;
        if (!o.name.isEmpty() && o.name != name) continue;
        o.handler(notification);
    }
}
