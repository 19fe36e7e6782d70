/*
 * Provides two queues, each made once. The main queue posts blocks to the application object's
 * event loop. The global queue runs them on Qt's shared thread pool.
 */
#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <cmath>

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue queue(true);
    return queue;
}

DispatchQueue& DispatchQueue::global() {
    static DispatchQueue queue(false);
    return queue;
}

void DispatchQueue::async(std::function<void()> block) {
    if (isMain_) {
        // Queued even when already on the main thread, so the block runs later from the event
        // loop.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(block), Qt::QueuedConnection);
    } else {
        QThreadPool::globalInstance()->start(std::move(block));
    }
}

void DispatchQueue::asyncAfter(double seconds, std::function<void()> block) {
    // Negative delays become zero and the result is rounded to milliseconds, so 0.0015 s gives 2
    // ms.
    const int ms = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
    if (isMain_) {
        // A timer object created on the main thread fires on the main thread, whichever
        // thread asked for it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [ms, block = std::move(block)]() mutable {
                // The timer is started inside the queued call, so it is created on the main
                // thread.
                QTimer::singleShot(ms, QCoreApplication::instance(), std::move(block));
            },
            Qt::QueuedConnection);
    } else {
        QThreadPool::globalInstance()->start([ms, block = std::move(block)] {
            // The delay is spent asleep on a pool thread, which is occupied for that time.
            QThread::msleep(static_cast<unsigned long>(ms));
            block();
        });
    }
}

bool DispatchQueue::isMainThread() {
    auto* app = QCoreApplication::instance();
    // Answers false when no application object exists yet.
    return app && QThread::currentThread() == app->thread();
}
