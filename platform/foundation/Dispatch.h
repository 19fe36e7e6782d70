#pragma once

#include <functional>

// Work queues. The main queue is the Qt event loop of the GUI thread; the global queue is
// Qt's shared thread pool. Blocks never run synchronously inside async().
class DispatchQueue {
public:
    static DispatchQueue& main();
    static DispatchQueue& global();

    void async(std::function<void()> block);
    void asyncAfter(double seconds, std::function<void()> block);

    static bool isMainThread();

private:
    explicit DispatchQueue(bool isMain) : isMain_(isMain) {}
    bool isMain_;
};
