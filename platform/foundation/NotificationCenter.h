#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

struct Notification {
    QString name;
    QObject* object = nullptr;
    QVariantMap userInfo;
};

// Named notifications delivered synchronously, in registration order, on the posting thread.
// An observer is tied to an owner object and goes away with it.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Registers handler for notifications called name (any name when empty). Returns a token
    // for removeObserver().
    int addObserver(QObject* owner, const QString& name, Handler handler);
    void removeObserver(int token);
    void removeObserver(QObject* owner);

    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});

private:
    struct Observer {
        int token;
        QPointer<QObject> owner;
        QString name;
        Handler handler;
    };
    std::vector<Observer> observers_;
    int nextToken_ = 1;
};
