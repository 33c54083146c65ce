#include "FolderCalls.h"

#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <thread>

// Outlives the FolderCalls while a call still runs.
struct FolderCalls::Shared {
    std::shared_ptr<FolderAccess> access;
    int maxStuck = 0;
    std::atomic<int> unfinished{0};
};

namespace {

// The asking object while it lives. Its destruction takes the lock, so an
// answer is either posted to it before (and then dropped with its posted
// events) or not at all.
struct Receiver {
    std::mutex mutex;
    QObject *object = nullptr;
};

} // namespace

FolderCalls::FolderCalls(std::shared_ptr<FolderAccess> access, int limitMs, int maxStuck)
    : m_shared(std::make_shared<Shared>())
    , m_limitMs(limitMs)
{
    m_shared->access = std::move(access);
    m_shared->maxStuck = maxStuck;
}

int FolderCalls::unfinished() const
{
    return m_shared->unfinished;
}

bool FolderCalls::start(QObject *receiver, Call call)
{
    if (++m_shared->unfinished > m_shared->maxStuck) {
        --m_shared->unfinished;
        return false;
    }
    auto target = std::make_shared<Receiver>();
    target->object = receiver;
    QObject::connect(receiver, &QObject::destroyed, [target] {
        const std::lock_guard lock(target->mutex);
        target->object = nullptr;
    });
    std::thread([shared = m_shared, target, call = std::move(call)] {
        std::function<void()> answer = call(*shared->access);
        {
            const std::lock_guard lock(target->mutex);
            if (target->object)
                QMetaObject::invokeMethod(target->object, std::move(answer), Qt::QueuedConnection);
        }
        --shared->unfinished;
    }).detach();
    return true;
}
