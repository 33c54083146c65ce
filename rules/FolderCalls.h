#pragma once
// Calls on folders the teacher chose, made off the window thread. A call
// stuck in a hung share cannot be cancelled and may never return, so each
// runs on a thread of its own that nobody waits for: not the window that
// asked, not the program's end. Its answer is brought to the asking object's
// thread, and dropped when that object is gone by then. At most maxStuck
// calls are unfinished at once: while that many hang, a new one is not made.

#include "rules/FolderAccess.h"

#include <QObject>

#include <functional>
#include <memory>

class FolderCalls
{
public:
    // limitMs: how long a window waits for an answer before it tells the
    // teacher that the folder does not answer.
    FolderCalls(std::shared_ptr<FolderAccess> access, int limitMs, int maxStuck);

    int limitMs() const { return m_limitMs; }
    // Calls that have not returned yet.
    int unfinished() const;

    // Runs work(access) on a new thread, then done(its result) on the
    // receiver's thread unless the receiver is gone. False, and nothing
    // runs, while maxStuck calls are unfinished.
    template <typename Work, typename Done> bool run(QObject *receiver, Work work, Done done)
    {
        return start(receiver,
                     [work = std::move(work),
                      done = std::move(done)](FolderAccess &access) mutable -> std::function<void()> {
                         return [done = std::move(done), result = work(access)]() mutable {
                             done(std::move(result));
                         };
                     });
    }

private:
    struct Shared;
    using Call = std::function<std::function<void()>(FolderAccess &)>;
    bool start(QObject *receiver, Call call);

    std::shared_ptr<Shared> m_shared;
    int m_limitMs;
};
